# A normal run headless in which the testing aid puts the ride of definition
# RIDE in the hero's way once it flies; the script INPUT plays the ride and
# it must end as OUTCOME says ("succeeded" or "failed"). Pictures of the
# ride at the game-screen frames SHOTS (written with commas) are left in OUT
# for a look.
include(${CMAKE_CURRENT_LIST_DIR}/play_run.cmake)
string(REPLACE "," ";" SHOTS "${SHOTS}")
set(shots)
foreach(frame ${SHOTS})
  list(APPEND shots --screenshot gamescreen+${frame}:${OUT}/ride_${frame}.png)
endforeach()
play_run(0 3000 --ride-ahead ${RIDE} --trace ${shots})
if(NOT output MATCHES "placed ${RIDE} at tick")
  message(FATAL_ERROR "the ride was never placed")
endif()
if(NOT output MATCHES "${RIDE} state 1 at tick")
  message(FATAL_ERROR "the hero never rode ${RIDE}")
endif()
string(REGEX MATCHALL "${RIDE} ride [a-z]+" ends "${output}")
if(NOT ends STREQUAL "${RIDE} ride ${OUTCOME}")
  message(FATAL_ERROR "the ride's ends: '${ends}', wanted one that ${OUTCOME}")
endif()
foreach(frame ${SHOTS})
  if(NOT EXISTS ${OUT}/ride_${frame}.png)
    message(FATAL_ERROR "no picture of frame ${frame}")
  endif()
endforeach()
