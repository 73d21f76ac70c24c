# One static library per source folder. Every .cpp in the folder belongs to
# it, so adding a file needs no CMake edit. A folder with subfolders (or one
# named with RECURSE) takes every .cpp below it too; the others keep to their
# own files.
#   tw_folder_library(name folder [RECURSE])
function(tw_folder_library name folder)
  cmake_parse_arguments(PARSE_ARGV 2 _arg "RECURSE" "" "")
  if(_arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "library ${name}: unknown arguments ${_arg_UNPARSED_ARGUMENTS}")
  endif()
  set(_recurse ${_arg_RECURSE})
  if(NOT _recurse)
    # Listed with CONFIGURE_DEPENDS so that a folder's first subfolder
    # re-runs the configuration.
    file(GLOB _entries CONFIGURE_DEPENDS LIST_DIRECTORIES true "${folder}/*")
    foreach(_entry ${_entries})
      if(IS_DIRECTORY "${_entry}")
        set(_recurse TRUE)
      endif()
    endforeach()
  endif()
  if(_recurse)
    file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${folder}/*.cpp")
  else()
    file(GLOB _srcs CONFIGURE_DEPENDS "${folder}/*.cpp")
  endif()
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
