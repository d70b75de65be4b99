# Every dependency is a Debian package; ./redoubt installs the missing ones.
find_package(nlohmann_json 3.10 REQUIRED)   # nlohmann-json3-dev
find_package(CLI11 REQUIRED)                # libcli11-dev
find_package(Bullet REQUIRED)               # libbullet-dev
find_package(PkgConfig REQUIRED)            # pkgconf

# Recast/Detour ships no CMake package on Debian; find it by its headers and libraries.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)   # librecast-dev
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)  # the path corridor lives here
add_library(recastnavigation INTERFACE)
target_include_directories(recastnavigation SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(recastnavigation INTERFACE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})
find_package(Threads REQUIRED)

add_library(bullet INTERFACE)
target_include_directories(bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(bullet INTERFACE ${BULLET_LIBRARIES})

if(REDOUBT_TESTS)
  find_package(GTest REQUIRED)              # libgtest-dev, libgmock-dev
endif()
if(REDOUBT_BENCH)
  find_package(benchmark REQUIRED)          # libbenchmark-dev
endif()

# Types register themselves by name from static objects next to each class. A static library's
# object file that nothing references would be dropped by the linker, and its types with it, so every
# library of ours is linked whole into the programs that use it.
# The three words go as one group: CMake de-duplicates single link options across libraries.
function(redoubt_keep_registrations lib)
  target_link_options(${lib} INTERFACE "SHELL:-Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive")
endfunction()
