# The web build's libraries: built for wasm from Debian's source packages by scripts/web-deps.sh
# into one prefix folder. The same target names as the native build's, so the libraries' lists
# need no change; the browser gives GL (WebGL 1 is ES 2) and there is no SDL_mixer (Web Audio).
set(WOBBET_WEB_PREFIX "$ENV{HOME}/.cache/wobbet-web-deps/prefix" CACHE PATH
  "Where scripts/web-deps.sh installed the wasm libraries")
if(NOT EXISTS "${WOBBET_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No wasm libraries in ${WOBBET_WEB_PREFIX}: run scripts/web-deps.sh and pass "
    "-DWOBBET_WEB_PREFIX=<the folder it prints>")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${WOBBET_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${WOBBET_WEB_PREFIX}")

function(wobbet_web_library name)
  add_library(PkgConfig::${name} INTERFACE IMPORTED GLOBAL)
  set(_files)
  foreach(_lib ${ARGN})
    list(APPEND _files "${WOBBET_WEB_PREFIX}/lib/lib${_lib}.a")
  endforeach()
  target_link_libraries(PkgConfig::${name} INTERFACE ${_files})
  target_include_directories(PkgConfig::${name} INTERFACE "${WOBBET_WEB_PREFIX}/include"
    "${WOBBET_WEB_PREFIX}/include/SDL2")
endfunction()
# Static archives in link order: each before what it uses.
wobbet_web_library(SDL2 SDL2)
wobbet_web_library(SDL2_IMAGE SDL2_image png16 jpeg z SDL2)
wobbet_web_library(SDL2_TTF SDL2_ttf harfbuzz freetype z SDL2)
wobbet_web_library(ZSTD zstd)
wobbet_web_library(SPNG spng_static z)
add_library(PkgConfig::GLESV2 INTERFACE IMPORTED GLOBAL)

find_package(pugixml REQUIRED)
find_package(box2d REQUIRED)
find_package(ZLIB REQUIRED)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
