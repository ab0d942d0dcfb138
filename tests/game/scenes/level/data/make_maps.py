#!/usr/bin/env python3
"""Writes the builder test maps: object groups only, on a 44 x 27 grid of
40-pixel tiles (880 x 540 points, 20.95 x 12.86 metres).

Rectangles are given as the game reads them (lower-left corner, y up, map
pixels); this script turns them into Tiled's top-left, y-down form.
Run it after changing a map below; the .tmx files are committed."""
import os

W, H, TILE = 44, 27, 40
MAP_H = H * TILE


def obj(oid, x, y, w, h, name="", props=None):
    file_y = MAP_H - y - h
    attrs = f'id="{oid}"'
    if name:
        attrs += f' name="{name}"'
    attrs += f' x="{x}" y="{file_y}" width="{w}" height="{h}"'
    if not props:
        return f'  <object {attrs}/>'
    inner = "".join(f'    <property name="{k}" value="{v}"/>\n' for k, v in props.items())
    return f'  <object {attrs}>\n   <properties>\n{inner}   </properties>\n  </object>'


def write(path, groups):
    oid = 1
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
             f'width="{W}" height="{H}" tilewidth="{TILE}" tileheight="{TILE}" infinite="0">']
    for gid, (group, objects) in enumerate(groups, start=1):
        lines.append(f' <objectgroup id="{gid}" name="{group}">')
        for o in objects:
            lines.append(obj(oid, *o))
            oid += 1
        lines.append(' </objectgroup>')
    lines.append('</map>')
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


here = os.path.dirname(os.path.abspath(__file__))

# Every group once or more, with the edge cases the tests look at.
write(os.path.join(here, "all_groups.tmx"), [
    ("Gates", [(1000, 300, 40, 120, "GateEndPoint00", {"type": 2}),
               (1200, 300, 40, 120, "GateEndPoint01")]),
    ("Bridges", [(1400, 600, 120, 40, "BridgeEndPoint00", {"type": 1})]),
    ("SeaAreas", [(100, 700, 160, 120, "", {"type": "boss"}),
                  (400, 700, 160, 120)]),
    ("Walls", [(200, 400, 80, 120),
               (1700, 900, 200, 80)]),  # reaches past the right edge
    ("Actor", [(100, 100, 65, 65)]),
    ("Boss", [(800, 800, 160, 120)]),
    ("Enemies", [(300, 200, 40, 40), (400, 200, 40, 40), (500, 200, 40, 40)]),
    ("Enemies_Fast", [(600, 200, 40, 40)]),
    ("Enemies_Fly", [(700, 200, 40, 40)]),
    ("Enemies_Blink", [(800, 200, 40, 40)]),
    ("Traps", [(900, 500, 40, 40), (1000, 500, 40, 40)]),
    ("Traps_Fly", [(1100, 500, 40, 40)]),
    ("FastIn", [(1300, 100, 40, 40, "FastWayStartPoint00")]),
    ("FastOut", [(1500, 100, 40, 40, "FastWayEndPoint00")]),
    ("GatesPress", [(0, 0, 40, 40, "GateStartPoint00"),  # first at (0, 0): not drawn
                    (300, 500, 40, 40, "GateStartPoint01", {"type": 2}),
                    (300, 500, 40, 40, "GateStartPoint02")]),  # on top of 01: not drawn
    ("BridgesPress", [(600, 600, 40, 40, "BridgeStartPoint00", {"type": 1})]),
    ("PowerAreas", [(1600, 300, 80, 80), (1700, 300, 80, 80)]),
    ("SeaAreaObj", [(100, 700, 160, 120)]),
    ("PowerObj", [(1600, 300, 80, 80)]),
    ("JumpToAreas", [(200, 900, 120, 40, "JumpTo00"),  # 3.0 m long: n = 4
                     (500, 900, 88, 40, "JumpTo01", {"type": "left"})]),  # 2.2 m: n = 3
    ("JumpPointAreas", [(800, 900, 40, 64, "JumpPoint00", {"type": "up"}),  # 1.6 m upright: n = 2
                        (1000, 900, 40, 40, "JumpPoint01", {"type": "sideways"})]),  # 1 m: n = 1
    ("Stars", [(1200, 800, 40, 40),
               (1740, 800, 40, 40),   # past the right edge
               (1200, 1060, 40, 40),  # past the top edge
               (-100, -100, 40, 40)]),  # negative centre
])

# Gaps in the named groups: the missing number is reported and skipped, and
# the last object, numbered at the group's size, is never reached.
write(os.path.join(here, "gaps.tmx"), [
    ("Gates", [(400, 300, 40, 120, "GateEndPoint00"), (600, 300, 40, 120, "GateEndPoint02")]),
    ("Bridges", [(400, 600, 120, 40, "BridgeEndPoint01"), (700, 600, 120, 40, "BridgeEndPoint02")]),
    ("JumpToAreas", [(200, 900, 120, 40, "JumpTo00"), (500, 900, 120, 40, "JumpTo05")]),
    ("Actor", [(100, 100, 40, 40)]),
])

# Fast-way exits without entrances, and entrances without exits.
write(os.path.join(here, "fast_out_only.tmx"), [
    ("FastOut", [(1500, 100, 40, 40, "FastWayEndPoint00")]),
])
write(os.path.join(here, "fast_in_only.tmx"), [
    ("FastIn", [(1300, 100, 40, 40, "FastWayStartPoint00")]),
])

# Point objects and a rectangle of no height: boxes Box2D could not make as they stand.
write(os.path.join(here, "point_objects.tmx"), [
    ("Gates", [(400, 300, 0, 0, "GateEndPoint00")]),
    ("Walls", [(200, 400, 80, 0)]),
    ("Stars", [(600, 600, 0, 0)]),
])

# No object group at all.
write(os.path.join(here, "empty.tmx"), [])
