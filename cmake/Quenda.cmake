# Shared build settings for every target of the project. Boost.JSON's definitions go to every
# target so that all of them compile the precompiled headers with the same macros.
add_library(quenda_warnings INTERFACE)
target_link_libraries(quenda_warnings INTERFACE Boost::json)
target_compile_options(quenda_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wno-unused-parameter -Wno-missing-field-initializers
  # GCC 12 reports impossible overlaps in inlined std::string concatenation at -O2 (a known
  # false positive of that compiler); the check stays on for every other compiler.
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)

# quenda_library(name [SUBDIRS dir...] [SOURCES extra...] DEPS ...)
# A static library made of the *.cpp files of the calling folder and of the listed sub-folders
# (never of tests/); its include root is the source tree, so includes read "core/db/query.h".
function(quenda_library name)
  cmake_parse_arguments(A "" "" "SUBDIRS;SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub ${A_SUBDIRS})
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS ${globs})
  add_library(${name} STATIC ${srcs} ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE quenda_warnings ${A_PRIVATE_DEPS})
  quenda_speed_up(${name} quenda_pch_lib)
  quenda_install_library(${name})
endfunction()

# quenda_test(name [SOURCES ...] DEPS ... [TIMEOUT s] [COST n] [LABELS ...] [SPLIT filter...] [QT])
# One GoogleTest program (default: every tests/*.cpp of the calling folder), one CTest entry.
# QT: the program links Qt (see quenda_speed_up); COST: a relative run time, so that CTest
# starts the long programs first; SPLIT filter...: see below.
function(quenda_test name)
  if(NOT QUENDA_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "QT" "TIMEOUT;COST" "SOURCES;DEPS;LABELS;SPLIT" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} quenda_testsupport GTest::gtest GTest::gmock quenda_warnings)
  if(A_QT)
    quenda_speed_up(${name} quenda_pch_test OWN)
  else()
    quenda_speed_up(${name} quenda_pch_test)
  endif()
  # SPLIT runs the program as several CTest entries, one per GoogleTest filter plus one for the
  # tests no filter names, so that CTest runs the parts of a long program side by side. Split
  # by test suite: suites share their fixtures, which a split inside a suite would build twice.
  set(entries ${name})
  if(A_SPLIT)
    set(entries "")
    set(rest "")
    set(i 1)
    foreach(filter ${A_SPLIT})
      add_test(NAME ${name}_${i} COMMAND ${name} --gtest_filter=${filter})
      list(APPEND entries ${name}_${i})
      string(APPEND rest "${rest_sep}${filter}")
      set(rest_sep ":")
      math(EXPR i "${i} + 1")
    endforeach()
    add_test(NAME ${name}_${i} COMMAND ${name} --gtest_filter=-${rest})
    list(APPEND entries ${name}_${i})
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 900)
  endif()
  set_tests_properties(${entries} PROPERTIES TIMEOUT ${A_TIMEOUT} LABELS "${A_LABELS}")
  if(A_COST)
    set_tests_properties(${entries} PROPERTIES COST ${A_COST})  # long programs start first
  endif()
endfunction()

# Adds the listed sub-folders that have a CMakeLists.txt, in the order given.
macro(quenda_subdirs)
  foreach(sub ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
      add_subdirectory(${sub})
    endif()
  endforeach()
endmacro()
