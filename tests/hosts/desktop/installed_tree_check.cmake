# `cmake --install` into a fresh prefix, then the prefix moved elsewhere: the program found there
# must print the project's version, name it in the metainfo, and draw the title from the assets
# installed beside it (no --assets, no WOBBET_ASSETS). Run with -DBUILD= -DWORK= -DVERSION=
# -DBINDIR= -DAPP_ID=.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix --component game
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()
file(RENAME ${WORK}/prefix ${WORK}/moved)
set(program ${WORK}/moved/${BINDIR}/wobbet)
execute_process(COMMAND ${program} --version OUTPUT_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT out STREQUAL "wobbet ${VERSION}\n")
  message(FATAL_ERROR "--version printed '${out}' (status ${status}), not 'wobbet ${VERSION}'")
endif()
file(READ ${WORK}/moved/share/metainfo/${APP_ID}.metainfo.xml metainfo)
string(FIND "${metainfo}" "<release version=\"${VERSION}\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the metainfo names no release ${VERSION}")
endif()
foreach(f share/applications/${APP_ID}.desktop share/man/man6/wobbet.6.gz share/icons/hicolor/16x16/apps/wobbet.png
    share/icons/hicolor/512x512/apps/wobbet.png share/doc/wobbet/copyright)
  if(NOT EXISTS ${WORK}/moved/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
set(ENV{WOBBET_ASSETS} "")
execute_process(COMMAND ${program} --headless --start menu --frames 400 --screenshot ${WORK}/menu.png
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${out}${err}" "Asset not found" missing)
if(NOT status EQUAL 0 OR NOT missing EQUAL -1)
  message(FATAL_ERROR "the moved program failed (status ${status}):\n${out}${err}")
endif()
# The title screen compresses to hundreds of kilobytes; an empty frame to a few.
file(SIZE ${WORK}/menu.png size)
if(size LESS 50000)
  message(FATAL_ERROR "the title screenshot is nearly empty (${size} bytes)")
endif()
file(REMOVE_RECURSE ${WORK})
