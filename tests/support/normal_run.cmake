# Plays a whole normal run headless from the game screen: a click fires the
# hero from the launcher, a second click once it flies starts the rocket dive
# (the power bar is full at the start), the hero bounces off the floor and
# off the floor animals, each hit paying, slows, slides to a stop, and the
# run ends on the level-complete screen with the best distance and the cash
# saved. Pictures of the launch, the dive, the flight among the animals, a
# hit with its stars, the slide and the stop are left in OUT for a look; the
# trace shows the slide's and the stop's pictures taken while the hero slides
# on the floor and once it has stopped there.
include(${CMAKE_CURRENT_LIST_DIR}/play_run.cmake)
play_run(0 3000 --trace
    --screenshot gamescreen+11:${OUT}/1_launch.png --screenshot gamescreen+75:${OUT}/2_dive.png
    --screenshot gamescreen+240:${OUT}/3_flight.png --screenshot gamescreen+265:${OUT}/4_hit.png
    --screenshot gamescreen+1470:${OUT}/5_slide.png --screenshot gamescreen+1530:${OUT}/6_stopped.png)
# The ticks of the hero's slide, its stop and the two pictures.
foreach(pair "slide;hero: slides" "stop;hero: stopped" "slide_shot;5_slide.png" "stop_shot;6_stopped.png")
  list(GET pair 0 name)
  list(GET pair 1 what)
  if(NOT output MATCHES "${what} at tick ([0-9]+)")
    message(FATAL_ERROR "the trace has no '${what} at tick'")
  endif()
  set(${name} ${CMAKE_MATCH_1})
endforeach()
if(NOT output MATCHES "hero: stopped at tick [0-9]+, x ([0-9]+) y (-?[0-9]+)" OR NOT CMAKE_MATCH_2 EQUAL 0)
  message(FATAL_ERROR "the hero stopped off the floor: y ${CMAKE_MATCH_2}")
endif()
set(stop_x ${CMAKE_MATCH_1})
# Sliding from the tick after it began (the floor is taken then) until the stop.
if(NOT slide_shot GREATER slide OR NOT slide_shot LESS stop)
  message(FATAL_ERROR "the slide's picture at tick ${slide_shot}, the slide from ${slide} to ${stop}")
endif()
if(stop_shot LESS stop)
  message(FATAL_ERROR "the stop's picture at tick ${stop_shot}, before the stop at ${stop}")
endif()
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
# Where it stopped is the best distance saved.
if(NOT stop_x EQUAL units)
  message(FATAL_ERROR "the hero stopped at x ${stop_x}, the saved best distance is ${best}")
endif()
foreach(shot 1_launch 2_dive 3_flight 4_hit 5_slide 6_stopped)
  if(NOT EXISTS ${OUT}/${shot}.png)
    message(FATAL_ERROR "no picture ${shot}")
  endif()
endforeach()
