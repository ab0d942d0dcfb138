# A damaged replay file: the program must exit non-zero with one line naming the file and the
# line at fault, and nothing else. Run with -DPROGRAM= -DFILE= -DEXPECT=.
execute_process(COMMAND ${PROGRAM} --headless --no-render --replay ${FILE}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "a damaged file was accepted:\n${out}${err}")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "a damaged file still ran:\n${out}")
endif()
if(NOT err STREQUAL "wobbet: ${FILE}: ${EXPECT}\n")
  message(FATAL_ERROR "expected the one line\nwobbet: ${FILE}: ${EXPECT}\ngot\n${err}")
endif()
