# Compiler cache with a base directory, so that a fresh clone in another folder
# still hits the cache: ccache rewrites absolute paths below the source tree.
find_program(TZ_CCACHE ccache)
if(TZ_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${TZ_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()

# Optimised without debug information: debug information costs a third of the build time,
# and a debugging session configures its own tree (the "asan" preset, or RelWithDebInfo).
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()
# At -O2: -O3 takes a sixth longer to compile the plug-ins, the host and the benchmarks, and
# the benchmarks measured no faster with it.
set(TZ_RELEASE_OPTIMIZATION -O2 CACHE STRING "Optimisation of a Release build (the tests' own code: TZ_TEST_OPTIMIZATION)")
foreach(language C CXX)
  string(REGEX REPLACE "-O[0-9s]" "${TZ_RELEASE_OPTIMIZATION}" CMAKE_${language}_FLAGS_RELEASE
    "${CMAKE_${language}_FLAGS_RELEASE}")
endforeach()

# Linked by lld where it is installed: it links the model's library in a third of the time the
# default linker takes.
find_program(TZ_LLD ld.lld)
if(TZ_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Each function and datum in a section of its own, so that the linker leaves out what nothing
# reaches, and the code run once at start-up and the code seldom run (the compiler's startup and
# unlikely sections) kept together apart from the rest. A process maps a library's code in
# 64 KiB at a time around each page it runs, so code that runs interleaved with code that does
# not was resident all the same: the host program with its plug-ins took 1.6 MiB less at
# start-up this way.
string(APPEND CMAKE_C_FLAGS " -ffunction-sections -fdata-sections")
string(APPEND CMAKE_CXX_FLAGS " -ffunction-sections -fdata-sections")
add_link_options(LINKER:--gc-sections)
if(TZ_LLD)
  add_link_options(LINKER:-z,keep-text-section-prefix)
endif()

# The functions a run of the host program runs (its start-up, a delimited file's first load and
# its reopen), placed first and together in each of our libraries. The system maps a library's
# code 64 KiB at a time around each page a process runs, so the few thousand functions run,
# spread among the tens of thousands that are not, kept 7 MiB of the two plug-ins' code
# resident where 1 MiB is now. A function the list does not name (new, or renamed since) is placed
# as before, so a stale list costs memory, never correctness: scripts/order-functions makes it
# anew from a build.
set(TZ_FUNCTION_ORDER ${CMAKE_CURRENT_LIST_DIR}/function-order.txt)
if(TZ_LLD)
  add_link_options(LINKER:--symbol-ordering-file=${TZ_FUNCTION_ORDER} LINKER:--no-warn-symbol-ordering)
endif()
# A library or program laid out by the list is linked again when the list changes.
function(tz_link_depends_on_function_order target)
  if(TZ_LLD)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${TZ_FUNCTION_ORDER})
  endif()
endfunction()

# Relative relocations packed (DT_RELR): the table of the places the loader adds a library's
# load address to is a bitmap of 8-byte words instead of 24 bytes a place, read once as the
# library is loaded and resident after (the two plug-ins' 28,000 places were 0.6 MiB of it).
# The system's loader takes packed relocations only from an object that says it needs the
# version of the C library that reads them; this linker does not say so itself, so every
# library and program carries a reference to that version (cmake/PackedRelocations.c).
# Where the C library or the linker lacks them, relocations stay as they were.
if(TZ_LLD)
  include(CheckCSourceRuns)
  file(READ ${CMAKE_CURRENT_LIST_DIR}/PackedRelocations.c tz_packed_relocations_source)
  set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=lld LINKER:--pack-dyn-relocs=relr)
  check_c_source_runs("${tz_packed_relocations_source}
static const char* const tz_words[] = {\"packed\", \"relocations\"};
int main(void) { return tz_words[1][0] == 'r' ? 0 : 1; }" TZ_PACKED_RELOCATIONS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(TZ_PACKED_RELOCATIONS)
    add_link_options(LINKER:--pack-dyn-relocs=relr)
    add_library(tz_packed_relocations OBJECT ${CMAKE_CURRENT_LIST_DIR}/PackedRelocations.c)
    link_libraries(tz_packed_relocations)
  endif()
endif()

# A library's functions bind to its own definitions as it is linked. Every test program and the
# host program load some twenty of our libraries, and looking up the symbols of their vtables
# and calls took a tenth of a short test's run, thousands of times a test run. Data (a
# singleton, an inline function's static) still binds to the one copy all of them share.
add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:LINKER:-Bsymbolic-functions>)

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# CI (.ci/run) builds with warnings as errors, so that a new warning fails the build there.
option(TZ_WERROR "Treat every compiler warning as an error" OFF)
if(TZ_WERROR)
  add_compile_options(-Werror)
endif()
# GCC 12 raises -Wrestrict inside the standard library's string code (char_traits.h) for
# concatenations, inserts and resizes whose lengths it cannot bound, wherever they are inlined
# at -O2 and above (its bug 105329): the warning names no fault of the calling code, and GCC 13
# no longer raises it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()

# Unity builds: each target compiles its sources a batch at a time, so the headers every
# source includes (the standard library, Boost, the host's and the model's interfaces) are
# read once per batch instead of once per file. Batches of eight halve the clean build; of
# 32, the libraries compile in 70% of the time eight take (the headers are half of a batch's
# time), and touching one file still rebuilds in well under half a minute. File-local names
# must therefore differ between the files of one folder.
option(TZ_UNITY_BUILD "Compile each target's sources in batches" ON)
set(TZ_UNITY_BATCH_SIZE 32 CACHE STRING "Sources per batch of a unity build")
if(TZ_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${TZ_UNITY_BATCH_SIZE})
  # A batch includes its sources, and GCC takes an included file for a header: its warning
  # about header types that name a source's anonymous namespace would fire on every test
  # case whose fixture is local to its source.
  add_compile_options($<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-subobject-linkage>)
endif()

option(TZ_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TZ_SANITIZE)
  # Undefined behaviour stops the program at its first report, so that a test cannot pass over it.
  # The type check of virtual calls needs each class's type information at link time, and the
  # user-interface plug-in reaches the model plug-in's classes only once both are loaded.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=all)
  # Under the sanitizers' checks GCC 12 loses track of the standard library's own members
  # (std::function inside std::regex's states) and takes them for uninitialized, so a build with
  # warnings as errors stopped in the host's test support. Every other build keeps the warning,
  # so a real one in our code still fails CI.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
endif()

# Fuzz targets of the parsers (libFuzzer, so clang only), each also run briefly by CTest.
option(TZ_FUZZ "Build the fuzz targets with libFuzzer" OFF)
set(TZ_FUZZ_RUNS 20000 CACHE STRING "Inputs each fuzz target tries when CTest runs it")
# Without libFuzzer the targets are still built, as programs that CTest runs over their seeds.
option(TZ_FUZZ_SEEDS "Without TZ_FUZZ, build the fuzz targets to run once over their seeds" ON)
if(TZ_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TZ_FUZZ needs clang: configure with CC=clang CXX=clang++ or the fuzz preset")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Built by default so they keep compiling; run them from a Release build.
option(TZ_BUILD_BENCHMARKS "Build the Google Benchmark programs in bench/" ON)

set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(TZ_PLUGIN_DIR ${CMAKE_BINARY_DIR}/plugins)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
# A program is not linked again when only a shared library it links has changed: the model,
# the host modules and the plug-ins change far more often than the programs that use them.
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN/../lib")
