# Runs levelcheck --strict over every map under ROOT (the level maps the build made).
file(GLOB_RECURSE maps ${ROOT}/Scene_*/*.tmx)
if(maps)
  execute_process(COMMAND ${CHECKER} --strict ${maps} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "level maps have problems (see above)")
  endif()
endif()
