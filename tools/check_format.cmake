# Fails on a source that clang-format would change: every .h and .cpp under the folders DIRS of
# ROOT (default: src, tests, bench and fuzz, less EXCLUDE, default tests/format, the check's own
# fixture), against the .clang-format above it. Run as the ctest test "format", or by hand:
#   cmake -DROOT=. -P tools/check_format.cmake            # lists the files it would change
#   cmake -DROOT=. -DFIX=ON -P tools/check_format.cmake   # rewrites them in place (./run format)
#
# The house style is clang-format 14's, Debian 12's (the package clang-format, which ./run installs):
# another version formats some constructs otherwise, so it is refused rather than trusted.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<the source folder> [-DDIRS=<folders>] [-DEXCLUDE=<folders>] "
                      "[-DFIX=ON] -P check_format.cmake")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
if(NOT DEFINED DIRS)
  set(DIRS src tests bench fuzz)
endif()
if(NOT DEFINED EXCLUDE)
  set(EXCLUDE tests/format)
endif()

set(version 14)
find_program(CLANG_FORMAT NAMES clang-format-${version} clang-format)
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "format: clang-format ${version} not found; install Debian's package clang-format "
                      "(./run test and ./run format do)")
endif()
execute_process(COMMAND "${CLANG_FORMAT}" --version OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT found MATCHES "version ${version}\\.")
  message(FATAL_ERROR "format: the tree is formatted with clang-format ${version}; ${CLANG_FORMAT} is '${found}'")
endif()

# The sources, relative to ROOT, in a stable order.
set(files)
foreach(dir ${DIRS})
  file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${ROOT}" "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp")
  list(APPEND files ${found})
endforeach()
foreach(dir ${EXCLUDE})
  list(FILTER files EXCLUDE REGEX "^${dir}/")
endforeach()
list(SORT files)
list(LENGTH files total)
if(total EQUAL 0)
  message(FATAL_ERROR "format: no .h or .cpp under ${DIRS} in ${ROOT}")
endif()

# One run over every file: --dry-run reports each line it would change as
# "<file>:<line>:<column>: error: code should be clang-formatted".
execute_process(COMMAND "${CLANG_FORMAT}" --style=file --dry-run --Werror ${files}
                WORKING_DIRECTORY "${ROOT}" RESULT_VARIABLE status ERROR_VARIABLE report)
string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: error: code should be clang-formatted" hits "${report}")
set(crooked)
foreach(hit ${hits})
  string(REGEX REPLACE ":[0-9]+:[0-9]+: error: .*$" "" file "${hit}")
  list(APPEND crooked "${file}")
endforeach()
list(REMOVE_DUPLICATES crooked)
list(LENGTH crooked count)
if(count EQUAL 0 AND NOT status EQUAL 0)
  # Not a difference of layout: a bad .clang-format, a file it cannot read.
  message(FATAL_ERROR "format: clang-format failed (${status}):\n${report}")
endif()

if(count EQUAL 0)
  message(STATUS "format: ${total} source files, every one as clang-format ${version} writes it")
elseif(FIX)
  execute_process(COMMAND "${CLANG_FORMAT}" --style=file -i ${crooked} WORKING_DIRECTORY "${ROOT}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "format: clang-format -i failed (${status})")
  endif()
  list(JOIN crooked "\n  " names)
  message(STATUS "format: rewrote ${count} of ${total} source file(s):\n  ${names}")
else()
  list(JOIN crooked "\n  " names)
  message(FATAL_ERROR "format: not as clang-format ${version} writes them:\n  ${names}\n"
                      "format: ${count} of ${total} source file(s) to format; ./run format rewrites them")
endif()
