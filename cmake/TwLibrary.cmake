# One static library per source folder: every .cpp in the folder (not below it)
# belongs to it, so adding a file needs no CMake edit.
function(tw_folder_library name folder)
  file(GLOB _srcs CONFIGURE_DEPENDS "${folder}/*.cpp")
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
  # The discovered tests get each property as a single value (a list would be
  # cut at its semicolon), so the second variable goes in by the other
  # property.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "TW_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
               ENVIRONMENT_MODIFICATION "TW_TEST_OUTPUT=set:${TW_TEST_OUTPUT_DIR}")
endfunction()
