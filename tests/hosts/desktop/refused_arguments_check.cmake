# A command line the program must refuse before it starts: exit status 2 and a first line that
# names the fault. Run with -DPROGRAM= -DEXPECT= and the arguments as -DARGS= (a ;-list; one
# element "<empty>" stands for an empty argument, which a list cannot hold).
list(FIND ARGS "<empty>" empty)
if(empty EQUAL -1)
  execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
else()
  list(SUBLIST ARGS 0 ${empty} before)
  math(EXPR after_at "${empty} + 1")
  list(SUBLIST ARGS ${after_at} -1 after)
  execute_process(COMMAND ${PROGRAM} ${before} "" ${after}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()
if(NOT status EQUAL 2)
  message(FATAL_ERROR "exit status ${status}, not 2, for: ${ARGS}\n${out}${err}")
endif()
string(FIND "${err}" "wobbet: ${EXPECT}\n" at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "expected the line\nwobbet: ${EXPECT}\ngot\n${err}")
endif()
