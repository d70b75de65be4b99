# Runs `redoubt play` with the autopilot from fresh data and checks the trace, the console and the
# stored preferences.
# -DREDOUBT=exe -DWORK=dir -DSECONDS=s -DMODE=looks|wins|campaign|struggles|star_popup
# [-DCONTENT=dir] (star_popup: the shipped content, copied with one remote value changed)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# One run of `play` on the data folder; sets `out`, `err` and `trace` in the caller.
macro(play levels)
  execute_process(
    COMMAND ${REDOUBT} play --strict --levels ${levels} --seconds ${SECONDS} --data ${WORK}/data --trace ${WORK}/trace.jsonl ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
  file(APPEND ${WORK}/console.txt "${out}${err}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "play exited with ${rc}:\n${out}${err}")
  endif()
  file(READ ${WORK}/trace.jsonl trace)
endmacro()

function(expect text what)
  string(FIND "${text}" "${what}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing: ${what}\nconsole:\n${out}${err}")
  endif()
endfunction()

function(scene_loaded name)
  expect("${trace}" "\"kind\":\"scene\",\"name\":\"${name}\",\"mode\":\"single\",\"event\":\"load\"")
endfunction()

if(MODE STREQUAL "looks" OR MODE STREQUAL "wins")
  play(1 --seed 1)
elseif(MODE STREQUAL "campaign")
  play(3 --seed 1)
elseif(MODE STREQUAL "struggles")
  # A seed on which that hand fails twice in one level.
  play(3 --seed 39 --autopilot-skill 0.3)
elseif(MODE STREQUAL "star_popup")
  # A player back in the menu who has seen the star pop-up once before, on a build whose remote
  # switch brings it back after 3 s of play: the content with that one remote value changed, and
  # stored progress past the tutorial with both rating prompts of the levels asked already.
  file(COPY ${CONTENT}/ DESTINATION ${WORK}/content)
  file(READ ${WORK}/content/remote_config.json remote)
  string(REGEX REPLACE "\"Rate_us_popup\": [0-9]+" "\"Rate_us_popup\": 3" remote "${remote}")
  file(WRITE ${WORK}/content/remote_config.json "${remote}")
  file(WRITE ${WORK}/data/prefs.json [=[{"version": 1, "ints": {"Tutorial": 1, "CurrentLevelIndex": 3,
    "Location0_region_0_level_0": 1, "Location0_region_0_level_1": 1, "Location0_region_0_level_2": 1,
    "RatePromptLevels": 2, "IsFirstTimeRateUsDisplayed": 1}, "floats": {}, "strings": {}}]=])
  play(1 --seed 4 --content ${WORK}/content)
endif()

if(MODE STREQUAL "looks")
  expect("${trace}" [=["event":"beginDrag","object":"Canvas/GamePlayPanel/TrackPad"]=])
  expect("${trace}" [=["kind":"hit","gun":"Rifle"]=])
  expect("${out}${err}" "Desert_1 started")
elseif(MODE STREQUAL "wins")
  expect("${out}${err}" "match  completed:")
  expect("${trace}" [=["kind":"scene","name":"Desert_2","mode":"single","event":"load"]=])
  expect("${out}${err}" "1 levels completed")
  # A normal Desert_1, special box included, warns of nothing.
  expect("${out}${err}" "warnings: 0, errors: 0")
  file(READ ${WORK}/data/prefs.json prefs)
  expect("${prefs}" [=["Location0_region_0_level_0": 1]=])
elseif(MODE STREQUAL "campaign")
  # The tutorial flow from Desert_1 to Desert_2, then the menu, whose map plays the third level.
  foreach(name Desert_1 Desert_2 "Main Menu Night" Desert_3)
    scene_loaded(${name})
  endforeach()
  expect("${out}${err}" "3 levels completed")
  # Back in the menu after the second level it answers the rate dialog, then uses the shop once
  # (from the map back to the main screen) before the map's play; the report counts both.
  expect("${out}${err}" "match  rate dialog answered:")
  expect("${out}${err}" "match  shop: cash pack bought")
  expect("${out}${err}" "1 shop purchases, 1 ratings, 1 special boxes")
  # Desert_1 offers the special box after its last wave: the autopilot opens it.
  expect("${out}${err}" "match  special box opened")
  expect("${trace}" [=["event":"click","object":"Canvas/ShopPanel/Window/CashPouch"]=])
  expect("${trace}" [=["kind":"store","event":"purchased","product":"com.redoubt.cash_small"]=])
  file(READ ${WORK}/data/prefs.json prefs)
  expect("${prefs}" [=["RatePromptLevels": 2]=])
  foreach(key [=["Location0_region_0_level_0": 1]=] [=["Location0_region_0_level_1": 1]=]
              [=["Location0_region_0_level_2": 1]=] [=["CurrentLevelIndex": 3]=] [=["CurrentRegionIndex": 0]=]
              [=["Tutorial": 1]=])
    expect("${prefs}" "${key}")
  endforeach()
  # A second run on the same data goes on from there: the menu, then the fourth level.
  play(1 --seed 2)
  scene_loaded(Desert_4)
  string(FIND "${trace}" [=["name":"Desert_1","mode":"single","event":"load"]=] again)
  if(NOT again EQUAL -1)
    message(FATAL_ERROR "the second run started over at Desert_1:\n${out}${err}")
  endif()
  file(READ ${WORK}/data/prefs.json prefs)
  expect("${prefs}" [=["Location0_region_0_level_3": 1]=])
elseif(MODE STREQUAL "struggles")
  # A less skilled hand fails on the way, revives once a level, restarts after that, and still gets through.
  foreach(line "match  failed in wave" "match  revived at health" "match  restart pressed" "3 levels completed")
    expect("${out}${err}" "${line}")
  endforeach()
elseif(MODE STREQUAL "star_popup")
  # The pop-up comes up over the menu; the autopilot taps one of its stars, once: on this seed four,
  # which rate the game for good and close the pop-up a second later (a star tapped again meanwhile
  # would count a second rating). Then it goes on to play the level.
  expect("${trace}" [=["kind":"scene","name":"Main Menu Night","mode":"single","event":"load"]=])
  expect("${trace}" [=["event":"click","object":"RateUsPopup/StarPanel/Stars/StarButton3"]=])
  expect("${trace}" [=["service":"analytics","event":"Rate_US_4_Star"]=])
  expect("${out}${err}" "match  rate pop-up answered: 4 stars")
  expect("${out}${err}" "1 levels completed")
  expect("${out}${err}" "1 shop purchases, 1 ratings")
  scene_loaded(Desert_4)
  file(READ ${WORK}/data/prefs.json prefs)
  expect("${prefs}" [=["RateUsPopup_IsRated": 1]=])
else()
  message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
