# A normal run of a player with every upgrade at its top (set through the
# save), clicking all the way: it passes the five bosses, each by a timed
# click, and the fifth finishes the game, so the end movie plays before the
# level-complete screen (a picture of it is asked for, which fails the run
# when the movie never shows).
include(${CMAKE_CURRENT_LIST_DIR}/play_run.cmake)
play_run(0 12000 --trace --screenshot endmovie+30:${OUT}/2_end_movie.png)
string(JSON furthest GET "${json}" stats values 0)
string(JSON zone GET "${json}" gamevars highestZoneReached)
# The fifth boss waits 10 m before the end of the fifth zone (17500 m).
if(furthest LESS 17490)
  message(FATAL_ERROR "saved: furthest ${furthest} m, highest zone ${zone}")
endif()
foreach(boss 1 2 3 4 5)
  if(NOT output MATCHES "boss ${boss}: beaten at tick ([0-9]+)")
    message(FATAL_ERROR "boss ${boss} was not beaten")
  endif()
endforeach()
if(NOT EXISTS ${OUT}/2_end_movie.png)
  message(FATAL_ERROR "no picture of the end movie")
endif()
