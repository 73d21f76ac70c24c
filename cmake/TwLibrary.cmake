# One library per source folder: every .cpp in the folder belongs to it, so
# adding a file needs no CMake edit. With RECURSE, the .cpp files of its
# subfolders too. A folder of headers alone makes a header-only library.
function(tw_folder_library name folder)
  cmake_parse_arguments(ARG "RECURSE" "" "" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${folder}/*.cpp")
  else()
    file(GLOB _srcs CONFIGURE_DEPENDS "${folder}/*.cpp")
  endif()
  if(_srcs)
    add_library(${name} STATIC ${_srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
  endif()
endfunction()

# A library's links to the layers below it (PUBLIC, or INTERFACE for a
# header-only one).
function(tw_link_below name)
  get_target_property(_type ${name} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# One GoogleTest binary per test folder, linked with the library it tests
# (and so only what lies below it), registered with CTest.
function(tw_folder_tests name folder library)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${folder}/*.cpp")
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE ${library} tw_testsupport GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "TW_SOURCE_DIR=${PROJECT_SOURCE_DIR};TW_TEST_OUTPUT=${PROJECT_BINARY_DIR}/test-output")
endfunction()
