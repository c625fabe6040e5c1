# Run by the layer tests (cmake -P, CASE set): the engine's layer rules
# (cmake/layers/layerGraph.cmake) checked on a small graph shaped like the 2-D
# layers'. "clean" keeps every rule and prints "layer rules hold"; the others
# break the GUI rule and fail with the rule's message.
#   clean            the tiles stand on the scene core, the window on the GUI
#   seesGui          the tiles include the GUI core
#   seesGuiThrough   the tiles stand on the scene window, and so see the GUI
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/layerGraph.cmake)

set(tilesDepend korval_k2d_core)
if(CASE STREQUAL "seesGui")
  list(APPEND tilesDepend korval_gui_core)
elseif(CASE STREQUAL "seesGuiThrough")
  list(APPEND tilesDepend korval_k2d_window)
elseif(NOT CASE STREQUAL "clean")
  message(FATAL_ERROR "Unknown case '${CASE}'")
endif()

korval_layer_declare(korval_foundation)
korval_layer_declare(korval_gui_core korval_foundation)
korval_layer_declare(korval_gui korval_gui_core)
korval_layer_declare(korval_gui_editor korval_gui)
korval_layer_declare(korval_k2d_core korval_foundation)
korval_layer_declare(korval_k2d_window korval_k2d_core korval_gui_core)
korval_layer_declare(korval_k2d_tiles ${tilesDepend})
korval_layer_declare(korval_game korval_k2d_window korval_gui_editor)
korval_check_layer_rules()
message("layer rules hold")
