#!/usr/bin/env python3
"""Writes plain_level.tmx: a small stage-1 meadow with a path and a pond,
two tile layers and no objects, for starting the level scene on its own."""
W, H = 44, 27
GID = lambda tile_id: tile_id + 1  # the tileset starts at gid 1

ground = [[GID([5, 13, 21, 29][(x * 7 + y * 13) % 11 % 4]) for x in range(W)] for y in range(H)]
# A path across the middle (rows 12 to 14).
for x in range(W):
    ground[12][x] = GID(1)
    ground[13][x] = GID(9)
    ground[14][x] = GID(17)
# A pond in the upper left (rows 4 to 8, columns 6 to 13).
for y in range(4, 9):
    for x in range(6, 14):
        top, bottom, left, right = y == 4, y == 8, x == 6, x == 13
        tile = 33
        if top: tile = 24 if left else 26 if right else 25
        elif bottom: tile = 40 if left else 42 if right else 41
        elif left: tile = 32
        elif right: tile = 34
        ground[y][x] = GID(tile)
decor = [[0] * W for _ in range(H)]
for i, (x, y) in enumerate([(3, 3), (20, 5), (30, 8), (38, 4), (25, 19), (9, 20), (16, 23), (35, 22), (41, 17), (2, 24)]):
    decor[y][x] = GID([6, 7, 15, 31, 39, 54, 70][i % 7])

def csv(rows):
    return ",\n".join(",".join(str(v) for v in row) for row in rows)

with open("plain_level.tmx", "w") as f:
    f.write(f'''<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" width="{W}" height="{H}" tilewidth="40" tileheight="40" infinite="0" nextlayerid="3" nextobjectid="1">
 <tileset firstgid="1" source="../tiles/stage1_tiles.tsx"/>
 <layer id="1" name="Ground" width="{W}" height="{H}">
  <data encoding="csv">
{csv(ground)}
</data>
 </layer>
 <layer id="2" name="Decor" width="{W}" height="{H}">
  <data encoding="csv">
{csv(decor)}
</data>
 </layer>
</map>
''')
