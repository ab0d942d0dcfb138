# Runs the tests matching TESTS as a player would run the suite (no WOBBET_SETTINGS, HOME
# and XDG_DATA_HOME in a scratch folder) and fails if any of them wrote there.
#   cmake -DCTEST=ctest -DBUILD=dir -DSCRATCH=dir -DTESTS=regex -P private_settings_check.cmake
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/home" "${SCRATCH}/data")
set(ENV{HOME} "${SCRATCH}/home")
set(ENV{XDG_DATA_HOME} "${SCRATCH}/data")
unset(ENV{WOBBET_SETTINGS})
execute_process(COMMAND ${CTEST} --test-dir "${BUILD}" -R "${TESTS}" --output-on-failure
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the tests failed:\n${out}")
endif()
if(out MATCHES "No tests were found")
  message(FATAL_ERROR "no test matches ${TESTS}")
endif()
file(GLOB_RECURSE written "${SCRATCH}/*")
if(written)
  message(FATAL_ERROR "the tests wrote into the player's folders: ${written}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
