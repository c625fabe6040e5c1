# Script bindings stand only in *Bindings.cpp files (cmake/layers/checkBindings.py):
# the engine as it is, and the check itself on small trees that break the rule
# and that keep it (tests/tools/checkBindingsCases.py).
add_test(NAME layers.bindingsInBindingFiles
  COMMAND ${KORVAL_TEST_PYTHON} ${CMAKE_SOURCE_DIR}/cmake/layers/checkBindings.py ${CMAKE_SOURCE_DIR}/engine)
add_test(NAME layers.bindingCheckCases
  COMMAND ${KORVAL_TEST_PYTHON} ${CMAKE_SOURCE_DIR}/tests/tools/checkBindingsCases.py
    ${CMAKE_SOURCE_DIR}/cmake/layers/checkBindings.py ${CMAKE_BINARY_DIR}/tooltests/bindingPlaces)
