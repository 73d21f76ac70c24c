# Plays a time-trial run headless from the game screen: one click ten frames
# after it shows fires the hero, which bounces along collecting cash until it
# is too slow and stops, well before the 60 seconds of the timer (3000
# ticks); the progress is saved and the level-complete screen comes up.
# Pictures of the start and of the flight are left in OUT for a look.
include(${CMAKE_CURRENT_LIST_DIR}/play_run.cmake)
play_run(1 3600
    --screenshot gamescreen+0:${OUT}/1_start.png --screenshot gamescreen+160:${OUT}/2_meadow.png)
# Statistics in their saved order: 2 Longest Time, 4 Total Animals Hit,
# 8 Total Cash Collected, 9 Total Launches, 24 TimeTrial Best. The run's
# cash holds the 1000 given on the first runs.
string(JSON longest GET "${json}" stats values 2)
string(JSON hit GET "${json}" stats values 4)
string(JSON collected GET "${json}" stats values 8)
string(JSON launches GET "${json}" stats values 9)
string(JSON best GET "${json}" stats values 24)
string(JSON bestScore GET "${json}" gamevars timetrial_BestScore)
if(NOT launches EQUAL 1 OR NOT hit GREATER 0 OR NOT collected GREATER 1000 OR NOT longest LESS 2999
   OR NOT best EQUAL collected OR NOT bestScore EQUAL collected)
  message(FATAL_ERROR "saved: launches ${launches}, creatures hit ${hit}, cash collected ${collected}, "
    "longest time ${longest}, time-trial best ${best} and ${bestScore}")
endif()
foreach(shot 1_start 2_meadow)
  if(NOT EXISTS ${OUT}/${shot}.png)
    message(FATAL_ERROR "no picture ${shot}")
  endif()
endforeach()
# The achievements the run earned are saved, and a second start of the
# binary keeps every one of them complete.
string(JSON count LENGTH "${json}" achievements completes)
set(earned "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON done GET "${json}" achievements completes ${i})
  if(done)
    list(APPEND earned ${i})
  endif()
endforeach()
if(NOT earned)
  message(FATAL_ERROR "the run saved no achievement as complete")
endif()
execute_process(
  COMMAND ${BIN} --headless --frames 3600 --seed 1 --save-dir ${OUT}/save
    --screen gamescreen --game-mode 1 --input ${INPUT} --until-screen levelcomplete
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "second run: exit ${rc}")
endif()
file(READ ${save} json)
foreach(i ${earned})
  string(JSON done GET "${json}" achievements completes ${i})
  if(NOT done)
    message(FATAL_ERROR "second run: achievement ${i} is no longer complete")
  endif()
endforeach()
