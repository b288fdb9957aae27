find_package(GTest REQUIRED)

# A host stand-in module: one shared library per folder, so that both plug-ins
# and the host program share one copy of every host singleton.
#   tz_host_module(<name> SOURCES ... DEPENDS host_x ... [LIBS ...])
# Its sources compile in batches of TZ_HOST_UNITY_BATCH_SIZE, 32 as the plug-ins' do.
set(TZ_HOST_UNITY_BATCH_SIZE 32 CACHE STRING "Sources per batch of a unity build of the host stand-in's modules")
function(tz_host_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPENDS;LIBS" ${ARGN})
  add_library(host_${name} SHARED ${M_SOURCES})
  set_target_properties(host_${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${TZ_HOST_UNITY_BATCH_SIZE})
  target_include_directories(host_${name} PUBLIC ${PROJECT_SOURCE_DIR}/host/include)
  target_link_libraries(host_${name} PUBLIC ${M_DEPENDS} PRIVATE ${M_LIBS})
  set_target_properties(host_${name} PROPERTIES OUTPUT_NAME tzhost_${name})
  tz_link_depends_on_function_order(host_${name})
endfunction()

# A subsystem of a plug-in: an object library whose objects go into the
# plug-in's shared library and into the tests that exercise it directly.
#   tz_plugin_subsystem(<target> SOURCES ... DEPENDS ...)
function(tz_plugin_subsystem target)
  cmake_parse_arguments(M "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${target} OBJECT ${M_SOURCES})
  target_link_libraries(${target} PUBLIC ${M_DEPENDS})
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# The objects of both plug-ins go into two shared libraries each: the plug-in, whose version
# script keeps everything but GetPlugIn inside, and a testable library (tz_model_testable,
# tz_ui_testable) that the tests, benchmarks and fuzz targets link, so that a plug-in's code is
# linked once instead of into every program. The second needs the symbols visible; without
# semantic interposition the compiler still calls and inlines across the plug-in's own
# functions as it does with hidden symbols.
function(tz_objects_visible target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET default VISIBILITY_INLINES_HIDDEN OFF)
  target_compile_options(${target} PRIVATE -fno-semantic-interposition)
endfunction()

# Tests make their scratch folders in the temporary folder under names of their own. Each build
# tree has a temporary folder of its own, and in it each test program, as it starts, makes one of
# its own run's (tests/UniqueTemporaryFolder.cpp): test runs at once, of two build trees or of one,
# never share (and empty) each other's folders, and what a crashed test leaves stays in the tree.
set(TZ_TEST_TMPDIR ${PROJECT_BINARY_DIR}/tmp)
file(MAKE_DIRECTORY ${TZ_TEST_TMPDIR})

# Test programs drive the optimised model and host libraries; their own code is fixtures and
# gtest's assertion macros. At -Og they compile in a third of the time -O3 takes, as fast as at
# -O0 but with objects 40% smaller, and spend no measurable part of a test run. Benchmarks and
# fuzz targets keep the build's level.
set(TZ_TEST_OPTIMIZATION -Og CACHE STRING "Optimisation of the test programs' own code")

# Test programs are large (a folder of tests each) and their sources light, at -Og: a batch
# spends a fifth of its time reading gtest, the fixtures and the interfaces, and compiles the
# inline code they bring once. A program compiles in batches of 32 in 70% of the time batches
# of eight take (90% of sixteen's), and rebuilding one batch still takes under half a minute.
set(TZ_TEST_UNITY_BATCH_SIZE 32 CACHE STRING "Sources per batch of a unity build of the test programs")

add_library(tz_test_temporary_folder OBJECT ${PROJECT_SOURCE_DIR}/tests/UniqueTemporaryFolder.cpp)
target_link_libraries(tz_test_temporary_folder PRIVATE GTest::gtest)

# A Release build's test programs and benchmarks are linked without their symbol tables, a
# third of their size: the libraries they drive keep theirs, and a debugging session builds a
# tree of its own (the "asan" preset, or RelWithDebInfo).
function(tz_strip_release_program target)
  target_link_options(${target} PRIVATE $<$<CONFIG:Release>:LINKER:--strip-all>)
endfunction()

# A test program's cases run as CTest tests of about TZ_TEST_SHARD_SIZE cases each, one process
# a shard (named <program>/<i>of<n>): a process of a test program spends 50 ms of processor time
# binding and mapping its hundred libraries before its first case, more than most cases take.
# The cases are listed as the program is linked, once per build (cmake/GTestShards.cmake): listed
# when a test run starts, two runs side by side in one tree would write the list at once and
# register its cases twice. Listing loads the model library, which under the sanitizers on a
# busy machine takes far longer than the few seconds it takes in a Release build, hence two
# minutes. One case runs alone as `bin/<program> --gtest_filter=<Suite>.<Case>`.
set(TZ_TEST_SHARD_SIZE 30 CACHE STRING "Cases of a test program run by one CTest test")
#   tz_register_gtest_shards(<program target> <command line that starts it>...)
function(tz_register_gtest_shards name)
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_shards.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  string(REPLACE ";" "|" executor "${ARGN}")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${name}> -D NAME=${name}
      -D EXECUTOR=${executor} -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}
      -D SHARD_SIZE=${TZ_TEST_SHARD_SIZE} -D TIMEOUT=120 -D OUT=${tests_file}
      -P ${PROJECT_SOURCE_DIR}/cmake/GTestShards.cmake
    BYPRODUCTS ${tests_file}
    VERBATIM)
  file(WRITE ${include_file}
    "if(EXISTS [=[${tests_file}]=])\n"
    "  include([=[${tests_file}]=])\n"
    "else()\n"
    "  add_test([=[${name}_NOT_BUILT]=] [=[${name}_NOT_BUILT]=])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# A test program: one per tested area, its cases run by CTest in shards.
#   tz_add_gtest(<name> SOURCES ... LIBS ...)
function(tz_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${TZ_TEST_OPTIMIZATION})
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${TZ_TEST_UNITY_BATCH_SIZE})
  target_link_libraries(${name} PRIVATE ${T_LIBS} tz_test_temporary_folder GTest::gmock GTest::gtest_main)
  tz_strip_release_program(${name})
  # The program is started through env with its variables, as it lists its cases and as CTest
  # runs a shard, so that the command CTest shows runs as it stands.
  tz_register_gtest_shards(${name} /usr/bin/env TZ_PLUGIN_DIR=${TZ_PLUGIN_DIR} TMPDIR=${TZ_TEST_TMPDIR})
endfunction()

# A fuzz target. With TZ_FUZZ it is a libFuzzer program: CTest runs it for a bounded number of
# inputs from its seeds, the files in corpus/<name> beside it (RUNS, for targets whose every
# input is slow; TZ_FUZZ_RUNS otherwise), and libFuzzer writes what it finds into the first
# folder it is given, so that folder is in the build tree and the seeds stay untouched.
# Without it (TZ_FUZZ_SEEDS) the same source is an ordinary program over the replay entry point
# of tests/fuzzseeds, and CTest runs it once over each seed: any compiler keeps the targets
# building and their seeds passing, at the cost of a small program each.
#   tz_add_fuzz(<name> SOURCES ... LIBS ... [RUNS <n>] [DICT <file beside the list file>])
function(tz_add_fuzz name)
  cmake_parse_arguments(F "" "RUNS;DICT" "SOURCES;LIBS" ${ARGN})
  set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  if(NOT TZ_FUZZ)
    if(TZ_FUZZ_SEEDS)
      add_executable(${name} ${F_SOURCES})
      target_compile_options(${name} PRIVATE ${TZ_TEST_OPTIMIZATION})
      target_link_libraries(${name} PRIVATE ${F_LIBS} tz_fuzz_seed_replay)
      add_test(NAME Fuzz.${name} COMMAND ${name} ${seeds})
      set_tests_properties(Fuzz.${name} PROPERTIES ENVIRONMENT "TZ_PLUGIN_DIR=${TZ_PLUGIN_DIR};TMPDIR=${TZ_TEST_TMPDIR}")
    endif()
    return()
  endif()
  if(NOT F_RUNS)
    set(F_RUNS ${TZ_FUZZ_RUNS})
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(found ${CMAKE_CURRENT_BINARY_DIR}/${name}-found)
  file(MAKE_DIRECTORY ${found})
  set(dictionary)
  if(F_DICT)
    set(dictionary -dict=${CMAKE_CURRENT_SOURCE_DIR}/${F_DICT})
  endif()
  add_test(NAME Fuzz.${name}
    COMMAND ${name} -runs=${F_RUNS} ${dictionary} ${found} ${seeds})
  set_tests_properties(Fuzz.${name} PROPERTIES ENVIRONMENT "TZ_PLUGIN_DIR=${TZ_PLUGIN_DIR};TMPDIR=${TZ_TEST_TMPDIR}")
endfunction()

# A fuzz target over the host stand-in (tests/host on its include path for the fuzz
# host of tests/host/FuzzHost.h).
#   tz_host_fuzz(<name> SOURCES ... LIBS ... [RUNS <n>])
function(tz_host_fuzz name)
  cmake_parse_arguments(F "" "RUNS" "SOURCES;LIBS" ${ARGN})
  tz_add_fuzz(${name} SOURCES ${F_SOURCES} LIBS ${F_LIBS} RUNS ${F_RUNS})
  if(TARGET ${name})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/host)
  endif()
endfunction()

# A plug-in deliverable: a shared library named as the product names it, made of its
# subsystems' objects, exporting only GetPlugIn.
#   tz_plugin_library(<target> "<file name>" <object libraries>...)
function(tz_plugin_library target file_name)
  add_library(${target} SHARED)
  foreach(objects ${ARGN})
    target_link_libraries(${target} PRIVATE ${objects})
  endforeach()
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME "${file_name}" PREFIX "" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${TZ_PLUGIN_DIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LINKER_LANGUAGE CXX)
  # Only the entry point leaves the library.
  target_link_options(${target} PRIVATE "LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/plugin.map")
  tz_link_depends_on_function_order(${target})
endfunction()

# Files compiled into a target as byte arrays (icons): for each, `<name>` and `<name>_size`,
# the name the file's made into an identifier (Marker.png gives Marker_png).
#   tz_embed_files(<target> <file>...)
function(tz_embed_files target)
  foreach(file ${ARGN})
    get_filename_component(path ${file} ABSOLUTE)
    get_filename_component(name ${file} NAME)
    string(MAKE_C_IDENTIFIER ${name} symbol)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DIN=${path} -DOUT=${out} -DSYMBOL=${symbol} -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
      DEPENDS ${path} ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
      VERBATIM)
    target_sources(${target} PRIVATE ${out})
  endforeach()
endfunction()

# Every host module, for programs that stand on the whole host (tests, the host program).
set(TZ_HOST_LIBRARIES host_testing host_scripting host_selection host_ui host_actions host_user host_snippets host_libraries host_links host_drawing host_tables host_layout host_services host_text host_compose host_commands host_session host_database
    host_objectmodel host_base)

include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/TZModel.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/TZUI.cmake)
