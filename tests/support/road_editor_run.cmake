# A debug run through the road and line modes (INPUT): a surface block split
# at the middle of the fitted road, the preview redrawn, a three-point line
# drawn; the level copy holds the four surface blocks and the line.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/save)
file(COPY_FILE ${DATA}/help_seen_save.json ${OUT}/save/trundlewick_981.json)
execute_process(
  COMMAND ${BIN} --headless --debug --screen gamescreen --frames 800 --input ${INPUT} --save-dir ${OUT}/save
    --seed 1 --clipboard-out ${OUT}/level.xml --screenshot gamescreen+130:${OUT}/road.png
    --screenshot gamescreen+200:${OUT}/lines.png
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "road editor run exited with ${rc}")
endif()
file(STRINGS ${OUT}/level.xml surfaces REGEX "<block btype=\"surface\"")
list(LENGTH surfaces count)
if(NOT count EQUAL 4)
  message(FATAL_ERROR "the copied level has ${count} surface blocks, not 4")
endif()
file(STRINGS ${OUT}/level.xml split REGEX "btype=\"surface\" id=\"-1\" z=\"1203\" dist=\"1203\"")
if(NOT split)
  message(FATAL_ERROR "no surface block starts at the split, 1203")
endif()
file(STRINGS ${OUT}/level.xml line REGEX "<points a=\"200,200, 300,200, 300,300\" />")
if(NOT line)
  message(FATAL_ERROR "the drawn line is not in the copy")
endif()
