# The same run twice gives byte-identical traces: `redoubt run` in two fresh temporary data folders,
# and `redoubt play` with the same seed on two fresh data folders of different paths.
# cmake -DREDOUBT=path/to/redoubt -DSCENARIO=level.json -DWORK=scratch/folder -P identical_traces.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(compare first second what)
  file(READ "${first}" a)
  file(READ "${second}" b)
  if(a STREQUAL "")
    message(FATAL_ERROR "${what}: the trace ${first} is empty")
  endif()
  if(NOT a STREQUAL b)
    execute_process(COMMAND diff "${first}" "${second}" OUTPUT_VARIABLE difference)
    string(SUBSTRING "${difference}" 0 3000 difference)
    message(FATAL_ERROR "${what}: the traces differ:\n${difference}")
  endif()
endfunction()

foreach(n 1 2)
  execute_process(COMMAND "${REDOUBT}" run "${SCENARIO}" --trace "${WORK}/run${n}.jsonl"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "redoubt run ${SCENARIO} exited ${rc}\n${out}\n${err}")
  endif()
endforeach()
compare("${WORK}/run1.jsonl" "${WORK}/run2.jsonl" "redoubt run")

foreach(n 1 2)
  execute_process(COMMAND "${REDOUBT}" play --strict --seconds 30 --seed 7 --trace "${WORK}/play${n}.jsonl"
                          --data "${WORK}/data-of-run-${n}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "redoubt play exited ${rc}\n${out}\n${err}")
  endif()
endforeach()
compare("${WORK}/play1.jsonl" "${WORK}/play2.jsonl" "redoubt play")
file(REMOVE_RECURSE "${WORK}")
