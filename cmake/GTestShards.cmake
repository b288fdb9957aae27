# Lists a test program's cases and writes the CTest file that registers them as shards: runs of
# a fixed slice of the listed cases each, in one process. Run as the program links (tz_add_gtest).
#   cmake -D PROGRAM=<file> -D NAME=<test name prefix> -D "EXECUTOR=<env line, |-separated>"
#         -D WORKING_DIRECTORY=<dir> -D SHARD_SIZE=<cases> -D TIMEOUT=<s> -D OUT=<file> -P GTestShards.cmake
#
# Slices are contiguous in the program's own order, so that a shard runs its cases in the order a
# whole run does, a suite's cases mostly share a shard (and its set-up), and a case added to one
# suite moves the edges of the later shards by one case rather than dealing every case anew.
# The shards are as even as the count allows: 31 cases make two shards of 16 and 15.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" executor "${EXECUTOR}")
execute_process(
  COMMAND ${executor} "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  TIMEOUT ${TIMEOUT}
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the cases of ${PROGRAM} failed (${result}):\n${listing}${errors}")
endif()

# A parameterised case's line ends in a comment giving its parameter, which may hold anything
# (semicolons and brackets included): the names before the comments are all that is kept.
string(REGEX REPLACE "[ \t]*#[^\n]*" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(cases)
set(suite)
foreach(line IN LISTS lines)
  if(line STREQUAL "" OR line MATCHES "^Running main\\(\\)")
    continue()
  endif()
  if(line MATCHES "^  +(.+)$")
    set(case "${suite}${CMAKE_MATCH_1}")
    # The filter lists cases by name, ':' between them: a name gtest's patterns would read
    # otherwise (':', '*', '?', '-') would run the wrong cases.
    if(NOT case MATCHES "^[A-Za-z0-9_/.]+$")
      message(FATAL_ERROR "${PROGRAM} lists a case whose name a filter cannot hold: '${case}'")
    endif()
    # Disabled cases are not run (the program says how many it has), as in a whole run.
    if(NOT case MATCHES "(^|[./])DISABLED_")
      list(APPEND cases "${case}")
    endif()
  else()
    set(suite "${line}")
  endif()
endforeach()

list(LENGTH cases count)
set(script "# Written by cmake/GTestShards.cmake as ${PROGRAM} was linked: ${count} cases.\n")
if(count EQUAL 0)
  string(APPEND script "add_test([=[${NAME}_HAS_NO_CASES]=] ${NAME}_HAS_NO_CASES)\n")
else()
  math(EXPR shards "(${count} + ${SHARD_SIZE} - 1) / ${SHARD_SIZE}")
  set(command)
  foreach(argument IN LISTS executor)
    string(APPEND command " [=[${argument}]=]")
  endforeach()
  set(first 0)
  foreach(shard RANGE 1 ${shards})
    # The shards before it hold count * (shard - 1) / shards cases, rounded down.
    math(EXPR end "${count} * ${shard} / ${shards}")
    math(EXPR length "${end} - ${first}")
    list(SUBLIST cases ${first} ${length} slice)
    list(JOIN slice ":" filter)
    set(test "${NAME}/${shard}of${shards}")
    string(APPEND script
      "add_test([=[${test}]=]${command} [=[${PROGRAM}]=] [=[--gtest_filter=${filter}]=])\n"
      "set_tests_properties([=[${test}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKING_DIRECTORY}]=])\n")
    set(first ${end})
  endforeach()
endif()

# Written whole and then renamed, so that a CTest run listing the tests as the program relinks
# reads the old list or the new one, never half of one.
file(WRITE "${OUT}.new" "${script}")
file(RENAME "${OUT}.new" "${OUT}")
