# The model plug-in is made of one object library per subsystem folder; each folder's
# CMakeLists.txt declares it with tz_model_subsystem, which also enters it in the list
# the plug-in library and the model's tests link.
#   tz_model_subsystem(<name> SOURCES ... DEPENDS ...)   -> target tz_model_<name>
function(tz_model_subsystem name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPENDS" ${ARGN})
  tz_plugin_subsystem(tz_model_${name} SOURCES ${M_SOURCES} DEPENDS tz_model_interfaces ${M_DEPENDS})
  target_include_directories(tz_model_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY TZ_MODEL_OBJECT_LIBRARIES tz_model_${name})
endfunction()

# A test program over the model plug-in's code, linked in directly (with the plug-in's
# own GetPlugIn), plus the whole host stand-in. tests/model is on its include path for the
# fixtures every subsystem's tests share (ModelHostTest.h).
#   tz_model_test(<name> SOURCES ... [LIBS ...])
function(tz_model_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  get_property(model_objects GLOBAL PROPERTY TZ_MODEL_OBJECT_LIBRARIES)
  tz_add_gtest(${name} SOURCES ${T_SOURCES} LIBS ${model_objects} ${T_LIBS} ${TZ_HOST_LIBRARIES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/model)
  # The whole host, as the host program has it: a module that the code under test reaches
  # only through interfaces (the action manager) must still register its classes.
  target_link_options(${name} PRIVATE "LINKER:--no-as-needed")
endfunction()

# A libFuzzer target over the model plug-in's code, linked as tz_model_test links, built
# only with TZ_FUZZ. Its seeds are the files in corpus/<name> beside it; CTest runs it for
# a bounded number of inputs from them. libFuzzer writes what it finds into the first
# folder it is given, so that folder is in the build tree and the seeds stay untouched.
#   tz_model_fuzz(<name> SOURCES ... [LIBS ...])
function(tz_model_fuzz name)
  if(NOT TZ_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  get_property(model_objects GLOBAL PROPERTY TZ_MODEL_OBJECT_LIBRARIES)
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${model_objects} ${F_LIBS} ${TZ_HOST_LIBRARIES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/model)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(found ${CMAKE_CURRENT_BINARY_DIR}/${name}-found)
  file(MAKE_DIRECTORY ${found})
  add_test(NAME Fuzz.${name}
    COMMAND ${name} -runs=${TZ_FUZZ_RUNS} ${found} ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  set_tests_properties(Fuzz.${name} PROPERTIES ENVIRONMENT "TZ_PLUGIN_DIR=${TZ_PLUGIN_DIR};TMPDIR=${TZ_TEST_TMPDIR}")
endfunction()
