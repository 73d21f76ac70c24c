# A normal run of a player with every upgrade at its top (set through the
# save), clicking all the way: it passes the five bosses, each by a timed
# click, and the fifth finishes the game, so the end movie plays before the
# level-complete screen (a picture of it is asked for, which fails the run
# when the movie never shows).
include(${CMAKE_CURRENT_LIST_DIR}/play_run.cmake)
play_run(0 12000
    --screenshot gamescreen+4810:${OUT}/1_fifth_boss.png --screenshot endmovie+30:${OUT}/2_end_movie.png)
string(JSON furthest GET "${json}" stats values 0)
string(JSON specials GET "${json}" stats values 5)
string(JSON zone GET "${json}" gamevars highestZoneReached)
# The fifth boss waits 10 m before the end of the fifth zone (17500 m).
if(NOT specials EQUAL 5 OR furthest LESS 17490)
  message(FATAL_ERROR "saved: specials ${specials}, furthest ${furthest} m, highest zone ${zone}")
endif()
foreach(shot 1_fifth_boss 2_end_movie)
  if(NOT EXISTS ${OUT}/${shot}.png)
    message(FATAL_ERROR "no picture ${shot}")
  endif()
endforeach()
