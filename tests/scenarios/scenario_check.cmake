# Runs one level scenario with the real executable and checks what it left behind.
#
# cmake -DREDOUBT=... -DSCENARIO=file.json -DWORK=scratch/folder
#       "-DEXPECT=frag1|frag2"   fragments of the trace, which must appear in this order
#       "-DREJECT=frag1|frag2"   fragments that must appear nowhere in the trace
#       "-DPREFS=frag1|frag2"    fragments of the stored preferences file (data/prefs.json)
#       "-DCONSOLE=frag1|frag2"  fragments of the console output (the summary)
#       "-DFROZEN=a,b"           steps a and b ran at the same game time: the game was paused between them
#       -P scenario_check.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${REDOUBT}" run "${SCENARIO}" --trace "${WORK}/t.jsonl" --data "${WORK}/data"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "redoubt run ${SCENARIO} exited ${rc}\n${out}\n${err}")
endif()
file(READ "${WORK}/t.jsonl" trace)

# Ordered: each fragment is looked for after the end of the one before.
set(rest "${trace}")
string(REPLACE "|" ";" expected "${EXPECT}")
foreach(fragment IN LISTS expected)
  string(FIND "${rest}" "${fragment}" at)
  if(at EQUAL -1)
    string(FIND "${trace}" "${fragment}" anywhere)
    if(anywhere EQUAL -1)
      message(FATAL_ERROR "the trace of ${SCENARIO} lacks ${fragment}\n${out}")
    endif()
    message(FATAL_ERROR "the trace of ${SCENARIO} has ${fragment} only before the fragment expected ahead of it\n${out}")
  endif()
  string(LENGTH "${fragment}" length)
  math(EXPR from "${at} + ${length}")
  string(SUBSTRING "${rest}" ${from} -1 rest)
endforeach()

string(REPLACE "|" ";" rejected "${REJECT}")
foreach(fragment IN LISTS rejected)
  string(FIND "${trace}" "${fragment}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the trace of ${SCENARIO} holds ${fragment}, which it must not\n${out}")
  endif()
endforeach()

if(PREFS)
  if(NOT EXISTS "${WORK}/data/prefs.json")
    message(FATAL_ERROR "${SCENARIO} stored no preferences\n${out}")
  endif()
  file(READ "${WORK}/data/prefs.json" prefs)
  string(REPLACE "|" ";" stored "${PREFS}")
  foreach(fragment IN LISTS stored)
    string(FIND "${prefs}" "${fragment}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the preferences stored by ${SCENARIO} lack ${fragment}\n${prefs}")
    endif()
  endforeach()
endif()

string(REPLACE "|" ";" console "${CONSOLE}")
foreach(fragment IN LISTS console)
  string(FIND "${out}" "${fragment}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the console output of ${SCENARIO} lacks ${fragment}\n${out}")
  endif()
endforeach()

if(FROZEN)
  string(REPLACE "," ";" steps "${FROZEN}")
  set(times "")
  foreach(step IN LISTS steps)
    if(NOT trace MATCHES "\"t\":([0-9.e+-]+),\"rt\":[0-9.e+-]+,\"kind\":\"[a-z]+\",\"step\":${step},")
      message(FATAL_ERROR "the trace of ${SCENARIO} has no record of step ${step}\n${out}")
    endif()
    list(APPEND times "${CMAKE_MATCH_1}")
  endforeach()
  list(REMOVE_DUPLICATES times)
  list(LENGTH times distinct)
  if(NOT distinct EQUAL 1)
    message(FATAL_ERROR "game time went on between steps ${FROZEN} of ${SCENARIO} (${times}): the game was not paused\n${out}")
  endif()
endif()

file(REMOVE_RECURSE "${WORK}")
