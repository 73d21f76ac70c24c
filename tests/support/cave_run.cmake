# A cave run (game mode 3) headless from the game screen: the hero flies the
# tunnel, rising while the button is held, collects pickups between the walls
# and crashes into one, which ends the run on the level-complete screen with
# the best count of pickups saved. Pictures of the tunnel are left in OUT.
include(${CMAKE_CURRENT_LIST_DIR}/play_run.cmake)
play_run(3 3000 --screenshot gamescreen+30:${OUT}/1_tunnel.png --screenshot gamescreen+48:${OUT}/2_rising.png)
string(JSON best GET "${json}" gamevars caveGameBestNumCollected)
if(NOT best GREATER 0)
  message(FATAL_ERROR "saved: best cave count ${best}")
endif()
foreach(shot 1_tunnel 2_rising)
  if(NOT EXISTS ${OUT}/${shot}.png)
    message(FATAL_ERROR "no picture ${shot}")
  endif()
endforeach()
