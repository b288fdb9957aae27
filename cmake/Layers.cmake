# The layers of both plug-ins, written once: each folder of model/ and ui/ with the number of its
# subsystem in the order of building. A folder builds against folders of a lower or equal number
# only (and model/include, ui/include, host/include, "Shared Code/" and the system's libraries);
# a later subsystem is reached through its interface in model/include on a host object.
# tz_model_subsystem and tz_ui_subsystem refuse a DEPENDS that breaks the order, and the Layers
# test (tests/architecture) reads this table to check every include line against what each
# folder's CMakeLists.txt declares.
set(TZ_LAYERS
  model/core 1
  model/strings 2
  model/xml 2
  model/utils 2
  model/fields 3
  model/records 4
  model/providers 5
  model/project 6
  model/dsv 9
  model/commandlang 11
  model/text 13
  model/tagging 15
  model/tagproc 16
  model/selection 17
  model/pickup 19
  model/tables 20
  model/graphics 22
  model/layout 22
  model/rules 23
  model/pagination 25
  model/versions 27
  model/lua 28
  model/reports 31
  model/customer 32
  ui/core 33
  ui/tablecontrol 34
  ui/dsvpanel 36
  ui/recordpanel 37
  ui/menus 38
  ui/dialogs 39
  ui/externaldata 42
  ui/tabledialogs 43
  ui/rules 44
  ui/versions 45
  ui/scriptdialogs 46
  ui/adornments 47)

# The layer of `folder` ("model/tagproc") in `out`, or empty when the table has none.
function(tz_layer_of folder out)
  list(FIND TZ_LAYERS ${folder} at)
  if(at EQUAL -1)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  math(EXPR at "${at} + 1")
  list(GET TZ_LAYERS ${at} layer)
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# The folder a target of a plug-in subsystem stands for: tz_model_tagproc -> model/tagproc,
# tz_ui_core -> ui/core; empty for any other target.
function(tz_folder_of_target target out)
  set(folder "")
  if(target MATCHES "^tz_model_(.+)$" AND NOT CMAKE_MATCH_1 STREQUAL "interfaces" AND NOT CMAKE_MATCH_1 STREQUAL "resources")
    set(folder model/${CMAKE_MATCH_1})
  elseif(target MATCHES "^tz_ui_(.+)$" AND NOT CMAKE_MATCH_1 STREQUAL "interfaces" AND NOT CMAKE_MATCH_1 STREQUAL "resources")
    set(folder ui/${CMAKE_MATCH_1})
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# Stops the configuration when `folder` declares a folder of a later subsystem, a folder the
# table lacks, or (from ui/) a model folder: the plug-ins meet through interfaces only.
function(tz_check_layers folder)
  tz_layer_of(${folder} own)
  if("${own}" STREQUAL "")
    message(FATAL_ERROR "${folder} has no layer in cmake/Layers.cmake")
  endif()
  foreach(dependency ${ARGN})
    tz_folder_of_target(${dependency} used)
    if("${used}" STREQUAL "")
      continue()
    endif()
    tz_layer_of(${used} layer)
    if("${layer}" STREQUAL "")
      message(FATAL_ERROR "${folder} depends on ${used}, which has no layer in cmake/Layers.cmake")
    endif()
    string(REGEX MATCH "^[a-z]+" own_plugin ${folder})
    string(REGEX MATCH "^[a-z]+" used_plugin ${used})
    if(NOT own_plugin STREQUAL used_plugin)
      message(FATAL_ERROR "${folder} depends on ${used}: the plug-ins meet through model/include and ui/include only")
    endif()
    if(layer GREATER own)
      message(FATAL_ERROR "${folder} (layer ${own}) depends on ${used} (layer ${layer}): a later subsystem is reached through its interface in model/include")
    endif()
  endforeach()
endfunction()
