# A short fixed run of one fuzz target: its seed corpus first, then RUNS
# inputs in all with a fixed seed. New inputs and any crash land in OUT.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/new)
set(args -runs=${RUNS} -seed=1 -timeout=10 -rss_limit_mb=2048 -artifact_prefix=${OUT}/)
if(MAXLEN)
  list(APPEND args -max_len=${MAXLEN})
endif()
if(DICT)
  list(APPEND args -dict=${DICT})
endif()
execute_process(COMMAND ${BIN} ${args} ${OUT}/new ${CORPUS}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message("${out}")
  message(FATAL_ERROR "${BIN} failed (${rc}); the input that did it is in ${OUT}")
endif()
string(REGEX MATCH "Done [0-9]+ runs in [0-9]+ second\\(s\\)" done "${out}")
message("${done}")
