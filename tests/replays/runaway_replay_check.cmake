# Replays that would run for ever or read without end stop at their bounds with one line saying
# so, and a private settings folder left by a killed replay is gone after the next run.
# Run with -DPROGRAM= -DWORK= (a scratch folder).
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(waits "wobbet-script 1\nstart level 1\n")
foreach(i RANGE 999)
  string(APPEND waits "wait 36000\n")
endforeach()
file(WRITE ${WORK}/waits.script "${waits}")
file(WRITE ${WORK}/end.journal "wobbet-journal 1\nstart level 1\nend 18446744073709551615\n")
file(WRITE ${WORK}/event.journal
  "wobbet-journal 1\nstart level 1\n9223372036854775808 back\nend 9223372036854775809\n")
execute_process(COMMAND mkfifo ${WORK}/fifo.script)
file(TOUCH ${WORK}/huge.script)
execute_process(COMMAND truncate -s 70M ${WORK}/huge.script)
# A folder of a process that cannot exist (past the kernel's largest pid) and one of init's.
set(stale /tmp/wobbet-replay-4194305-runawaytest)
set(alive /tmp/wobbet-replay-1-runawaytest)
file(MAKE_DIRECTORY ${stale} ${alive})

# case: arguments | status | stream | text the stream must hold
set(cases
  "end.journal|1|err|ends at frame 18446744073709551615, past the frame limit of 2000000 (--max-frames N raises it)"
  "event.journal|1|err|ends at frame 9223372036854775809, past the frame limit of 2000000"
  "waits.script,--max-frames,3000|1|out|replay: stopped at the frame limit, 3000 frames (--max-frames N raises it)\nreplay: frames=3000 screen=level-1 outcome=none record-stars=0 stopped=limit"
  "waits.script,--max-frames,100000000,--max-seconds,1|1|out|replay: stopped at the time limit, 1 s of wall time (--max-seconds S raises it)"
  "fifo.script|1|err|wobbet: cannot read ${WORK}/fifo.script: not a regular file"
  "/dev/zero|1|err|wobbet: cannot read /dev/zero: not a regular file"
  "huge.script|1|err|wobbet: cannot read ${WORK}/huge.script: larger than 67108864 bytes")
foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 args)
  string(REPLACE "," ";" args "${args}")
  list(GET parts 1 want_status)
  list(GET parts 2 stream)
  list(GET parts 3 want)
  list(POP_FRONT args file)
  if(NOT IS_ABSOLUTE ${file})
    set(file ${WORK}/${file})
  endif()
  execute_process(COMMAND ${PROGRAM} --headless --no-render --replay ${file} ${args} TIMEOUT 60
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(stream STREQUAL "out")
    set(text "${out}")
  else()
    set(text "${err}")
  endif()
  string(FIND "${text}" "${want}" at)
  if(NOT status STREQUAL want_status OR at EQUAL -1)
    message(FATAL_ERROR "${file} ${args}: status ${status} (want ${want_status}), expected\n${want}\ngot\n${out}${err}")
  endif()
endforeach()

if(EXISTS ${stale})
  message(FATAL_ERROR "the folder of a dead replay was left: ${stale}")
endif()
if(NOT EXISTS ${alive})
  message(FATAL_ERROR "the folder of a running process was removed: ${alive}")
endif()
file(REMOVE_RECURSE ${alive} ${WORK})
