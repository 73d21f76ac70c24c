# A normal run with the creature of definition RIDE put right ahead of the
# hero a second after the launch, driven by the input script INPUT: the ride
# must end as OUTCOME says ("success" or "failure"), the run must end on the
# level-complete screen, and pictures of the ride (SHOTS, frames counted from
# the game screen, separated by commas) are left in OUT for a look.
include(${CMAKE_CURRENT_LIST_DIR}/play_run.cmake)
string(REPLACE "," ";" SHOTS "${SHOTS}")
set(args)
foreach(frame ${SHOTS})
  list(APPEND args --screenshot gamescreen+${frame}:${OUT}/${frame}.png)
endforeach()
play_run(0 6000 --trace --ride-ahead ${RIDE} ${args})
string(REGEX MATCHALL "[a-z]+ ride: [a-z]+" ends "${err}")
string(REGEX REPLACE "^obj_" "" kind "${RIDE}")
if(NOT ends STREQUAL "${kind} ride: ${OUTCOME}")
  message(FATAL_ERROR "the ride ended: '${ends}', not once in ${OUTCOME}")
endif()
foreach(frame ${SHOTS})
  if(NOT EXISTS ${OUT}/${frame}.png)
    message(FATAL_ERROR "no picture of frame ${frame}")
  endif()
endforeach()
