# Without --headless and with no display to show a window on, the binary says
# so, in one line of its own, and fails instead of running unseen.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=XDG_RUNTIME_DIR
    ${BIN} --frames 2 --save-dir ${OUT}/save
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err TIMEOUT 120)
if(rc EQUAL 0 OR NOT err MATCHES "^trundlewick: cannot open a window[^\n]*try --headless\n?$")
  message(FATAL_ERROR "with no display: exit status ${rc}, stderr:\n${err}")
endif()
