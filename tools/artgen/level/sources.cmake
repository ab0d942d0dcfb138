# Painters of level objects, level images and tile sets.
set(ARTGEN_LEVEL_SOURCES
  level/basics.cpp
  level/paint.cpp
  level/objects.cpp
  level/menu.cpp
  level/instructions.cpp
  level/tiles.cpp
)
