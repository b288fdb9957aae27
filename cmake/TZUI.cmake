# The user-interface plug-in is made of one object library per folder of ui/, declared with
# tz_ui_subsystem as the model's folders are with tz_model_subsystem: its own folder is on its
# include path, with model/include and ui/include (the plug-ins meet through interfaces
# only) and what its DEPENDS hand out.
#   tz_ui_subsystem(<name> SOURCES ... DEPENDS ...)   -> target tz_ui_<name>
function(tz_ui_subsystem name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPENDS" ${ARGN})
  tz_check_layers(ui/${name} ${M_DEPENDS})
  tz_plugin_subsystem(tz_ui_${name} SOURCES ${M_SOURCES} DEPENDS tz_ui_interfaces tz_model_interfaces ${M_DEPENDS})
  target_include_directories(tz_ui_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  tz_objects_visible(tz_ui_${name})
endfunction()
