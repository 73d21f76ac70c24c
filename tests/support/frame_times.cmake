# Runs the binary headless into the game screen and checks the frame times it
# writes: one line a frame, numbered from 1, with its milliseconds and the
# screen it showed, the game screen among them.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(
  COMMAND ${BIN} --headless --frames 400 --save-dir ${OUT}/save --seed 1 --screen gamescreen
    --frame-times ${OUT}/times.txt
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "headless run exited with ${rc}")
endif()
file(STRINGS ${OUT}/times.txt lines)
list(LENGTH lines n)
if(NOT n EQUAL 400)
  message(FATAL_ERROR "${n} lines of frame times for 400 frames")
endif()
list(GET lines 0 first)
list(GET lines 399 last)
if(NOT first MATCHES "^1 [0-9.e+-]+ [-a-z_]+$" OR NOT last MATCHES "^400 [0-9.e+-]+ gamescreen$")
  message(FATAL_ERROR "frame time lines: '${first}' ... '${last}'")
endif()
