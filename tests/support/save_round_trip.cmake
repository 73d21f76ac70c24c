# Runs the binary three times on one save directory: the first run writes a
# fresh save; progress put into it then survives the next run (which drops a
# stale section, holds values out of range and keeps the edited file beside
# its save); the run after that reads and writes the same.
file(REMOVE_RECURSE ${OUT})
set(save ${OUT}/trundlewick_981.json)

function(run)
  execute_process(COMMAND ${BIN} --headless --frames 600 --until-screen title --save-dir ${OUT} --save-on-exit
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "run exited with ${rc}: ${err}")
  endif()
endfunction()

# Seven sections, in their order (the save is written with an indent of two,
# so a top-level key starts a line with two blanks).
function(expect_sections json)
  string(JSON n LENGTH "${json}")
  if(NOT n EQUAL 7)
    message(FATAL_ERROR "${n} sections, not 7")
  endif()
  set(last -1)
  foreach(key levels gamevars achievements stats cardata helppopups upgrades)
    string(FIND "${json}" "\n  \"${key}\":" at)
    if(at LESS_EQUAL last)
      message(FATAL_ERROR "section ${key} missing or out of order")
    endif()
    set(last ${at})
  endforeach()
endfunction()

run()
if(NOT EXISTS ${save})
  message(FATAL_ERROR "the first run wrote no save")
endif()
file(READ ${save} first)
expect_sections("${first}")

# Progress, and a section of an older layout.
string(JSON edited SET "${first}" gamevars cash 4321)
string(JSON edited SET "${edited}" gamevars playerName "\"ANNA\"")
string(JSON edited SET "${edited}" helppopups viewedList "[1, 10]")
string(JSON edited SET "${edited}" upgrades levels 3 5)
string(JSON edited SET "${edited}" gamevars bestDistance 123456.5)
# Out of range: held to the last play zone and the top upgrade level.
string(JSON edited SET "${edited}" gamevars highestZoneReached 99)
string(JSON edited SET "${edited}" upgrades levels 6 12)
string(JSON edited SET "${edited}" oldsection "{}")
file(WRITE ${save} "${edited}")

run()
# The values the game could not take as written: the file is kept as it was.
file(READ ${save}.bad-values-1 kept)
if(NOT kept STREQUAL edited)
  message(FATAL_ERROR "the edited save was not kept as it was")
endif()
file(READ ${save} second)
expect_sections("${second}")
string(JSON cash GET "${second}" gamevars cash)
string(JSON name GET "${second}" gamevars playerName)
string(JSON pages GET "${second}" helppopups viewedList)
string(JSON level GET "${second}" upgrades levels 3)
string(JSON best GET "${second}" gamevars bestDistance)
string(JSON zone GET "${second}" gamevars highestZoneReached)
string(JSON top GET "${second}" upgrades levels 6)
string(REGEX REPLACE "[ \n]" "" pages "${pages}")
if(NOT cash EQUAL 4321 OR NOT name STREQUAL "ANNA" OR NOT pages STREQUAL "[1,10]" OR NOT level EQUAL 5
   OR NOT best STREQUAL "123456.5")
  message(FATAL_ERROR "progress lost: cash ${cash}, name ${name}, pages ${pages}, level ${level}, best ${best}")
endif()
if(NOT zone EQUAL 4 OR NOT top EQUAL 7)
  message(FATAL_ERROR "out-of-range progress kept: zone ${zone}, upgrade level ${top}")
endif()

string(JSON old ERROR_VARIABLE gone GET "${second}" oldsection)
if(NOT gone)
  message(FATAL_ERROR "a stale section survived the save")
endif()

run()
file(READ ${save} third)
if(NOT third STREQUAL second)
  message(FATAL_ERROR "a run that changed nothing wrote a different save")
endif()
if(EXISTS ${save}.bad-values-2)
  message(FATAL_ERROR "a save the game wrote itself was kept again")
endif()
