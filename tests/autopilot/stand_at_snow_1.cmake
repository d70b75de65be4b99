# Progress as the session leaves it after every Desert level: the map opens on Snow_1.
# stand_at_snow_1(DATA_FOLDER) writes that progress as DATA_FOLDER/prefs.json.
function(stand_at_snow_1 data)
  set(ints "")
  foreach(r 0 1)
    foreach(v 0 1 2 3 4)
      string(APPEND ints "\"Location0_region_${r}_level_${v}\": 1, ")
    endforeach()
  endforeach()
  file(WRITE ${data}/prefs.json "{\"ints\": {${ints}\"CurrentLocationIndex\": 0, \"CurrentRegionIndex\": 1, \"CurrentLevelIndex\": 5, \"Tutorial\": 1}, \"floats\": {}, \"strings\": {}}\n")
endfunction()
