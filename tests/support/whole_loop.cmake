# The game's whole loop played headless by one start of the binary: a normal
# run, its results with the new-record cue, Next to the shop, the tutorial's
# Next, a launcher bought, a spin of the prize wheel, Next once it has
# stopped, and a second run fired from the new launcher. A second start of
# the binary reads the save back: the shop shows the purchase and the prize,
# and saving again keeps them. Pictures of every step are left in OUT.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
configure_file(${CMAKE_CURRENT_LIST_DIR}/../data/help_seen_save.json ${OUT}/save/trundlewick_981.json COPYONLY)
set(shots 1_results 2_bought 3_spinning 4_spun 5_second_launch 6_second_flight)
execute_process(
  COMMAND ${BIN} --headless --frames 4500 --seed 1 --save-dir ${OUT}/save --screen gamescreen --game-mode 0
    --input ${INPUT}
    --screenshot levelcomplete+200:${OUT}/1_results.png --screenshot shop+50:${OUT}/2_bought.png
    --screenshot shop+120:${OUT}/3_spinning.png --screenshot shop+290:${OUT}/4_spun.png
    --screenshot shop+320:${OUT}/5_second_launch.png --screenshot shop+560:${OUT}/6_second_flight.png
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  string(REGEX MATCH "trundlewick: [^\n]*" why "${err}")
  message(FATAL_ERROR "the loop exited with ${rc}: ${why}")
endif()
foreach(shot ${shots})
  if(NOT EXISTS ${OUT}/${shot}.png)
    message(FATAL_ERROR "no picture ${shot}")
  endif()
endforeach()

# Upgrade levels in their saved order: 0 the launcher, 8-15 the creatures;
# statistic 9 is Total Launches.
function(read_progress prefix)
  file(READ ${OUT}/save/trundlewick_981.json json)
  string(JSON launcher GET "${json}" upgrades levels 0)
  set(creatures 0)
  foreach(i RANGE 8 15)
    string(JSON level GET "${json}" upgrades levels ${i})
    math(EXPR creatures "${creatures} + ${level}")
  endforeach()
  string(JSON launches GET "${json}" stats values 9)
  string(JSON best GET "${json}" gamevars bestDistance)
  set(${prefix}_launcher ${launcher} PARENT_SCOPE)
  set(${prefix}_creatures ${creatures} PARENT_SCOPE)
  set(${prefix}_launches ${launches} PARENT_SCOPE)
  set(${prefix}_best ${best} PARENT_SCOPE)
endfunction()
read_progress(loop)
if(NOT loop_launcher EQUAL 1 OR NOT loop_creatures EQUAL 1 OR NOT loop_launches EQUAL 2 OR NOT loop_best GREATER 0)
  message(FATAL_ERROR "saved: launcher level ${loop_launcher}, creature levels ${loop_creatures}, "
    "launches ${loop_launches}, best distance ${loop_best}")
endif()

execute_process(
  COMMAND ${BIN} --headless --frames 400 --seed 2 --save-dir ${OUT}/save --screen shop --save-on-exit
    --screenshot shop+30:${OUT}/7_shop_again.png
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${OUT}/7_shop_again.png)
  message(FATAL_ERROR "the second start exited with ${rc}: ${err}")
endif()
read_progress(again)
if(NOT again_launcher EQUAL 1 OR NOT again_creatures EQUAL 1 OR NOT again_launches EQUAL 2)
  message(FATAL_ERROR "read back: launcher level ${again_launcher}, creature levels ${again_creatures}, "
    "launches ${again_launches}")
endif()
