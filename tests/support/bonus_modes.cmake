# From a save that completed every achievement, each bonus mode is started
# headless from the bonus modes screen: its button is clicked, a click on
# the game screen fires the hero. Time trial, creature crash and unlimited
# (with the dream mode ticked first) play until the results; the cave game
# is followed for a few seconds. Pictures of the screen and of each run are
# left in OUT for a look.
file(REMOVE_RECURSE ${OUT})
# mode, its button's middle, and whether the dream mode is ticked first
foreach(run "time_trial;190;146;0" "creature_crash;190;214;0" "cave;190;282;0" "unlimited;190;350;1")
  list(GET run 0 name)
  list(GET run 1 x)
  list(GET run 2 y)
  list(GET run 3 dream)
  set(dir ${OUT}/${name})
  file(MAKE_DIRECTORY ${dir})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/../data/all_achievements_save.json ${dir}/save/trundlewick_981.json
    COPYONLY)
  set(script "at bonusmodes\n")
  if(dream)
    string(APPEND script "10 mousemove 190 404\n11 mousedown 190 404\n12 mouseup 190 404\n")
  endif()
  string(APPEND script "20 mousemove ${x} ${y}\n30 mousedown ${x} ${y}\n31 mouseup ${x} ${y}\n")
  string(APPEND script "at gamescreen\n10 mousemove 320 240\n10 mousedown 320 240\n13 mouseup 320 240\n"
  "70 mousedown 320 240\n73 mouseup 320 240\n")
  file(WRITE ${dir}/input.txt "${script}")
  set(args --headless --seed 1 --save-dir ${dir}/save --screen bonusmodes --input ${dir}/input.txt
    --screenshot bonusmodes+25:${dir}/1_screen.png --screenshot gamescreen+150:${dir}/2_run.png)
  if(name STREQUAL "cave")
    list(APPEND args --frames 1200)
  else()
    list(APPEND args --frames 6000 --until-screen levelcomplete --screenshot levelcomplete+0:${dir}/3_results.png)
  endif()
  execute_process(COMMAND ${BIN} ${args} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(REGEX MATCH "trundlewick: [^\n]*" why "${err}")
    message(FATAL_ERROR "${name}: the run exited with ${rc}: ${why}")
  endif()
  foreach(shot 1_screen 2_run)
    if(NOT EXISTS ${dir}/${shot}.png)
      message(FATAL_ERROR "${name}: no picture ${shot}")
    endif()
  endforeach()
  if(NOT name STREQUAL "cave")
    file(READ ${dir}/save/trundlewick_981.json json)
    # Statistics in their saved order: 0 Furthest Distance, 23 Creature Crash
    # Best, 24 TimeTrial Best.
    string(JSON furthest GET "${json}" stats values 0)
    string(JSON crash GET "${json}" stats values 23)
    string(JSON trial GET "${json}" stats values 24)
    if(NOT furthest GREATER 0 OR (name STREQUAL "time_trial" AND NOT trial GREATER 0)
       OR (name STREQUAL "creature_crash" AND NOT crash GREATER 0))
      message(FATAL_ERROR "${name}: saved furthest ${furthest}, creature crash ${crash}, time trial ${trial}")
    endif()
    if(json MATCHES "dream")
      message(FATAL_ERROR "${name}: the dream mode was saved")
    endif()
  endif()
endforeach()
