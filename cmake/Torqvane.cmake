# Build helpers shared by every folder.

# What every test sees: where the build, the sources and the installation root are. Given as a
# launcher, since test properties holding lists do not survive test discovery.
set(TORQ_TEST_ENV ${CMAKE_COMMAND} -E env TORQVANE_BUILD=${CMAKE_BINARY_DIR}
    TORQVANE_SOURCE=${CMAKE_SOURCE_DIR} TORQVANE_INSTALL=${CMAKE_BINARY_DIR}/root
    ASAN_OPTIONS=detect_leaks=0)

# torq_tests(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One GoogleTest executable per folder; CTest runs each of its cases as a test. Tests learn the build and
# source folders from TORQVANE_BUILD and TORQVANE_SOURCE.
function(torq_tests NAME)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  if(TORQ_FUZZ)
    # A fuzzing build runs the fuzz harnesses only: the target exists, it is not built or run.
    add_executable(${NAME} EXCLUDE_FROM_ALL ${T_SOURCES})
    return()
  endif()
  add_executable(${NAME} ${T_SOURCES})
  target_link_libraries(${NAME} PRIVATE ${T_LIBS} testsupport GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin
    CROSSCOMPILING_EMULATOR "${TORQ_TEST_ENV}")
  add_dependencies(${NAME} root-data ${T_DEPENDS})
  # Every GoogleTest case is a CTest test of its own, so a failure names its case.
  gtest_discover_tests(${NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120  # listing the cases of a sanitizer build on a loaded machine
    TEST_PREFIX "${NAME}."
    PROPERTIES TIMEOUT 900)
endfunction()

# torq_hidden(TARGET): symbols hidden unless exported explicitly (plug-ins, common/).
function(torq_hidden TARGET)
  set_target_properties(${TARGET} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# torq_fuzzer(NAME SOURCES a_fuzz.cpp LIBS lib1 lib2)
# A fuzz harness (LLVMFuzzerTestOneInput) with its seeds in fuzz/corpus/NAME. An ordinary build
# replays the seeds once (CTest "fuzz-replay.NAME"); a fuzzing build (TORQ_FUZZ, clang) links
# libFuzzer and runs it for TORQ_FUZZ_SECONDS on a copy of the seeds (CTest "fuzz.NAME").
function(torq_fuzzer NAME)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  set(seeds ${CMAKE_SOURCE_DIR}/fuzz/corpus/${NAME})
  set(env "TORQVANE_BUILD=${CMAKE_BINARY_DIR};TORQVANE_SOURCE=${CMAKE_SOURCE_DIR};ASAN_OPTIONS=detect_leaks=0")
  if(TORQ_FUZZ)
    add_executable(${NAME} ${F_SOURCES})
    target_link_options(${NAME} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzzers ${NAME})
    add_test(NAME fuzz.${NAME}
      COMMAND ${CMAKE_SOURCE_DIR}/fuzz/run_fuzzer.sh $<TARGET_FILE:${NAME}> ${seeds}
              ${CMAKE_BINARY_DIR}/fuzz-work/${NAME} ${TORQ_FUZZ_SECONDS})
    set_tests_properties(fuzz.${NAME} PROPERTIES TIMEOUT 300 ENVIRONMENT "${env}")
  else()
    add_executable(${NAME} ${F_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    add_test(NAME fuzz-replay.${NAME} COMMAND ${NAME} ${seeds})
    set_tests_properties(fuzz-replay.${NAME} PROPERTIES TIMEOUT 300 ENVIRONMENT "${env}")
  endif()
  target_link_libraries(${NAME} PRIVATE ${F_LIBS})
  set_target_properties(${NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz-bin)
endfunction()
