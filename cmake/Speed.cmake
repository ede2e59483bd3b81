# Build speed: precompiled headers and unity builds (scripts/build-times shows where time goes).
#
# Two precompiled headers hold what nearly every file compiles again: one for the libraries
# (position-independent code) and one for the programs (tests and benchmarks, which also take
# GoogleTest). Targets reuse them, so each is compiled once per build. Unity builds compile a
# target's sources in batches, so that shared headers and templates are worked through once per
# batch rather than once per file.
option(QUENDA_PCH "Use precompiled headers" ON)
option(QUENDA_UNITY "Compile each target's sources in batches (unity build)" ON)
set(QUENDA_UNITY_BATCH 48 CACHE STRING "Sources per unity batch")

set(QUENDA_PCH_STD
  <algorithm> <array> <atomic> <cctype> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring>
  <filesystem> <fstream> <functional> <map> <memory> <mutex> <optional> <set> <sstream>
  <stdexcept> <string> <string_view> <unordered_map> <utility> <vector> <boost/json.hpp>)

if(QUENDA_PCH)
  set(stub ${CMAKE_BINARY_DIR}/quenda_pch_stub.cpp)
  file(CONFIGURE OUTPUT ${stub} CONTENT "// compiles the shared precompiled header\n")
  set(main_stub ${CMAKE_BINARY_DIR}/quenda_pch_main.cpp)
  file(CONFIGURE OUTPUT ${main_stub} CONTENT "int main() { return 0; }\n")
  add_library(quenda_pch_lib STATIC ${stub})
  target_link_libraries(quenda_pch_lib PRIVATE quenda_warnings)
  target_precompile_headers(quenda_pch_lib PRIVATE ${QUENDA_PCH_STD})
  if(QUENDA_BUILD_TESTS OR QUENDA_BUILD_BENCH)
    add_executable(quenda_pch_test ${main_stub})
    target_link_libraries(quenda_pch_test PRIVATE quenda_warnings GTest::gtest GTest::gmock)
    target_precompile_headers(quenda_pch_test PRIVATE ${QUENDA_PCH_STD} <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  # Targets that link Qt compile with Qt's code-model flags: they share a pair of hosts that
  # link Qt too, with the same header lists.
  if(TARGET Qt6::Core)
    add_library(quenda_pch_qt_lib STATIC ${stub})
    target_link_libraries(quenda_pch_qt_lib PRIVATE quenda_warnings Qt6::Core)
    target_precompile_headers(quenda_pch_qt_lib PRIVATE ${QUENDA_PCH_STD})
    if(QUENDA_BUILD_TESTS OR QUENDA_BUILD_BENCH)
      add_executable(quenda_pch_qt_test ${main_stub})
      target_link_libraries(quenda_pch_qt_test PRIVATE quenda_warnings GTest::gtest GTest::gmock Qt6::Core)
      target_precompile_headers(quenda_pch_qt_test PRIVATE ${QUENDA_PCH_STD} <gtest/gtest.h> <gmock/gmock.h>)
    endif()
  endif()
endif()

# quenda_speed_up(target pch_host [OWN]): reuse the host's precompiled header and batch the
# sources. Targets that link Qt compile with other code-model flags than the shared headers were
# made with, so they pass OWN and reuse the Qt twin of their host.
function(quenda_speed_up target host)
  if(QUENDA_PCH AND TARGET ${host})
    if("OWN" IN_LIST ARGN)
      string(REPLACE "quenda_pch_" "quenda_pch_qt_" twin ${host})
      if(TARGET ${twin})
        target_precompile_headers(${target} REUSE_FROM ${twin})
      else()
        get_target_property(headers ${host} PRECOMPILE_HEADERS)
        target_precompile_headers(${target} PRIVATE ${headers})
      endif()
    else()
      target_precompile_headers(${target} REUSE_FROM ${host})
    endif()
  endif()
  if(QUENDA_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QUENDA_UNITY_BATCH})
  endif()
endfunction()
