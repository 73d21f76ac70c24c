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
  # The discovered tests get each property as a single value (a list would be
  # cut at its semicolon), so the second variable goes in by the other
  # property.
  if(TW_TEST_SHARDS GREATER 0)
    # Whole binaries cut in shards: each process runs a share of the cases,
    # so what a binary sets up once serves many (the sanitizer tree).
    math(EXPR _last "${TW_TEST_SHARDS} - 1")
    foreach(i RANGE ${_last})
      add_test(NAME ${name}.shard${i} COMMAND ${name} --gtest_brief=1 WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      set_tests_properties(${name}.shard${i} PROPERTIES
        ENVIRONMENT "TW_SOURCE_DIR=${PROJECT_SOURCE_DIR};TW_TEST_OUTPUT=${TW_TEST_OUTPUT_DIR};GTEST_TOTAL_SHARDS=${TW_TEST_SHARDS};GTEST_SHARD_INDEX=${i}")
    endforeach()
    return()
  endif()
  # Each case in a process of its own.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "TW_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
               ENVIRONMENT_MODIFICATION "TW_TEST_OUTPUT=set:${TW_TEST_OUTPUT_DIR}")
endfunction()
