# A debug run through the editor (INPUT): opened, a mode chosen, closed into
# a new run with the level copied (its fourteen road blocks); the pictures
# are the 1200 x 480 stage. The copy read back as the levels copies the same.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/save)
file(COPY_FILE ${DATA}/help_seen_save.json ${OUT}/save/trundlewick_981.json)
execute_process(
  COMMAND ${BIN} --headless --debug --screen gamescreen --frames 600 --input ${INPUT} --save-dir ${OUT}/save
    --seed 1 --clipboard-out ${OUT}/level.xml --screenshot gamescreen+100:${OUT}/editor.png
    --screenshot gamescreen+230:${OUT}/run.png
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "editor run exited with ${rc}")
endif()
foreach(shot editor run)
  file(READ ${OUT}/${shot}.png head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 32 16 size)
  if(NOT size STREQUAL "000004b0000001e0")
    message(FATAL_ERROR "${shot}.png is not 1200 x 480: ${size}")
  endif()
endforeach()
if(NOT EXISTS ${OUT}/level.xml OR EXISTS ${OUT}/level.xml.part)
  message(FATAL_ERROR "the clipboard was not written whole to level.xml")
endif()
file(STRINGS ${OUT}/level.xml blocks REGEX "<block ")
list(LENGTH blocks count)
if(NOT count EQUAL 14)
  message(FATAL_ERROR "the copied level has ${count} road blocks, not 14")
endif()

# The copy read back as the levels and copied again is the same text.
execute_process(
  COMMAND ${BIN} --headless --debug --screen gamescreen --frames 600 --input ${INPUT} --save-dir ${OUT}/save
    --seed 1 --levels ${OUT}/level.xml --clipboard-out ${OUT}/again.xml
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run on the copied level exited with ${rc}")
endif()
file(READ ${OUT}/level.xml first)
file(READ ${OUT}/again.xml second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the level copied from its own copy differs")
endif()
