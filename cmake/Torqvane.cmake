# Build helpers shared by every folder.

# torq_tests(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One GoogleTest executable per folder, registered with CTest. Tests learn the build and
# source folders from TORQVANE_BUILD and TORQVANE_SOURCE.
function(torq_tests NAME)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${NAME} ${T_SOURCES})
  target_link_libraries(${NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
  add_dependencies(${NAME} root-data ${T_DEPENDS})
  add_test(NAME ${NAME} COMMAND ${NAME})
  set_tests_properties(${NAME} PROPERTIES
    TIMEOUT 900
    ENVIRONMENT "TORQVANE_BUILD=${CMAKE_BINARY_DIR};TORQVANE_SOURCE=${CMAKE_SOURCE_DIR};TORQVANE_INSTALL=${CMAKE_BINARY_DIR}/root;ASAN_OPTIONS=detect_leaks=0")
endfunction()

# torq_hidden(TARGET): symbols hidden unless exported explicitly (plug-ins, common/).
function(torq_hidden TARGET)
  set_target_properties(${TARGET} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()
