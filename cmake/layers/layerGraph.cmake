# The engine's layer graph: each layer's direct dependencies, the closure the
# build computes from them, and the rules the graph keeps. Shared by the build's
# configuration (cmake/KorvalLayers.cmake), which fails on a broken rule, and
# the layer tests (cmake/tests/layers.cmake), which break the rules on graphs of
# their own (cmake/layers/layerRulesCase.cmake). The graph lives in global
# properties, so that it reads the same with or without targets: KORVAL_LAYERS
# lists the layers in the order declared and KORVAL_DEPENDS_<layer> names the
# layers whose headers the layer's own files include.
include_guard(GLOBAL)

function(korval_layer_declare name)
  set_property(GLOBAL APPEND PROPERTY KORVAL_LAYERS ${name})
  set_property(GLOBAL PROPERTY KORVAL_DEPENDS_${name} ${ARGN})
endfunction()

# The layers given and all they depend on, following the dependencies down.
function(korval_layer_closure out)
  set(result "")
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending layer)
    if(NOT layer IN_LIST result)
      list(APPEND result ${layer})
      get_property(below GLOBAL PROPERTY KORVAL_DEPENDS_${layer})
      list(APPEND pending ${below})
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The shortest way down from one layer to another ("a -> b -> c"), or "".
function(korval_layer_path out from to)
  set(reached ${from})
  set(pending ${from})
  set(path_${from} ${from})
  while(pending)
    list(POP_FRONT pending layer)
    if(layer STREQUAL to)
      set(${out} "${path_${layer}}" PARENT_SCOPE)
      return()
    endif()
    get_property(below GLOBAL PROPERTY KORVAL_DEPENDS_${layer})
    foreach(next ${below})
      if(NOT next IN_LIST reached)
        list(APPEND reached ${next})
        list(APPEND pending ${next})
        set(path_${next} "${path_${layer}} -> ${next}")
      endif()
    endforeach()
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

# A dependency must name a declared layer.
function(korval_check_layer_names)
  get_property(layers GLOBAL PROPERTY KORVAL_LAYERS)
  set(unknown "")
  foreach(layer ${layers})
    get_property(below GLOBAL PROPERTY KORVAL_DEPENDS_${layer})
    foreach(dependency ${below})
      if(NOT dependency IN_LIST layers)
        string(APPEND unknown "  ${layer} depends on ${dependency}, which is no layer\n")
      endif()
    endforeach()
  endforeach()
  if(unknown)
    message(FATAL_ERROR "Unknown layers in the layer table (cmake/KorvalLayers.cmake):\n${unknown}")
  endif()
endfunction()

# korval_layers_never_see(MATCHING regex [EXCEPT layer...] NEVER_SEE layer...
#                         BECAUSE text): no layer whose name matches, but
# those excepted, has one of the NEVER_SEE layers in its closure.
function(korval_layers_never_see)
  cmake_parse_arguments(PARSE_ARGV 0 RULE "" "MATCHING;BECAUSE" "EXCEPT;NEVER_SEE")
  get_property(layers GLOBAL PROPERTY KORVAL_LAYERS)
  set(broken "")
  foreach(layer ${layers})
    if(NOT layer MATCHES "${RULE_MATCHING}" OR layer IN_LIST RULE_EXCEPT)
      continue()
    endif()
    foreach(hidden ${RULE_NEVER_SEE})
      korval_layer_path(path ${layer} ${hidden})
      if(path)
        string(APPEND broken "  ${layer} sees ${hidden}: ${path}\n")
      endif()
    endforeach()
  endforeach()
  if(broken)
    message(FATAL_ERROR "The layer table breaks a rule: ${RULE_BECAUSE}.\n${broken}")
  endif()
endfunction()

# The rules of the engine's graph. A new rule is one more call here.
function(korval_check_layer_rules)
  korval_check_layer_names()
  korval_layers_never_see(MATCHING "^korval_k2d_" EXCEPT korval_k2d_window
    NEVER_SEE korval_gui_core korval_gui korval_gui_editor
    BECAUSE "of the 2-D layers only the scene window sees the GUI; the scene's objects draw through its render view")
endfunction()
