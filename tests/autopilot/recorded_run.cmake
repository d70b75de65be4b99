# Recording a run does not change it: a whole Snow level played by the autopilot from the same data
# and seed, once headless and once with --record, gives the same trace to the byte, and the
# recorded run wrote its pictures.
# cmake -DREDOUBT=exe -DWORK=dir -DSEED=n -P recorded_run.cmake
file(REMOVE_RECURSE ${WORK})

include(${CMAKE_CURRENT_LIST_DIR}/stand_at_snow_1.cmake)

foreach(run plain recorded)
  file(MAKE_DIRECTORY ${WORK}/${run})
  stand_at_snow_1(${WORK}/${run})
  set(record "")
  if(run STREQUAL "recorded")
    set(record --record ${WORK}/frames)
  endif()
  execute_process(
    COMMAND ${REDOUBT} play --strict --levels 1 --seconds 3000 --seed ${SEED} --data ${WORK}/${run}
            --trace ${WORK}/${run}.jsonl ${record}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${run} run exited with ${rc}:\n${out}${err}")
  endif()
  string(FIND "${out}" "match  level Snow_1: " at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the ${run} run did not complete Snow_1:\n${out}${err}")
  endif()
  set(${run}_out "${out}")
endforeach()

string(REGEX MATCH "frames recorded: ([0-9]+)" line "${recorded_out}")
file(GLOB pictures ${WORK}/frames/frame_*.png)
list(LENGTH pictures count)
if(NOT line OR CMAKE_MATCH_1 LESS 100 OR NOT count EQUAL CMAKE_MATCH_1)
  message(FATAL_ERROR "the recorded run reports '${line}' and left ${count} pictures:\n${recorded_out}")
endif()

file(READ ${WORK}/plain.jsonl plain)
file(READ ${WORK}/recorded.jsonl recorded)
string(LENGTH "${plain}" size)
if(size LESS 1000)
  message(FATAL_ERROR "the trace is too short to show anything (${size} bytes)")
endif()
if(NOT plain STREQUAL recorded)
  execute_process(COMMAND diff ${WORK}/plain.jsonl ${WORK}/recorded.jsonl OUTPUT_VARIABLE difference)
  string(SUBSTRING "${difference}" 0 3000 difference)
  message(FATAL_ERROR "recording changed the run: ${WORK}/plain.jsonl and recorded.jsonl differ:\n${difference}")
endif()
file(REMOVE_RECURSE ${WORK})
