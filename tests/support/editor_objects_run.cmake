# A debug run through the editor's object modes (INPUT, on the level file
# LEVEL): the copied level holds the moved, turned and duplicated sheep, the
# joint between the sheep and the cow with the number typed in its panel,
# and the multi-select copies with their joint relinked to them. The
# pictures are the joint panel and the library's first page.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/save)
file(COPY_FILE ${DATA}/help_seen_save.json ${OUT}/save/trundlewick_981.json)
execute_process(
  COMMAND ${BIN} --headless --debug --screen gamescreen --levels ${LEVEL} --frames 700 --input ${INPUT}
    --save-dir ${OUT}/save --seed 1 --clipboard-out ${OUT}/level.xml
    --screenshot gamescreen+190:${OUT}/panel.png --screenshot gamescreen+280:${OUT}/library.png
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "editor run exited with ${rc}")
endif()
file(READ ${OUT}/level.xml xml)
foreach(want
    "<obj id=\"sheep\" type=\"obj_sheep\" x=\"230\" y=\"250\" rot=\"1\""
    "<obj id=\"\" type=\"obj_sheep\" x=\"250\" y=\"270\" rot=\"1\""
    "<obj id=\"cow\" type=\"obj_cow\" x=\"420\" y=\"240\""
    "objid0=\"sheep\" objid1=\"cow\" x=\"330\" y=\"120\" params=\"rev_enablelimit=false,rev_lowerangle=30,")
  string(FIND "${xml}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the copied level lacks ${want}")
  endif()
endforeach()
# The multi-select copy of the joint names the copies of the sheep and cow.
string(REGEX MATCH "<obj id=\"(uid_[0-9]+)\" type=\"obj_sheep\" x=\"262\" y=\"282\"" sheep "${xml}")
set(sheep ${CMAKE_MATCH_1})
string(REGEX MATCH "<obj id=\"(uid_[0-9]+)\" type=\"obj_cow\" x=\"452\" y=\"272\"" cow "${xml}")
set(cow ${CMAKE_MATCH_1})
if(NOT sheep OR NOT cow)
  message(FATAL_ERROR "the multi-select copies are missing")
endif()
string(FIND "${xml}" "objid0=\"${sheep}\" objid1=\"${cow}\" x=\"362\" y=\"152\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the copied joint does not name the copies")
endif()
foreach(shot panel library)
  if(NOT EXISTS ${OUT}/${shot}.png)
    message(FATAL_ERROR "no ${shot}.png")
  endif()
endforeach()
