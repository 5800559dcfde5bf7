# GoogleTest: the system package on Linux; on a cross build the sources that
# Debian's googletest package ships, compiled for the target.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest QUIET)
endif()
if(NOT TARGET GTest::gtest_main)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  add_library(GTest::gtest ALIAS gtest)
  add_library(GTest::gtest_main ALIAS gtest_main)
endif()
include(GoogleTest)

# herdcaller_add_gtest(name sources... LIBS libs... [RESOURCE_LOCK lock])
# On Linux every test case runs as its own CTest test (a fresh process, so the
# process-wide state starts clean), named after its binary so `ctest -R mouse`
# picks a subsystem; a cross-built binary runs whole under Wine. Cases that
# share something only one may hold at a time (a fixed port) name it as their
# RESOURCE_LOCK, so `ctest -j` never runs two of them at once.
function(herdcaller_add_gtest name)
  cmake_parse_arguments(ARG "" "RESOURCE_LOCK" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} herdcaller_test_support GTest::gtest_main Threads::Threads)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${HERDCALLER_WINE_RUNNER} $<TARGET_FILE:${name}>)
  else()
    if(ARG_RESOURCE_LOCK)
      gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_TIMEOUT 30
        PROPERTIES RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
    else()
      gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_TIMEOUT 30)
    endif()
  endif()
endfunction()
