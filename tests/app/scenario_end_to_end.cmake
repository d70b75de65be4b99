# Runs one shipped scenario with the real executable and checks that it succeeds and that its trace
# holds every expected fragment.
# cmake -DREDOUBT=... -DSCENARIO=file.json -DWORK=scratch/folder "-DEXPECT=frag1|frag2" -P scenario_end_to_end.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${REDOUBT}" run "${SCENARIO}" --trace "${WORK}/t.jsonl" --data "${WORK}/data"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "redoubt run ${SCENARIO} exited ${rc}\n${out}\n${err}")
endif()
file(READ "${WORK}/t.jsonl" trace)
string(REPLACE "|" ";" expected "${EXPECT}")
foreach(fragment IN LISTS expected)
  string(FIND "${trace}" "${fragment}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the trace of ${SCENARIO} lacks ${fragment}\n${out}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
