# The foundation and the Linux platform layer linked without the console
# (cmake/layers/foundationLinkCheck.cpp): with no log sink installed, a
# foundation error reaches stderr.
add_test(NAME layers.foundationLinksAlone COMMAND $<TARGET_FILE:korval_foundation_link>)
set_tests_properties(layers.foundationLinksAlone PROPERTIES
  PASS_REGULAR_EXPRESSION "foundation link check: no console, so this line goes to stderr")

# The layer graph's rules (cmake/layers/layerGraph.cmake) on small graphs
# (cmake/layers/layerRulesCase.cmake): kept, then broken by a 2-D layer that
# sees the GUI directly and through the scene window.
add_test(NAME layers.graphRules.clean
  COMMAND ${CMAKE_COMMAND} -DCASE=clean -P ${CMAKE_SOURCE_DIR}/cmake/layers/layerRulesCase.cmake)
set_tests_properties(layers.graphRules.clean PROPERTIES PASS_REGULAR_EXPRESSION "layer rules hold")
foreach(case seesGui seesGuiThrough)
  add_test(NAME layers.graphRules.${case}
    COMMAND ${CMAKE_COMMAND} -DCASE=${case} -P ${CMAKE_SOURCE_DIR}/cmake/layers/layerRulesCase.cmake)
endforeach()
set_tests_properties(layers.graphRules.seesGui PROPERTIES
  PASS_REGULAR_EXPRESSION "korval_k2d_tiles sees korval_gui_core: korval_k2d_tiles -> korval_gui_core\n"
  FAIL_REGULAR_EXPRESSION "layer rules hold")
set_tests_properties(layers.graphRules.seesGuiThrough PROPERTIES
  PASS_REGULAR_EXPRESSION
    "korval_k2d_tiles sees korval_gui_core: korval_k2d_tiles -> korval_k2d_window -> korval_gui_core\n"
  FAIL_REGULAR_EXPRESSION "layer rules hold")

# The build's include check (cmake/layers/checkIncludes.cmake) on a small
# engine tree whose physics folder includes GL three ways beside the headers
# it may include: the three are refused, the others are not.
set(physicsWithGL ${CMAKE_BINARY_DIR}/layerFixtures/physicsWithGL)
file(REMOVE_RECURSE ${physicsWithGL})
foreach(folder platform math dgl K2D/physics)
  file(MAKE_DIRECTORY ${physicsWithGL}/engine/${folder})
endforeach()
file(WRITE ${physicsWithGL}/engine/K2D/physics/drawsWithGL.cpp
  "#include \"platform/types.h\"\n#include \"platform/glBinding.h\"\n#include <GL/gl.h>\n"
  "#include \"math/point2.h\"\n#include \"dgl/dgl.h\"\n#include <algorithm>\n")
add_test(NAME layers.physicsIncludesNoGL
  COMMAND ${CMAKE_COMMAND} -DENGINE_DIR=${physicsWithGL}/engine -DSTAMP=${physicsWithGL}/checked
          -P ${CMAKE_SOURCE_DIR}/cmake/layers/checkIncludes.cmake)
set_tests_properties(layers.physicsIncludesNoGL PROPERTIES
  PASS_REGULAR_EXPRESSION
    "drawsWithGL.cpp: #include \"platform/glBinding.h\"\n[^\n]*drawsWithGL.cpp: #include <GL/gl.h>\n[^\n]*drawsWithGL.cpp: #include \"dgl/dgl.h\"\n"
  FAIL_REGULAR_EXPRESSION "types\\.h|point2\\.h|algorithm")
