# Runs the binary headless for ten frames and checks the screenshot it writes.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(
  COMMAND ${BIN} --headless --frames 10 --screenshot 10:${OUT}/out.png --save-dir ${OUT}/save --seed 1
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "headless run exited with ${rc}")
endif()
if(NOT EXISTS ${OUT}/out.png)
  message(FATAL_ERROR "no screenshot written")
endif()
file(READ ${OUT}/out.png head LIMIT 24 HEX)
# PNG signature, then the IHDR chunk: width and height as 32-bit big-endian.
string(SUBSTRING "${head}" 0 16 sig)
string(SUBSTRING "${head}" 32 16 size)
if(NOT sig STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "not a PNG: ${sig}")
endif()
if(NOT size STREQUAL "00000280000001e0")
  message(FATAL_ERROR "screenshot is not 640 x 480: ${size}")
endif()
