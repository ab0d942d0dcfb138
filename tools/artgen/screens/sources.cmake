# Painters of menus, stage maps and extras screens.
set(ARTGEN_SCREENS_SOURCES
  screens/paint.cpp
  screens/scenery.cpp
  screens/maps.cpp
  screens/menu.cpp
  screens/extras.cpp
  screens/map_frames.cpp
  screens/desktop_icon.cpp
)
# The about page's slideshow pictures are JPEG files.
find_package(JPEG REQUIRED)
cmake_language(DEFER CALL target_link_libraries artgen PRIVATE JPEG::JPEG)
