# What the desktop program says around a replay, run as a player runs it. Run with -DPROGRAM=
# -DMODE= -DWORK= (an empty folder of the test's own) and the arguments in -DARGS, split by "|".
#   closing:  the closing line is the last thing on standard output, ending with its newline.
#   settings: a --settings file given with a private run is said, in one line, not to be used,
#             and is left unwritten.
string(REPLACE "|" ";" ARGS "${ARGS}")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the run failed (${status}):\n${out}${err}")
endif()
if(MODE STREQUAL "closing")
  if(NOT out MATCHES "(^|\n)replay: frames=[0-9]+ [^\n]* hash=[0-9a-f]+\n$")
    message(FATAL_ERROR "the closing line is not the last line, ended by a newline:\n[${out}]")
  endif()
elseif(MODE STREQUAL "settings")
  string(REGEX MATCHALL "wobbet: --settings [^\n]*\n" said "${err}")
  list(LENGTH said count)
  set(want "wobbet: --settings ${WORK}/settings.txt is not used: replays and headless starts keep to a private settings file (docs/replays.md)\n")
  if(NOT count EQUAL 1 OR NOT said STREQUAL want)
    message(FATAL_ERROR "expected the one line\n${want}got\n${err}")
  endif()
  if(EXISTS ${WORK}/settings.txt)
    message(FATAL_ERROR "the private run wrote the file given with --settings")
  endif()
else()
  message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
