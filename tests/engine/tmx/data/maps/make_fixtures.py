#!/usr/bin/env python3
"""Writes the test maps: one level saved in every layer encoding Tiled offers."""
import base64, gzip, struct, subprocess, zlib

W, H = 8, 6
ground = [(1 + (x + y * 3) % 12) for y in range(H) for x in range(W)]
decor = [0] * (W * H)
decor[0] = 13 | 0x80000000                # flipped horizontally
decor[9] = 14 | 0x40000000                # flipped vertically
decor[18] = 15 | 0x20000000               # flipped diagonally
decor[27] = 13 | 0xE0000000               # all three
decor[47] = 16 | 0x10000000               # hexagonal bit: cleared on load

def encode(gids, how):
    raw = b"".join(struct.pack("<I", g) for g in gids)
    if how == "csv":
        rows = [",".join(str(g) for g in gids[y * W:(y + 1) * W]) for y in range(H)]
        return 'encoding="csv"', "\n" + ",\n".join(rows) + "\n"
    if how == "base64":
        return 'encoding="base64"', base64.b64encode(raw).decode()
    if how == "zlib":
        return 'encoding="base64" compression="zlib"', base64.b64encode(zlib.compress(raw)).decode()
    if how == "gzip":
        return 'encoding="base64" compression="gzip"', base64.b64encode(gzip.compress(raw, mtime=0)).decode()
    if how == "zstd":
        packed = subprocess.run(["zstd", "-q", "-c", "-19"], input=raw, capture_output=True, check=True).stdout
        return 'encoding="base64" compression="zstd"', base64.b64encode(packed).decode()
    raise ValueError(how)

OBJECTS = """ <objectgroup id="3" name="Actor">
  <object id="1" name="hero" x="64" y="96" width="65" height="65"/>
 </objectgroup>
 <objectgroup id="4" name="Stars">
  <object id="2" x="32" y="32" width="32" height="32"/>
  <object id="3" x="96.5" y="0" width="32" height="16"/>
  <object id="4" class="bonus" x="200" y="150" width="24" height="18">
   <properties>
    <property name="points" type="int" value="5"/>
    <property name="note">two
lines</property>
   </properties>
  </object>
 </objectgroup>
 <objectgroup id="5" name="Gates">
  <object id="5" name="GateEndPoint00" type="2" x="128" y="64" width="64" height="32">
   <properties>
    <property name="open" type="bool" value="false"/>
    <property name="speed" type="float" value="1.5"/>
    <property name="tint" type="color" value="#ff00ff00"/>
    <property name="sound" type="file" value="../Media/gate.mp3"/>
    <property name="partner" type="object" value="2"/>
    <property name="x" value="999"/>
   </properties>
  </object>
 </objectgroup>
"""

def level(how):
    enc1, data1 = encode(ground, how)
    enc2, data2 = encode(decor, how)
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" width="{W}" height="{H}" tilewidth="32" tileheight="32" infinite="0" nextlayerid="6" nextobjectid="6">
 <properties>
  <property name="music" type="int" value="3"/>
 </properties>
 <tileset firstgid="1" name="ground" tilewidth="32" tileheight="32" spacing="2" margin="1" tilecount="12" columns="4">
  <image source="tiles/ground.png" width="138" height="104"/>
 </tileset>
 <tileset firstgid="13" source="tilesets/decor.tsx"/>
 <layer id="1" name="Ground" width="{W}" height="{H}">
  <data {enc1}>{data1}</data>
 </layer>
 <layer id="2" name="Decor" width="{W}" height="{H}" opacity="0.5">
  <properties>
   <property name="depth" type="int" value="2"/>
  </properties>
  <data {enc2}>{data2}</data>
 </layer>
{OBJECTS}</map>
"""

for how in ["csv", "base64", "zlib", "gzip", "zstd"]:
    with open(f"level_{how}.tmx", "w") as f:
        f.write(level(how))
