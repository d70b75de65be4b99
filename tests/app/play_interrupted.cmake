# SIGTERM during a headless level, on the shipped game: the run ends the normal way (the summary
# printed, ended by SIGTERM), exits 143, and the data folder keeps what was played — the
# preferences parse and hold the completed level and the cash claimed on its win screen, which
# only the final save writes. The signal comes once the second level has started.
# cmake -DREDOUBT=... -DCONTENT=... -DWORK=scratch/folder -P play_interrupted.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/session.sh" [[
"$1" play --seconds 100000 --content "$2" --data "$3/data" --trace "$3/t.jsonl" > "$3/out.txt" 2>&1 &
game=$!
i=0
until grep -q '"name":"Desert_2"' "$3/t.jsonl" 2>/dev/null || [ $i -ge 600 ]; do sleep 0.1; i=$((i + 1)); done
kill -TERM $game
wait $game
echo "exit code $?"
]])
execute_process(COMMAND sh "${WORK}/session.sh" "${REDOUBT}" "${CONTENT}" "${WORK}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE status ERROR_VARIABLE err TIMEOUT 100)
file(READ "${WORK}/out.txt" out)
foreach(expected "exit code 143")
  string(FIND "${status}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "SIGTERM: ${status}${err}\n${out}")
  endif()
endforeach()
foreach(expected "ended by SIGTERM" "  wall time: " "autopilot: skill")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the interrupted run's output lacks \"${expected}\":\n${out}")
  endif()
endforeach()
file(READ "${WORK}/data/prefs.json" prefs)
string(JSON completed ERROR_VARIABLE bad GET "${prefs}" "ints" "Location0_region_0_level_0")
if(bad OR NOT completed EQUAL 1)
  message(FATAL_ERROR "the preferences after SIGTERM do not parse or lost the completed level (${bad}):\n${prefs}")
endif()
string(JSON cash ERROR_VARIABLE bad GET "${prefs}" "ints" "Cash")
if(bad OR cash LESS 300)
  message(FATAL_ERROR "the preferences after SIGTERM lost the claimed cash (${bad}):\n${prefs}")
endif()
file(READ "${WORK}/t.jsonl" trace)
string(FIND "${trace}" [["kind":"scene"]] at)
if(at EQUAL -1)
  message(FATAL_ERROR "the trace was not flushed")
endif()
file(REMOVE_RECURSE "${WORK}")
