function(varneth_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(VARNETH_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A static library from every .cpp/.h below a folder (subfolders included).
function(varneth_library name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
  varneth_warnings(${name})
endfunction()

# How long one test case may run before CTest stops it and reports it failed, so a hung
# case fails on its own instead of holding the whole run until CI gives up.
set(VARNETH_TEST_TIMEOUT 120 CACHE STRING "Seconds one test case may run")

# A GoogleTest executable from every .cpp below a tests folder; each test case
# becomes one CTest test and runs headless. Arguments after the folder are libraries to
# link; TIMEOUT <seconds> replaces the limit (only the hang probe asks for that).
function(varneth_test name folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "TIMEOUT" "")
  set(timeout ${VARNETH_TEST_TIMEOUT})
  if(arg_TIMEOUT)
    set(timeout ${arg_TIMEOUT})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE varneth_test_support ${arg_UNPARSED_ARGUMENTS})
  varneth_warnings(${name})
  # The discovery script flattens PROPERTIES into one list, so a value holding a semicolon
  # (two environment entries, say) shifts every property after it: that is how TIMEOUT was
  # once lost. Keep one plain value per property. A value-parameterised case is named by
  # its index or by the suite's own name generator, never by the bytes of its parameter.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen
               TIMEOUT ${timeout})
endfunction()
