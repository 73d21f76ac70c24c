# A headless run from the game screen in game mode MODE, at most FRAMES
# frames, driven by the input script INPUT and ending on the level-complete
# screen, with every help page already seen (so none holds the run for its
# close button), from the save SAVE when it is given; the remaining
# arguments go to the binary (screenshots into OUT). Sets `save` to the save
# file, `json` to what it holds and `output` to what the run wrote to stderr.
function(play_run mode frames)
  file(REMOVE_RECURSE ${OUT})
  file(MAKE_DIRECTORY ${OUT})
  set(start ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../data/help_seen_save.json)
  if(DEFINED SAVE)
    set(start ${SAVE})
  endif()
  configure_file(${start} ${OUT}/save/trundlewick_981.json COPYONLY)
  execute_process(
    COMMAND ${BIN} --headless --frames ${frames} --seed 1 --save-dir ${OUT}/save
      --screen gamescreen --game-mode ${mode} --input ${INPUT} --until-screen levelcomplete ${ARGN}
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(REGEX MATCH "trundlewick: [^\n]*" why "${err}")
    message(FATAL_ERROR "the run exited with ${rc}: ${why}")
  endif()
  set(file ${OUT}/save/trundlewick_981.json)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "the run saved nothing")
  endif()
  file(READ ${file} text)
  set(save ${file} PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
  set(json "${text}" PARENT_SCOPE)
  set(output "${err}" PARENT_SCOPE)
endfunction()
