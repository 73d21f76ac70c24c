# A window with no sound device behind it (SDL's memory-only video driver,
# ALSA asked for a card that is not there) plays silently and prints
# nothing: neither ALSA's nor SDL's own lines reach the player.
file(REMOVE_RECURSE ${OUT})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DISPLAY=:0 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa ALSA_CARD=no_such_card
    --unset=XDG_RUNTIME_DIR
    ${BIN} --frames 600 --until-screen title --save-dir ${OUT}/save
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "" OR NOT err STREQUAL "")
  message(FATAL_ERROR "with no sound device: exit status ${rc}, printed:\n${out}${err}")
endif()
