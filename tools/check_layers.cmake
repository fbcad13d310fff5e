# Fails on an include that runs up a layer: every #include "a/b/X.h" of a file under src/ must
# name its own folder or a folder below it in the table here (the libraries of CMakeLists.txt are
# linked along the same arrows). Run as the ctest test "layers", or by hand:
#   cmake -DSRC=src -P tools/check_layers.cmake
#
# Each folder lists the folders it may include directly; what those may include is allowed too.

cmake_minimum_required(VERSION 3.25)

set(layer_platform/engine "")
set(layer_platform/physics platform/engine)
set(layer_platform/present platform/engine)
set(layer_platform/services platform/engine)
set(layer_platform/ads platform/present platform/services)
# What every backend shares; the backends never include one another.
set(layer_platform/host platform/engine)
set(layer_platform/headless platform/host platform/present)
set(layer_platform/sdl platform/host platform/present)
# The game, lowest first.
set(layer_storage platform/present platform/services)
set(layer_game storage platform/physics)
set(layer_services storage)
set(layer_ads game services platform/ads)
set(layer_ui ads)
set(layer_rank game)
set(layer_scenes ui rank)
# The app: driver commands and the launch recipe, then the runners, then the page's entry.
set(layer_app/commands scenes platform/headless)
set(layer_app app/commands platform/sdl)
set(layer_app/web app)

set(layers platform/engine platform/physics platform/present platform/services platform/ads platform/host
           platform/headless platform/sdl storage game services ads ui rank scenes app/commands app app/web)

if(NOT SRC)
  message(FATAL_ERROR "usage: cmake -DSRC=<the src folder> -P check_layers.cmake")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)

# allowed_<folder>: the folder and everything reachable from it in the table.
foreach(layer ${layers})
  set(reach ${layer})
  set(todo ${layer_${layer}})
  while(todo)
    list(POP_FRONT todo next)
    if(NOT next IN_LIST reach)
      list(APPEND reach ${next})
      list(APPEND todo ${layer_${next}})
    endif()
  endwhile()
  set(allowed_${layer} ${reach})
endforeach()

file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
set(faults 0)
foreach(source ${sources})
  get_filename_component(folder "${source}" DIRECTORY)
  if(NOT folder IN_LIST layers)
    message(SEND_ERROR "${source}: its folder '${folder}' is not in the layer table of check_layers.cmake")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  file(STRINGS "${SRC}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
    get_filename_component(target "${included}" DIRECTORY)
    if(NOT EXISTS "${SRC}/${included}")
      continue()  # not one of ours (a library's own header)
    endif()
    if(NOT target IN_LIST allowed_${folder})
      message(SEND_ERROR "${source} includes ${included}: ${folder} may not include ${target}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH sources count)
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) run up a layer (of ${count} files)")
endif()
message(STATUS "layers: ${count} files, every include runs down")
