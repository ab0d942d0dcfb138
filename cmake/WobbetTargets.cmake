# Shared compile settings and helpers for every target of the project.
add_library(wobbet_warnings INTERFACE)
target_compile_options(wobbet_warnings INTERFACE -Wall -Wextra $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wno-unused-parameter)
if(WOBBET_WERROR)
  target_compile_options(wobbet_warnings INTERFACE -Werror)
endif()

if(WOBBET_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(WOBBET_UBSAN)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "WOBBET_UBSAN needs clang (its checks include float-to-int overflow)")
  endif()
  add_compile_options(-fsanitize=undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer)
  # The runtime as a shared library, as gcc links its own: the phone library is a shared object
  # (loaded by the JVM test), and clang's static runtime goes into programs only.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.ubsan_standalone-x86_64.so
    OUTPUT_VARIABLE ubsan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(ubsan_runtime_dir ${ubsan_runtime} DIRECTORY)
  add_link_options(-fsanitize=undefined -shared-libsan -Wl,-rpath,${ubsan_runtime_dir})
endif()

if(WOBBET_TSAN)
  if(WOBBET_SANITIZE OR WOBBET_FUZZ)
    message(FATAL_ERROR "WOBBET_TSAN cannot be combined with WOBBET_SANITIZE or WOBBET_FUZZ")
  endif()
  # Apart from the address sanitizer: the two cannot share a program.
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(WOBBET_FUZZ)
  # Coverage and sanitizers in every library the fuzz targets reach.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT EMSCRIPTEN)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

# wobbet_library(NAME SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static engine or game library whose headers are included as "<folder>/<file>.h"
# from the directory that holds the library's folder.
function(wobbet_library name)
  cmake_parse_arguments(ARG "" "INCLUDE_ROOT" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT ARG_INCLUDE_ROOT)
    get_filename_component(ARG_INCLUDE_ROOT ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${ARG_INCLUDE_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE wobbet_warnings ${ARG_PRIVATE_LIBS})
endfunction()

# wobbet_test(NAME SOURCES ... LIBS ... [LABELS ...] [PREFIX P]): one GoogleTest program, its cases
# listed in ctest under its labels (by default the first folder below tests/), their names
# starting with P (for a second program built from the same tests).
function(wobbet_test name)
  cmake_parse_arguments(ARG "" "PREFIX" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT ARG_LABELS)
    # The layer the test folder mirrors: tests/engine/... is labelled engine.
    file(RELATIVE_PATH _where ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "/.*" "" ARG_LABELS "${_where}")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} wobbet_warnings GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  # The environment goes through a launcher: a list-valued ENVIRONMENT property loses
  # everything after its first entry on the way through gtest_discover_tests.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "${CMAKE_COMMAND};-E;env;WOBBET_ASSETS=${WOBBET_ASSET_DIR};WOBBET_SETTINGS=${CMAKE_BINARY_DIR}/test-settings/settings.txt;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    TEST_PREFIX "${ARG_PREFIX}"
    PROPERTIES LABELS "${ARG_LABELS}")
endfunction()

# wobbet_bench(NAME SOURCES ... LIBS ...): a Google Benchmark program (never run by ctest).
function(wobbet_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} wobbet_warnings benchmark::benchmark benchmark::benchmark_main)
endfunction()
