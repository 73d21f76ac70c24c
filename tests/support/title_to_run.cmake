# Boots through the preparing screen to the title and plays it as a player
# would (help paged and closed, the sound off and on, Play), skips the rest
# of the story with Continue, closes the first help page of the run and
# fires the hero on the game screen. The saved progress shows the one launch and the
# start movie seen; pictures of each step are left in OUT for a look.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(
  COMMAND ${BIN} --headless --frames 600 --seed 1 --save-dir ${OUT}/save --save-on-exit --input ${INPUT}
    --screenshot preparingscreen+70:${OUT}/1_preparing.png --screenshot title+18:${OUT}/2_title.png
    --screenshot title+26:${OUT}/3_help.png --screenshot title+40:${OUT}/4_help_page3.png
    --screenshot title+53:${OUT}/5_muted.png --screenshot startmovie+60:${OUT}/6_story.png
    --screenshot gamescreen+12:${OUT}/7_help_page.png --screenshot gamescreen+90:${OUT}/8_flying.png
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  string(REGEX MATCH "trundlewick: [^\n]*" why "${err}")
  message(FATAL_ERROR "the run exited with ${rc}: ${why}")
endif()
foreach(shot 1_preparing 2_title 3_help 4_help_page3 5_muted 6_story 7_help_page 8_flying)
  if(NOT EXISTS ${OUT}/${shot}.png)
    message(FATAL_ERROR "no picture ${shot}")
  endif()
endforeach()
file(READ ${OUT}/save/trundlewick_981.json json)
# Statistic 9 is Total Launches.
string(JSON launches GET "${json}" stats values 9)
string(JSON movie GET "${json}" gamevars startMoviePlayed)
if(NOT launches EQUAL 1 OR NOT movie)
  message(FATAL_ERROR "saved: launches ${launches}, start movie played ${movie}")
endif()
