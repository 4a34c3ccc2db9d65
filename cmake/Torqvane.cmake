# Build helpers shared by every folder.

option(TORQ_TEST_PCH "Precompile the headers every test program reads" ON)

# Test programs (and the seed replays and benchmarks, which a sanitizer build only compiles) are
# compiled without optimisation in the sanitizer build: their own code (the assertions'
# expansions above all) is half of the build's compile time and takes half as long at -O0, while
# the time the tests run is spent in the libraries under test, which keep -O1.
set(TORQ_TEST_COMPILE_OPTIONS $<$<CONFIG:Asan>:-O0>)
# Test programs and benchmarks are no fuzz targets: libFuzzer's coverage stays in the libraries
# (it costs the tests' many assertions a third more compile time).
if(TORQ_FUZZ)
  list(APPEND TORQ_TEST_COMPILE_OPTIONS -fno-sanitize=fuzzer-no-link)
endif()
# GCC 12 at -O2 and -O3 takes the tests' chains of string concatenations for copies out of bounds
# (-Warray-bounds, -Wstringop-overflow): false reports.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND TORQ_TEST_COMPILE_OPTIONS $<$<CONFIG:Release,RelWithDebInfo>:-Wno-array-bounds>
    $<$<CONFIG:Release,RelWithDebInfo>:-Wno-stringop-overflow>)
endif()

# What every test sees: where the build, the sources and the installation root are. Given as a
# launcher, since test properties holding lists do not survive test discovery.
set(TORQ_TEST_ENV ${CMAKE_COMMAND} -E env TORQVANE_BUILD=${CMAKE_BINARY_DIR}
    TORQVANE_SOURCE=${CMAKE_SOURCE_DIR} TORQVANE_INSTALL=${CMAKE_BINARY_DIR}/root
    ASAN_OPTIONS=detect_leaks=0)

# The headers nearly every test reads (GoogleTest and the standard library), precompiled once by
# the program torq_test_headers and reused by every test program: its flags are those of a test.
function(torq_test_headers TARGET)
  if(NOT TORQ_TEST_PCH)
    return()
  endif()
  if(NOT TARGET torq_test_headers)
    set(source ${CMAKE_BINARY_DIR}/torq_test_headers.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Precompiles the test headers; never run.\nint main() { return 0; }\n")
    add_executable(torq_test_headers ${source})
    target_link_libraries(torq_test_headers PRIVATE GTest::gtest)
    target_compile_options(torq_test_headers PRIVATE ${TORQ_TEST_COMPILE_OPTIONS})
    set_target_properties(torq_test_headers PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
    target_precompile_headers(torq_test_headers PRIVATE
      <gtest/gtest.h> <algorithm> <array> <cmath> <cstdio> <cstdlib> <cstring> <filesystem> <fstream>
      <functional> <map> <memory> <sstream> <string> <vector>)
  endif()
  target_precompile_headers(${TARGET} REUSE_FROM torq_test_headers)
endfunction()

# torq_tests(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [SHARDS N])
# One GoogleTest executable per folder. CTest runs it as one test per eight sources, or as N
# (a shard "NAME", or "NAME.1".."NAME.N", each running a share of the cases in one process): a program's
# start under the sanitizers costs half a second, paid once per shard instead of once per case.
# The cases of a program must therefore pass in any order and in one process (check with
# --gtest_shuffle). A failing shard's output names its failing cases. Tests learn the build and
# source folders from TORQVANE_BUILD and TORQVANE_SOURCE.
function(torq_tests NAME)
  cmake_parse_arguments(T "" "SHARDS" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${NAME} ${T_SOURCES})
  target_link_libraries(${NAME} PRIVATE ${T_LIBS} testsupport GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_options(${NAME} PRIVATE ${TORQ_TEST_COMPILE_OPTIONS})
  torq_test_headers(${NAME})
  set_target_properties(${NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin
    CROSSCOMPILING_EMULATOR "${TORQ_TEST_ENV}")
  add_dependencies(${NAME} root-data ${T_DEPENDS})
  list(LENGTH T_SOURCES sources)
  math(EXPR shards "(${sources} + 7) / 8")
  if(T_SHARDS)
    set(shards ${T_SHARDS})
  endif()
  if(shards LESS 2)
    add_test(NAME ${NAME} COMMAND ${NAME} --gtest_brief=1)
    set_tests_properties(${NAME} PROPERTIES TIMEOUT 1500 COST ${sources})
    return()
  endif()
  foreach(shard RANGE 1 ${shards})
    math(EXPR index "${shard} - 1")
    add_test(NAME ${NAME}.${shard} COMMAND ${NAME} --gtest_brief=1)
    # COST: the largest programs start first, so no long shard is left for the end.
    set_tests_properties(${NAME}.${shard} PROPERTIES TIMEOUT 1500 COST ${sources}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# torq_hidden(TARGET): symbols hidden unless exported explicitly (plug-ins, common/).
function(torq_hidden TARGET)
  set_target_properties(${TARGET} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# torq_fuzzer(NAME SOURCES a_fuzz.cpp LIBS lib1 lib2 [RUNS N])
# A fuzz harness (LLVMFuzzerTestOneInput) with its seeds in fuzz/corpus/NAME. An ordinary build
# replays the seeds once (CTest "fuzz-replay.NAME"); a fuzzing build (TORQ_FUZZ, clang) links
# libFuzzer and runs it on a copy of the seeds for TORQ_FUZZ_RUNS inputs (RUNS for a slow
# harness, so that it tries them all well within the time), at most TORQ_FUZZ_SECONDS (CTest
# "fuzz.NAME", label "fuzz").
function(torq_fuzzer NAME)
  cmake_parse_arguments(F "" "RUNS" "SOURCES;LIBS" ${ARGN})
  if(NOT F_RUNS)
    set(F_RUNS ${TORQ_FUZZ_RUNS})
  endif()
  set(seeds ${CMAKE_SOURCE_DIR}/fuzz/corpus/${NAME})
  set(env "TORQVANE_BUILD=${CMAKE_BINARY_DIR};TORQVANE_SOURCE=${CMAKE_SOURCE_DIR};ASAN_OPTIONS=detect_leaks=0")
  if(TORQ_FUZZ)
    add_executable(${NAME} ${F_SOURCES})
    target_link_options(${NAME} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzzers ${NAME})
    add_test(NAME fuzz.${NAME}
      COMMAND ${CMAKE_SOURCE_DIR}/fuzz/run_fuzzer.sh $<TARGET_FILE:${NAME}> ${seeds}
              ${CMAKE_BINARY_DIR}/fuzz-work/${NAME} ${TORQ_FUZZ_SECONDS} ${F_RUNS})
    set_tests_properties(fuzz.${NAME} PROPERTIES TIMEOUT 300 ENVIRONMENT "${env}" LABELS fuzz)
  else()
    add_executable(${NAME} ${F_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    target_compile_options(${NAME} PRIVATE ${TORQ_TEST_COMPILE_OPTIONS})
    add_test(NAME fuzz-replay.${NAME} COMMAND ${NAME} ${seeds})
    set_tests_properties(fuzz-replay.${NAME} PROPERTIES TIMEOUT 300 ENVIRONMENT "${env}")
  endif()
  target_link_libraries(${NAME} PRIVATE ${F_LIBS})
  set_target_properties(${NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz-bin)
endfunction()

# torq_unity_apart(LIST_FILE): the sources named in LIST_FILE (one path under the source folder a
# line, "#" comments) are compiled on their own in a unity build, because a name they define at
# file scope or a header they read clashes with another source of their target.
function(torq_unity_apart LIST_FILE)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LIST_FILE})
  set(dirs ${CMAKE_SOURCE_DIR})
  set(todo ${CMAKE_SOURCE_DIR})
  while(todo)
    list(POP_FRONT todo dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    list(APPEND todo ${subdirs})
  endwhile()
  file(STRINGS ${LIST_FILE} lines)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" path)
    if(path AND EXISTS ${CMAKE_SOURCE_DIR}/${path})
      set_source_files_properties(${CMAKE_SOURCE_DIR}/${path} DIRECTORY ${dirs}
        PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()
