# One replay played by the native desktop program and by the web build under node: both must
# close with the same line (outcome, frames, hash), and the file's expectations must hold.
#   cmake -DNATIVE=... -DNODE=... -DWEB=... -DFILE=... -P same_as_native.cmake
foreach(_run native web)
  if(_run STREQUAL native)
    set(_command ${NATIVE} --headless --no-render --check --replay ${FILE})
  else()
    # node's fetch would take the wasm file's path for an address.
    set(_command ${NODE} --no-experimental-fetch ${WEB} --no-render --check --replay ${FILE})
  endif()
  execute_process(COMMAND ${_command} RESULT_VARIABLE _code OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  string(REGEX MATCH "replay: frames=[^\n]*" _line "${_out}")
  set(_${_run}_line "${_line}")
  if(NOT _code EQUAL 0 OR _line STREQUAL "")
    message(FATAL_ERROR "the ${_run} build's replay failed (exit ${_code}):\n${_out}\n${_err}")
  endif()
endforeach()
if(NOT _native_line STREQUAL _web_line)
  message(FATAL_ERROR "closing lines differ:\n  native: ${_native_line}\n  web:    ${_web_line}")
endif()
message(STATUS "${_web_line}")
