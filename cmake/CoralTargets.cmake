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

# coral_test_suite(NAME LABEL DIR [DEPENDS lib...]): one GoogleTest program per folder,
# every test labelled with the area so that `ctest -L LABEL` runs one area.
function(coral_test_suite name label dir)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()  # an area whose first tests are still to come
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} coral_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${label}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60)
endfunction()
