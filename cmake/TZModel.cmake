# The model plug-in is made of one object library per subsystem folder; each folder's
# CMakeLists.txt declares it with tz_model_subsystem, which also enters it in the list
# the plug-in library and the model's tests link. DEPENDS names every folder whose headers
# the folder includes, each of an earlier subsystem (cmake/Layers.cmake); the sources compile
# with their own folder and what those folders hand out on the include path, so an include
# of a folder not declared does not compile.
#   tz_model_subsystem(<name> SOURCES ... DEPENDS ...)   -> target tz_model_<name>
function(tz_model_subsystem name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPENDS" ${ARGN})
  # The resources are no subsystem folder of their own.
  if(CMAKE_CURRENT_SOURCE_DIR STREQUAL "${PROJECT_SOURCE_DIR}/model/${name}")
    tz_check_layers(model/${name} ${M_DEPENDS})
  endif()
  tz_plugin_subsystem(tz_model_${name} SOURCES ${M_SOURCES} DEPENDS tz_model_interfaces ${M_DEPENDS})
  target_include_directories(tz_model_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  tz_objects_visible(tz_model_${name})
  set_property(GLOBAL APPEND PROPERTY TZ_MODEL_OBJECT_LIBRARIES tz_model_${name})
endfunction()

# A test program over the model plug-in's code, linked in directly (with the plug-in's
# own GetPlugIn), plus the whole host stand-in. tests/model is on its include path for the
# fixtures every subsystem's tests share (ModelHostTest.h).
#   tz_model_test(<name> SOURCES ... [LIBS ...])
function(tz_model_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  tz_add_gtest(${name} SOURCES ${T_SOURCES} LIBS tz_model_testable ${T_LIBS} ${TZ_HOST_LIBRARIES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/model)
  # The whole host, as the host program has it: a module that the code under test reaches
  # only through interfaces (the action manager) must still register its classes.
  target_link_options(${name} PRIVATE "LINKER:--no-as-needed")
endfunction()

# More tests in a program tz_model_test made: each folder of tests/model is one program, so that
# the unity build compiles its sources in full batches (each batch reads gtest, the fixtures and
# the model's interfaces once) and the folder is linked once. A source already in the program
# (a fixture two groups of tests share) is compiled once.
#   tz_model_test_sources(<program> SOURCES ... [LIBS ...])
function(tz_model_test_sources name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  get_target_property(known ${name} SOURCES)
  foreach(source ${T_SOURCES})
    if(NOT source IN_LIST known)
      target_sources(${name} PRIVATE ${source})
      list(APPEND known ${source})
    endif()
  endforeach()
  if(T_LIBS)
    target_link_libraries(${name} PRIVATE ${T_LIBS})
  endif()
endfunction()

# A fuzz target over the model plug-in's code, linked as tz_model_test links (see
# tz_add_fuzz).
#   tz_model_fuzz(<name> SOURCES ... [LIBS ...] [RUNS <n>] [DICT <file beside the list file>])
function(tz_model_fuzz name)
  cmake_parse_arguments(F "" "RUNS;DICT" "SOURCES;LIBS" ${ARGN})
  tz_add_fuzz(${name} SOURCES ${F_SOURCES} LIBS tz_model_testable ${F_LIBS} ${TZ_HOST_LIBRARIES} RUNS ${F_RUNS}
    DICT ${F_DICT})
  if(TARGET ${name})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/model)
  endif()
endfunction()
