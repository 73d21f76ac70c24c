# One static library per source folder: every .cpp in the folder (with RECURSE,
# in its subfolders too) belongs to it, so adding a file needs no CMake edit.
function(tw_folder_library name folder)
  cmake_parse_arguments(PARSE_ARGV 2 _arg "RECURSE" "" "")
  set(_glob GLOB)
  if(_arg_RECURSE)
    set(_glob GLOB_RECURSE)
  endif()
  file(${_glob} _srcs CONFIGURE_DEPENDS "${folder}/*.cpp")
  if(NOT _srcs)
    message(FATAL_ERROR "library ${name}: no sources in ${folder}")
  endif()
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# One GoogleTest binary per test folder, registered with CTest.
function(tw_folder_tests name folder)
  file(GLOB _srcs CONFIGURE_DEPENDS "${folder}/*.cpp")
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE tw_all tw_testsupport GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "TW_SOURCE_DIR=${PROJECT_SOURCE_DIR};TW_TEST_OUTPUT=${PROJECT_BINARY_DIR}/test-output")
endfunction()
