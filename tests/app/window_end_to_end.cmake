# Runs `redoubt play --window` under Xvfb on a small scene with a button, clicks the button, closes
# the window the way a window manager does, and checks that the run ended by the quit with exit 0,
# that the click reached the button, that the preferences were saved and that the window's
# screenshot is not black. Skipped (with a message saying so) when xvfb-run is missing.
# cmake -DREDOUBT=... -DPROBE=... -DWORK=scratch/folder -P window_end_to_end.cmake

find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message("skipped: xvfb-run is missing (apt-get install xvfb xauth; ./redoubt installs them)")
  return()
endif()

file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/content/scenes/build.json" [[{"scenes": ["Window"]}]])
# A 400 x 200 button in the middle of the screen (picture x 440 ... 840, y 260 ... 460).
file(WRITE "${WORK}/content/scenes/Window.json" [[{"objects": [
  {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "fields": {"size": [40, 0.2, 30]}}]},
  {"name": "Player", "tag": "Player", "layer": 10, "position": [0, 1, 0],
   "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8}}]},
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [400, 200], "anchoredPosition": [0, 0]}},
      {"type": "Image", "fields": {"color": [0.2, 0.5, 0.9, 1]}},
      {"type": "Button"}]}]}]}]])
file(WRITE "${WORK}/session.sh" [[
"$1" play --window --seconds 30 --content "$3/content" --data "$3/data" --trace "$3/t.jsonl" --screenshot "$3/shot.png" &
game=$!
"$2" click Redoubt 640 360 1.5 || echo "window_probe failed"
wait $game
]])
execute_process(
  COMMAND "${XVFB_RUN}" -a -s "-screen 0 1280x720x24" sh "${WORK}/session.sh" "${REDOUBT}" "${PROBE}" "${WORK}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "redoubt play --window exited ${rc}\n${out}\n${err}")
endif()
foreach(expected "window_probe: clicked" "ended by the game's quit")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the output lacks \"${expected}\":\n${out}\n${err}")
  endif()
endforeach()
file(READ "${WORK}/t.jsonl" trace)
foreach(expected [["kind":"window","event":"touchDown"]] [["kind":"ui","event":"click","object":"Canvas/Play"]])
  string(FIND "${trace}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the trace lacks ${expected}:\n${trace}")
  endif()
endforeach()
if(NOT EXISTS "${WORK}/data/prefs.json")
  message(FATAL_ERROR "closing the window did not save the preferences")
endif()
execute_process(COMMAND "${PROBE}" lit "${WORK}/shot.png" RESULT_VARIABLE lit OUTPUT_VARIABLE litOut ERROR_VARIABLE litErr)
if(NOT lit EQUAL 0)
  message(FATAL_ERROR "the window's screenshot is black or missing: ${litOut}${litErr}")
endif()
file(REMOVE_RECURSE "${WORK}")
