<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="decor" tilewidth="32" tileheight="48" tilecount="4" columns="2">
 <tileoffset x="0" y="4"/>
 <properties>
  <property name="kind" value="decor"/>
 </properties>
 <image source="../images/decor.png" width="64" height="96"/>
 <tile id="1">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
</tileset>
