# Plays a time-trial run headless from the game screen: one click ten frames
# after it shows fires the hero, the run ends when the timer runs out after 60 seconds (3000 ticks),
# the progress is saved and the level-complete screen comes up. Pictures of
# the start and of each zone are left in OUT for a look.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(
  COMMAND ${BIN} --headless --frames 3600 --seed 1 --save-dir ${OUT}/save
    --screen gamescreen --game-mode 1 --input ${INPUT} --until-screen levelcomplete
    --screenshot gamescreen+0:${OUT}/1_start.png --screenshot gamescreen+160:${OUT}/2_meadow.png
    --screenshot gamescreen+560:${OUT}/3_golden_hills.png --screenshot gamescreen+1160:${OUT}/4_red_canyon.png
    --screenshot gamescreen+1960:${OUT}/5_snowy_peaks.png --screenshot gamescreen+2710:${OUT}/6_twilight_heights.png
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  string(REGEX MATCH "trundlewick: [^\n]*" why "${err}")
  message(FATAL_ERROR "the run exited with ${rc}: ${why}")
endif()
set(save ${OUT}/save/trundlewick_981.json)
if(NOT EXISTS ${save})
  message(FATAL_ERROR "the run saved nothing")
endif()
file(READ ${save} json)
# Statistics in their saved order: 2 Longest Time, 8 Total Cash Collected,
# 9 Total Launches.
string(JSON longest GET "${json}" stats values 2)
string(JSON collected GET "${json}" stats values 8)
string(JSON launches GET "${json}" stats values 9)
string(JSON zone GET "${json}" gamevars highestZoneReached)
# The run's 1000 and the rewards of the nine achievements it earns
# (100 + 113 + ... + 204).
if(NOT launches EQUAL 1 OR NOT collected EQUAL 2368 OR NOT longest EQUAL 2999 OR NOT zone EQUAL 4)
  message(FATAL_ERROR
    "saved: launches ${launches}, cash collected ${collected}, longest time ${longest}, highest zone ${zone}")
endif()
foreach(shot 1_start 2_meadow 3_golden_hills 4_red_canyon 5_snowy_peaks 6_twilight_heights)
  if(NOT EXISTS ${OUT}/${shot}.png)
    message(FATAL_ERROR "no picture ${shot}")
  endif()
endforeach()
# The achievements the run earned are saved; a second start of the binary
# keeps them and pays none of their 1368 again.
string(JSON first_done GET "${json}" achievements completes 0)
if(NOT first_done)
  message(FATAL_ERROR "the first achievement is not saved as complete")
endif()
execute_process(
  COMMAND ${BIN} --headless --frames 3600 --seed 1 --save-dir ${OUT}/save
    --screen gamescreen --game-mode 1 --input ${INPUT} --until-screen levelcomplete
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
file(READ ${save} json)
string(JSON collected GET "${json}" stats values 8)
string(JSON first_done GET "${json}" achievements completes 0)
if(NOT rc EQUAL 0 OR NOT first_done OR NOT collected LESS 3736)
  message(FATAL_ERROR "second run: exit ${rc}, first achievement ${first_done}, cash collected ${collected}")
endif()
