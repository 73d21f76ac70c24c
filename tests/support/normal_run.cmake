# Plays a whole normal run headless from the game screen: a click fires the
# hero from the launcher, a second click once it flies starts the rocket dive
# (the power bar is full at the start), the hero bounces off the floor and
# off the floor animals, each hit paying, slows, slides to a stop, and the
# run ends on the level-complete screen with the best distance and the cash
# saved. Pictures of the launch, the dive, the flight among the animals, a
# hit with its stars, the slide and the stop are left in OUT for a look.
include(${CMAKE_CURRENT_LIST_DIR}/play_run.cmake)
play_run(0 3000
    --screenshot gamescreen+11:${OUT}/1_launch.png --screenshot gamescreen+75:${OUT}/2_dive.png
    --screenshot gamescreen+240:${OUT}/3_flight.png --screenshot gamescreen+265:${OUT}/4_hit.png
    --screenshot gamescreen+630:${OUT}/5_slide.png --screenshot gamescreen+690:${OUT}/6_stopped.png)
# Statistics in their saved order: 0 Furthest Distance, 4 Total Animals Hit,
# 8 Total Cash Collected, 9 Total Launches, 10 Total Distance, 15 Total
# Bounces, 16 Total Rockets Used. The run's cash holds the 1000 given on the
# first runs.
string(JSON furthest GET "${json}" stats values 0)
string(JSON hit GET "${json}" stats values 4)
string(JSON collected GET "${json}" stats values 8)
string(JSON launches GET "${json}" stats values 9)
string(JSON distance GET "${json}" stats values 10)
string(JSON bounces GET "${json}" stats values 15)
string(JSON rockets GET "${json}" stats values 16)
string(JSON best GET "${json}" gamevars bestDistance)
string(JSON cash GET "${json}" gamevars cash)
# In x units (metres x 100), not always whole.
string(REGEX REPLACE "\\..*" "" units "${best}")
math(EXPR metres "${units} / 100")
if(NOT launches EQUAL 1 OR NOT rockets EQUAL 1 OR NOT hit GREATER 2 OR NOT bounces GREATER hit)
  message(FATAL_ERROR "saved: launches ${launches}, rockets ${rockets}, creatures hit ${hit}, bounces ${bounces}")
endif()
if(NOT cash GREATER 1000 OR NOT collected EQUAL cash)
  message(FATAL_ERROR "saved: cash ${cash}, collected ${collected}")
endif()
if(NOT furthest GREATER 100 OR NOT furthest EQUAL distance OR NOT metres EQUAL furthest)
  message(FATAL_ERROR "saved: best distance ${best}, furthest ${furthest} m, run's distance ${distance} m")
endif()
foreach(shot 1_launch 2_dive 3_flight 4_hit 5_slide 6_stopped)
  if(NOT EXISTS ${OUT}/${shot}.png)
    message(FATAL_ERROR "no picture ${shot}")
  endif()
endforeach()
