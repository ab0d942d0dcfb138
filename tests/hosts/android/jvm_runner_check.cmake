# The JVM test runner fails a run that printed the pass line but then crashed or exited
# with an error, fails a clean exit without the pass line, and passes only both together.
#   cmake -DRUN=run_jvm_test.sh -P jvm_runner_check.cmake
function(expect what script expected said)
  execute_process(COMMAND ${RUN} sh -c "${script}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status STREQUAL expected)
    message(SEND_ERROR "${what}: the runner gave status '${status}', expected ${expected}:\n${out}")
  elseif(NOT out MATCHES "${said}")
    message(SEND_ERROR "${what}: the runner did not say '${said}':\n${out}")
  endif()
endfunction()

expect("crash after the pass line" "echo BRIDGE TEST PASSED\nkill -SEGV $$" 1 "exited with status")
expect("error status after the pass line" "echo BRIDGE TEST PASSED\nexit 3" 1 "exited with status 3")
expect("clean exit without the pass line" "echo ok   something" 1 "without printing BRIDGE TEST PASSED")
expect("pass line and clean exit" "echo BRIDGE TEST PASSED" 0 "BRIDGE TEST PASSED")

# The JVM sees a settings file of its own, not the one of whoever runs the tests.
execute_process(COMMAND ${CMAKE_COMMAND} -E env WOBBET_SETTINGS=/player/settings.txt
                ${RUN} sh -c "echo settings=$WOBBET_SETTINGS\necho BRIDGE TEST PASSED"
                OUTPUT_VARIABLE out)
if(out MATCHES "settings=/player/" OR NOT out MATCHES "settings=/")
  message(SEND_ERROR "the JVM was not given a private settings file:\n${out}")
endif()
