# A person at the window on a fresh install, under Xvfb with SDL's dummy audio: the first level
# shows the touch hints; a finger held in the fire area fires (the magazine count drops); the run
# ends by closing the window with the match report and the summary. Then a second fresh install
# with no one at the controls: the hints stay on screen until the window closes. Skipped (with a
# message saying so) when xvfb-run is missing.
# cmake -DREDOUBT=... -DPROBE=... -DCONTENT=... -DWORK=scratch/folder -P window_play_end_to_end.cmake

find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message("skipped: xvfb-run is missing (apt-get install xvfb xauth; ./redoubt installs them)")
  return()
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(HINTS [["kind":"hud","event":"hints","shown":true]])
# The fire area is the right 60 % of the screen; (900, 300) is clear of its buttons.
file(WRITE "${WORK}/session.sh" [[
SDL_AUDIODRIVER=dummy "$1" play --window --seconds 120 --content "$3" --data "$4/data" --trace "$4/t.jsonl" \
  --screenshot "$4/shot.png" &
game=$!
"$2" hold Redoubt 900 300 3 "$4/t.jsonl" "$5" 1 || echo "window_probe failed"
wait $game
echo "exit code $?"
]])
execute_process(
  COMMAND "${XVFB_RUN}" -a -s "-screen 0 1280x720x24" sh "${WORK}/session.sh" "${REDOUBT}" "${PROBE}" "${CONTENT}"
          "${WORK}" "${HINTS}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 150)
foreach(expected "window_probe: held" "exit code 0" "match  Desert_1 started" "ended by the game's quit" "played: ")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the output lacks \"${expected}\":\n${out}\n${err}")
  endif()
endforeach()
file(READ "${WORK}/t.jsonl" trace)
string(FIND "${trace}" "${HINTS}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the first level of a fresh install showed no hints")
endif()
# The magazine's count once the finger went down: below a full 30.
string(REGEX MATCHALL [["event":"ammo","loaded":[0-9]+]] counts "${trace}")
set(fired FALSE)
foreach(count IN LISTS counts)
  string(REGEX REPLACE ".*:" "" loaded "${count}")
  if(loaded LESS 30)
    set(fired TRUE)
  endif()
endforeach()
if(NOT fired)
  message(FATAL_ERROR "holding the fire area fired nothing: the magazine stayed full (${counts})\n${out}")
endif()
if(NOT EXISTS "${WORK}/data/prefs.json")
  message(FATAL_ERROR "closing the window did not save the preferences")
endif()

# No one at the controls: the hints stay.
file(WRITE "${WORK}/idle.sh" [[
SDL_AUDIODRIVER=dummy "$1" play --window --seconds 120 --content "$3" --data "$4/idle" --trace "$4/idle.jsonl" &
game=$!
"$2" wait Redoubt "$4/idle.jsonl" "$5" 4 || echo "window_probe failed"
wait $game
echo "exit code $?"
]])
execute_process(
  COMMAND "${XVFB_RUN}" -a -s "-screen 0 1280x720x24" sh "${WORK}/idle.sh" "${REDOUBT}" "${PROBE}" "${CONTENT}"
          "${WORK}" "${HINTS}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 150)
string(FIND "${out}" "exit code 0" at)
if(at EQUAL -1 OR NOT out MATCHES "window_probe: .* shows")
  message(FATAL_ERROR "the idle window run did not end normally:\n${out}\n${err}")
endif()
file(READ "${WORK}/idle.jsonl" trace)
string(FIND "${trace}" [["kind":"hud","event":"hints","shown":false]] at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the hints went away though no one played")
endif()
file(REMOVE_RECURSE "${WORK}")
