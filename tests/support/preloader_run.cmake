# From the program's start: the preloader passes by itself into the intro,
# the title and a whole run to the level-complete screen, and no web request
# is made on the way (the trace channel names every request).
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
configure_file(${CMAKE_CURRENT_LIST_DIR}/../data/help_seen_save.json ${OUT}/save/trundlewick_981.json COPYONLY)
execute_process(
  COMMAND ${BIN} --headless --frames 3600 --seed 1 --save-dir ${OUT}/save --trace
    --screen gamescreen --game-mode 0 --input ${INPUT} --until-screen levelcomplete
    --screenshot 1:${OUT}/intro.png --screenshot levelcomplete+0:${OUT}/levelcomplete.png
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  string(REGEX MATCH "trundlewick: [^\n]*" why "${err}")
  message(FATAL_ERROR "the run exited with ${rc}: ${why}")
endif()
if(err MATCHES "(^|\n)http: ")
  string(REGEX MATCH "http: [^\n]*" line "${err}")
  message(FATAL_ERROR "the run made a web request: ${line}")
endif()
if(err MATCHES "LicAds: no PreAdLoaderScreen")
  message(FATAL_ERROR "the preloader screen is missing")
endif()
