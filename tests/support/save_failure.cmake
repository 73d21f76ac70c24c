# --save-on-exit where the save cannot be written: the reason on stderr and a
# non-zero exit. What stands in the save file's place without being one (a
# directory, a FIFO) is kept aside instead, and the save goes through.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

function(run dir)
  execute_process(COMMAND ${BIN} --headless --frames 600 --until-screen title --save-dir ${dir} --save-on-exit
    TIMEOUT 60 RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  set(rc "${rc}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# The save directory is a file, or lies below one: refused at the start, or
# failing at the save, with its reason either way.
file(WRITE ${OUT}/plain "not a directory")
foreach(dir ${OUT}/plain ${OUT}/plain/sub)
  run(${dir})
  if(rc STREQUAL "0" OR NOT rc MATCHES "^[0-9]+$")
    message(FATAL_ERROR "the save into ${dir} failed, yet the run ended with '${rc}'")
  endif()
  if(NOT err MATCHES "progress not saved|--save-dir")
    message(FATAL_ERROR "the save into ${dir} failed without a word: ${err}")
  endif()
endforeach()
file(READ ${OUT}/plain text)
if(NOT text STREQUAL "not a directory")
  message(FATAL_ERROR "the file in the save directory's place was changed")
endif()

# A directory where the save file should be.
set(save ${OUT}/dir/trundlewick_981.json)
file(WRITE ${save}/inside "kept")
run(${OUT}/dir)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "the run ended with '${rc}': ${err}")
endif()
if(NOT EXISTS ${save}.unreadable-1/inside OR IS_DIRECTORY ${save} OR NOT EXISTS ${save})
  message(FATAL_ERROR "the directory in the save file's place was not kept aside")
endif()

# A FIFO there would hang the start-up until something wrote to it.
find_program(MKFIFO mkfifo)
if(MKFIFO)
  set(save ${OUT}/fifo/trundlewick_981.json)
  file(MAKE_DIRECTORY ${OUT}/fifo)
  execute_process(COMMAND ${MKFIFO} ${save} RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "mkfifo failed")
  endif()
  run(${OUT}/fifo)
  if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "with a FIFO for the save the run ended with '${rc}': ${err}")
  endif()
  if(IS_DIRECTORY ${save} OR NOT EXISTS ${save}.unreadable-1)
    message(FATAL_ERROR "the FIFO in the save file's place was not kept aside")
  endif()
endif()
