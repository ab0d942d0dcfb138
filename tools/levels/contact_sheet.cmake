# Builds the contact sheet of every level map: the game opens each level (with
# its instructions marked as seen, so nothing covers the map), a headless
# screenshot shows the level's overview, and montage lays them out with each
# level's number and map name.
#   cmake -DGAME=wobbet -DASSETS=dir -DWORK=dir -DOUT=sheet.png -P contact_sheet.cmake
file(GLOB maps ${ASSETS}/Tilemaps/Scene_*/z*_*.tmx)
list(SORT maps)
if(NOT maps)
  message(FATAL_ERROR "no level maps under ${ASSETS}/Tilemaps")
endif()
file(MAKE_DIRECTORY ${WORK})

# Every record played once with its instructions seen.
set(settings "wobbet-settings 1\n")
foreach(record RANGE 1 51)
  string(LENGTH "${record}" digits)
  if(digits EQUAL 1)
    set(record "0${record}")
  endif()
  string(APPEND settings "b\tlevel_${record}_AuthData_\t1\nb\tlevel_${record}_AuthData__showInstruction\t0\n")
endforeach()
string(APPEND settings "b\tMuteSound\t1\nend\n")
file(WRITE ${WORK}/settings.txt "${settings}")

set(montage_args)
foreach(map ${maps})
  get_filename_component(name ${map} NAME_WE)  # z1_03
  string(REGEX MATCH "^z([1-5])_([0-9][0-9])$" ok ${name})
  if(NOT ok)
    continue()
  endif()
  set(stage ${CMAKE_MATCH_1})
  math(EXPR place "1${CMAKE_MATCH_2} - 100")
  # Stages 1 to 3 hold ten levels each, stage 4 eleven (the boss last), stage 5 ten.
  if(stage LESS 5)
    math(EXPR level "(${stage} - 1) * 10 + ${place}")
  else()
    math(EXPR level "41 + ${place}")
  endif()
  set(shot ${WORK}/${name}.png)
  execute_process(COMMAND ${GAME} --headless --assets ${ASSETS} --settings ${WORK}/settings.txt
                          --frames 400 --level ${level} --screenshot ${shot}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the game could not show level ${level} (${name})")
  endif()
  list(APPEND montage_args -label "Level ${level}   ${name}" ${shot})
endforeach()

execute_process(COMMAND montage -font DejaVu-Sans -pointsize 22 -background "#20301c" -fill white
                        ${montage_args} -tile 4x -geometry 480x320+12+12 ${OUT}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "montage (imagemagick) failed to lay out the contact sheet")
endif()
message(STATUS "contact sheet: ${OUT}")
