# Painters of level objects, level images and tile sets.
set(ARTGEN_LEVEL_SOURCES
  level/basics.cpp
)
