# Helpers that keep each folder's CMakeLists to a line or two: a library is every
# source file of its folder, a test suite is every test file of its folder.

set(CORAL_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)

# coral_library(NAME DIR [RECURSE] [MORE_DIRS dir...] [EXCLUDE subdir...] [DEPENDS lib...])
# MORE_DIRS are read recursively into the same library (subsystems that call each other).
function(coral_library name dir)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPENDS;EXCLUDE;MORE_DIRS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  endif()
  foreach(excluded ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${dir}/${excluded}/")
  endforeach()
  foreach(more ${ARG_MORE_DIRS})
    file(GLOB_RECURSE more_sources CONFIGURE_DEPENDS ${more}/*.cpp)
    list(APPEND sources ${more_sources})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CORAL_SOURCE_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# The headers nearly every test file includes: parsing GoogleTest and the
# standard library was a quarter to a half of each test file's compile time,
# so they are compiled once (coral_test_pch) and every suite reuses them. The C
# library's headers stay out: they put names such as trunc in the global
# namespace, where they clash with the tests' own.
set(CORAL_TEST_PRECOMPILED_HEADERS
    <gtest/gtest.h> <algorithm> <cstdint> <chrono> <filesystem> <fstream>
    <functional> <map> <memory> <optional> <set> <sstream> <stdexcept> <string> <thread> <utility> <vector>)

# What every test program's own files are compiled with. In RelWithDebInfo they
# keep line tables only (-g1): full debug information was a fifth of the
# compile time of the template-heavy tests and most of their link time, and a
# failure still shows file and line; src/ keeps full -g.
function(coral_test_compile_options target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
endfunction()

# coral_test_pch(): the targets that own the tests' precompiled header.
# GCC accepts it in every suite (their extra definitions name nothing the
# header uses), except where a definition the standard headers read differs:
# SDL's flags define _REENTRANT, so the suites that link SDL reuse a header of
# their own. Other compilers may check definitions strictly: there each suite
# compiles its own.
function(coral_test_pch)
  coral_test_pch_owner(coral_test_pch)
  coral_test_pch_owner(coral_test_pch_sdl PkgConfig::SDL2)
endfunction()

function(coral_test_pch_owner name)
  set(anchor ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${anchor} CONTENT "// Compiles the tests' precompiled header; it defines nothing.\n")
  add_library(${name} OBJECT ${anchor})
  target_link_libraries(${name} PRIVATE coral_test_support GTest::gtest ${ARGN})
  coral_test_compile_options(${name})
  target_precompile_headers(${name} PRIVATE ${CORAL_TEST_PRECOMPILED_HEADERS})
endfunction()

# On a precompiled header GCC 12 no longer keeps its bounds and overflow
# warnings out of the standard library's inlined code: files that only join
# strings get false alarms inside std::string that the same headers included
# by the file itself do not raise. The tests do without those four warnings;
# the sanitizer builds check bounds at run time, and src/ keeps them all.
function(coral_use_test_pch target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_precompile_headers(${target} REUSE_FROM coral_test_pch)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread
                                             -Wno-restrict)
  else()
    target_precompile_headers(${target} PRIVATE ${CORAL_TEST_PRECOMPILED_HEADERS})
  endif()
endfunction()

# coral_use_test_sdl_pch(TARGET): a test program that links SDL switches to
# the header compiled with SDL's flags (elsewhere its own header has them).
function(coral_use_test_sdl_pch target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM coral_test_pch_sdl)
  endif()
endfunction()

# coral_test_suite(NAME LABEL DIR [UNITY] [DEPENDS lib...]): one GoogleTest program per folder,
# every test labelled with the area so that `ctest -L LABEL` runs one area. UNITY compiles the
# suite's files eight to a unit: each file alone paid a second or two of loading the precompiled
# header and compiled again the inline code of the fixtures and GoogleTest that its neighbours
# share (a third of the tests' compile time was left). The files of such a suite keep the names of
# their file-local helpers apart, and share a helper two of them need through the suite's support.
function(coral_test_suite name label dir)
  cmake_parse_arguments(ARG "UNITY" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()  # an area whose first tests are still to come
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} coral_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  coral_test_compile_options(${name})
  coral_use_test_pch(${name})
  if(ARG_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${label}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60)
endfunction()
