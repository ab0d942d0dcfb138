# levelcheck reads a map as the game does: a tile set named outside the asset folder is refused,
# the same map with its tile set inside passes. Run with -DCHECKER= -DMAP= -DTILESET= -DWORK=.
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/assets/Tilemaps/stage1 ${WORK}/assets/Tilemaps/tiles)
file(READ ${MAP} map)
file(COPY_FILE ${TILESET} ${WORK}/outside.tsx)
file(COPY_FILE ${TILESET} ${WORK}/assets/Tilemaps/tiles/stage1_tiles.tsx)
string(REGEX REPLACE "source=\"[^\"]*\\.tsx\"" "source=\"../../../outside.tsx\"" escaping "${map}")
file(WRITE ${WORK}/assets/Tilemaps/stage1/escape.tmx "${escaping}")
string(REGEX REPLACE "source=\"[^\"]*\\.tsx\"" "source=\"../tiles/stage1_tiles.tsx\"" inside "${map}")
file(WRITE ${WORK}/assets/Tilemaps/stage1/inside.tmx "${inside}")

execute_process(COMMAND ${CHECKER} ${WORK}/assets/Tilemaps/stage1/escape.tmx
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${out}" "escape.tmx: cannot be read: Tilemaps/stage1/escape.tmx: cannot read tileset ../outside.tsx" at)
if(status EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "a tile set outside the asset folder passed (status ${status}):\n${out}${err}")
endif()
execute_process(COMMAND ${CHECKER} ${WORK}/assets/Tilemaps/stage1/inside.tmx
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the same map with its tile set inside was refused (status ${status}):\n${out}${err}")
endif()
file(REMOVE_RECURSE ${WORK})
