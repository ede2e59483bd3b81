# Shared build settings for every target of the project.
add_library(quenda_warnings INTERFACE)
target_compile_options(quenda_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wno-unused-parameter -Wno-missing-field-initializers)

# quenda_library(name SOURCES ... DEPS ...): a static library whose include root is the source tree.
function(quenda_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE quenda_warnings)
endfunction()

# quenda_test(name SOURCES ... DEPS ... [LABELS ...]): one GoogleTest program, one CTest entry.
function(quenda_test name)
  if(NOT QUENDA_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} quenda_testsupport GTest::gtest GTest::gmock quenda_warnings)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 900)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT} LABELS "${A_LABELS}")
endfunction()
