# Runs `redoubt play --seconds 10 --trace FILE --data DIR` with a fresh data folder and checks that
# it exits 0 and that the trace and the console show the splash and, on fresh data (tutorial mode), the
# first level scene.
# cmake -DREDOUBT=path/to/redoubt -DWORK=scratch/folder -P play_end_to_end.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND "${REDOUBT}" play --strict --seconds 10 --trace "${WORK}/t.jsonl" --data "${WORK}/data"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "redoubt play exited ${rc}\n${out}\n${err}")
endif()

file(READ "${WORK}/t.jsonl" trace)
foreach(scene "Splash" "Desert_1")
  string(FIND "${trace}" "\"kind\":\"scene\",\"name\":\"${scene}\",\"mode\":\"single\",\"event\":\"load\"" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the trace has no load of ${scene}:\n${trace}")
  endif()
  string(FIND "${out}" "scene  ${scene} (single)" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the console shows no load of ${scene}:\n${out}")
  endif()
endforeach()
if(NOT EXISTS "${WORK}/data/prefs.json")
  message(FATAL_ERROR "the preferences were not saved to ${WORK}/data")
endif()
file(REMOVE_RECURSE "${WORK}")
