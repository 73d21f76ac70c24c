# Contact sheets of what a player sees, kept in the test output (SHEETS):
# a run of the whole loop (the flight through its zones, the results, the
# shop and its wheel, the second run) and every screen a player can reach,
# each taken once its screen has settled. The sheet maker (TOOL) checks every
# picture shows something of its own: a screen that failed to come up, a
# blank or a repeated picture fails the test. PART is "run" or "screens":
# the sheet this test makes.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT} ${SHEETS})
configure_file(${CMAKE_CURRENT_LIST_DIR}/../data/help_seen_save.json ${OUT}/seen/trundlewick_981.json COPYONLY)
if(NOT PART STREQUAL "run" AND NOT PART STREQUAL "screens")
  message(FATAL_ERROR "PART is run or screens, not '${PART}'")
endif()

if(PART STREQUAL "run")
set(run_shots)
set(run_args)
foreach(at gamescreen+5 gamescreen+60 gamescreen+150 gamescreen+300 gamescreen+450 gamescreen+650
    levelcomplete+60 levelcomplete+200 shop+50 shop+120 shop+290 shop+560)
  string(REPLACE "+" "_" file ${at})
  list(APPEND run_shots ${OUT}/run_${file}.png)
  list(APPEND run_args --screenshot ${at}:${OUT}/run_${file}.png)
endforeach()
execute_process(
  COMMAND ${BIN} --headless --frames 4500 --seed 1 --save-dir ${OUT}/seen --screen gamescreen --game-mode 0
    --input ${INPUT} ${run_args}
  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run exited with ${rc}: ${err}")
endif()
execute_process(COMMAND ${TOOL} ${SHEETS}/contact_sheet_run.png 4 ${run_shots} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run's contact sheet:\n${err}")
endif()
return()
endif()

# Every screen, from a fresh save but for the game screen, shown in play;
# the runs go side by side (execute_process starts its commands together).
set(screens title preparingscreen startmovie gamescreen levelcomplete shop bonusmodes achievements credits
  areyousure_cleardata endmovie)
set(screen_shots)
set(commands)
foreach(screen ${screens})
  set(save ${OUT}/fresh_${screen})
  if(screen STREQUAL "gamescreen")
    set(save ${OUT}/seen)
  endif()
  set(wait 40)
  if(screen STREQUAL "startmovie" OR screen STREQUAL "endmovie")
    set(wait 120)
  endif()
  list(APPEND commands COMMAND ${BIN} --headless --frames 520 --seed 1 --save-dir ${save} --screen ${screen}
    --screenshot ${screen}+${wait}:${OUT}/screen_${screen}.png)
  list(APPEND screen_shots ${OUT}/screen_${screen}.png)
endforeach()
execute_process(${commands} RESULTS_VARIABLE results ERROR_VARIABLE err OUTPUT_QUIET)
foreach(screen rc IN ZIP_LISTS screens results)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${OUT}/screen_${screen}.png)
    message(FATAL_ERROR "screen ${screen}: exit status ${rc}: ${err}")
  endif()
endforeach()
execute_process(COMMAND ${TOOL} ${SHEETS}/contact_sheet_screens.png 4 ${screen_shots}
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the screens' contact sheet:\n${err}")
endif()
