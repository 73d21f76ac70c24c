# A good headless start prints nothing; --trace sends the trace channel to
# stderr; a warning for the player (an unreadable save, kept aside) is printed
# without it.
file(REMOVE_RECURSE ${OUT})

execute_process(COMMAND ${BIN} --headless --frames 600 --until-screen title --save-dir ${OUT}/save
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "" OR NOT err STREQUAL "")
  message(FATAL_ERROR "a good start exited with ${rc} and printed:\n${out}${err}")
endif()

execute_process(COMMAND ${BIN} --headless --frames 600 --until-screen title --save-dir ${OUT}/save --trace
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err MATCHES "(^|\n)VAR gravity ")
  message(FATAL_ERROR "--trace exited with ${rc} and printed no trace lines:\n${err}")
endif()

file(WRITE ${OUT}/broken/trundlewick_981.json "{ cut short")
execute_process(COMMAND ${BIN} --headless --frames 600 --until-screen title --save-dir ${OUT}/broken --save-on-exit
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err MATCHES "cannot be read" OR NOT err MATCHES "was kept as" OR err MATCHES "VAR ")
  message(FATAL_ERROR "an unreadable save (status ${rc}) printed:\n${err}")
endif()
