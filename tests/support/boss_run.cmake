# A normal run from a save of two launches and the first launcher upgrade,
# clicking all the way: the hero meets floaters, baddies and biscuits (the
# third launch brings them), reaches the first boss at the meadow's end, is
# sucked in and freed by a timed click with speed enough to fly on into the
# next zone. Pictures of the floaters, the suck-in with its bar and the
# flight after it are left in OUT.
include(${CMAKE_CURRENT_LIST_DIR}/play_run.cmake)
play_run(0 6000
    --screenshot gamescreen+300:${OUT}/1_floaters.png --screenshot gamescreen+1290:${OUT}/2_suck_in.png
    --screenshot gamescreen+1350:${OUT}/3_freed.png)
# Statistics in their saved order: 0 Furthest Distance, 4 Total Animals Hit,
# 5 Total Special Animals Hit (the boss among them), 6 Total Biscuits Hit.
string(JSON furthest GET "${json}" stats values 0)
string(JSON hit GET "${json}" stats values 4)
string(JSON specials GET "${json}" stats values 5)
string(JSON biscuits GET "${json}" stats values 6)
string(JSON zone GET "${json}" gamevars highestZoneReached)
if(NOT hit GREATER 20 OR NOT biscuits GREATER 0 OR NOT specials EQUAL 1)
  message(FATAL_ERROR "saved: creatures hit ${hit}, biscuits ${biscuits}, specials ${specials}")
endif()
# The boss waits 10 m before the meadow's end (1500 m); a time-out would
# leave the hero there at a tenth of its speed.
if(NOT furthest GREATER 1600 OR NOT zone EQUAL 1)
  message(FATAL_ERROR "saved: furthest ${furthest} m, highest zone ${zone}: not freed by the click")
endif()
foreach(shot 1_floaters 2_suck_in 3_freed)
  if(NOT EXISTS ${OUT}/${shot}.png)
    message(FATAL_ERROR "no picture ${shot}")
  endif()
endforeach()
