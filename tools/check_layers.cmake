# Fails on an include that runs up a layer: every include of a file under SRC that resolves to a
# file under SRC must name the file's own folder or a folder below it in GRAPH, the layer graph
# that CMakeLists.txt writes from the modules' dependencies (build/<preset>/layers.cmake). Run as
# the ctest test "layers", or by hand:
#   cmake -DSRC=src -DGRAPH=build/debug/layers.cmake -P tools/check_layers.cmake
#
# An include is resolved as the compiler would: in quotes, against the including file's folder
# first and then against SRC (the project's include folder); in angle brackets, against SRC. What
# resolves elsewhere (<SDL.h>, the standard library) is not the project's and is not checked.

cmake_minimum_required(VERSION 3.25)

if(NOT SRC OR NOT GRAPH)
  message(FATAL_ERROR "usage: cmake -DSRC=<the src folder> -DGRAPH=<layers.cmake of a build> -P check_layers.cmake")
endif()
include("${GRAPH}")
get_filename_component(SRC "${SRC}" ABSOLUTE)

# allowed_<folder>: the folder and everything reachable from it in the graph.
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

# Sets `out` to the folder (relative to SRC) of the file that `spelling` (an include's text
# between its quotes or brackets) names from the file in `from_dir`, or to "-" when it names no
# file under SRC.
function(resolve_include out from_dir spelling angled)
  set(candidates "${SRC}/${spelling}")
  if(NOT angled)
    list(PREPEND candidates "${from_dir}/${spelling}")
  endif()
  foreach(candidate ${candidates})
    cmake_path(NORMAL_PATH candidate)
    if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
      cmake_path(IS_PREFIX SRC "${candidate}" NORMALIZE under)
      if(under)
        cmake_path(RELATIVE_PATH candidate BASE_DIRECTORY "${SRC}" OUTPUT_VARIABLE relative)
        cmake_path(GET relative PARENT_PATH folder)
        set(${out} "${folder}" PARENT_SCOPE)
        return()
      endif()
      break()  # found, but outside the project's sources
    endif()
  endforeach()
  set(${out} "-" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
set(faults 0)
foreach(source ${sources})
  get_filename_component(folder "${source}" DIRECTORY)
  if(NOT folder IN_LIST layers)
    message(SEND_ERROR "${source}: its folder '${folder}' belongs to no module of CMakeLists.txt")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  file(STRINGS "${SRC}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^\">]*)[\">].*" "\\1;\\2" parts "${line}")
    list(GET parts 0 delimiter)
    list(GET parts 1 spelling)
    if(delimiter STREQUAL "<")
      set(angled TRUE)
    else()
      set(angled FALSE)
    endif()
    resolve_include(target "${SRC}/${folder}" "${spelling}" ${angled})
    if(target STREQUAL "-")
      continue()  # not one of ours (a library's own header)
    endif()
    if(NOT target IN_LIST allowed_${folder})
      cmake_path(GET spelling FILENAME name)
      message(SEND_ERROR "${source} includes ${target}/${name}: ${folder} may not include ${target}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH sources count)
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) run up a layer (of ${count} files)")
endif()
message(STATUS "layers: ${count} files, every include runs down")
