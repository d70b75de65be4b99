# Runs `redoubt play --levels 1` with the autopilot from fresh data and checks the trace and console.
# -DREDOUBT=exe -DWORK=dir -DSECONDS=s -DMODE=looks|wins
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${REDOUBT} play --levels 1 --seconds ${SECONDS} --seed 1 --data ${WORK}/data --trace ${WORK}/trace.jsonl
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
file(WRITE ${WORK}/console.txt "${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "play exited with ${rc}:\n${out}${err}")
endif()
file(READ ${WORK}/trace.jsonl trace)

function(expect text what)
  string(FIND "${text}" "${what}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing: ${what}\nconsole:\n${out}${err}")
  endif()
endfunction()

if(MODE STREQUAL "looks")
  expect("${trace}" [=["event":"beginDrag","object":"Canvas/GamePlayPanel/TrackPad"]=])
  expect("${trace}" [=["kind":"hit","gun":"Rifle"]=])
  expect("${out}${err}" "Desert_1 started")
elseif(MODE STREQUAL "wins")
  expect("${out}${err}" "match  completed:")
  expect("${trace}" [=["kind":"scene","name":"Desert_2","mode":"single","event":"load"]=])
  expect("${out}${err}" "1 levels completed")
  file(READ ${WORK}/data/prefs.json prefs)
  expect("${prefs}" [=["Location0_region_0_level_0": 1]=])
else()
  message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
