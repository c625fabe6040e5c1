# Archives the engine writes, tested with the standard zip tools (unzip and
# Python's zipfile): tests/tools/zipArchives.py.
add_test(NAME tools.zipArchives
  COMMAND ${KORVAL_TEST_PYTHON} ${CMAKE_SOURCE_DIR}/tests/tools/zipArchives.py
    --korval $<TARGET_FILE:korval>
    --work ${CMAKE_BINARY_DIR}/tooltests/zipArchives)
set_tests_properties(tools.zipArchives PROPERTIES TIMEOUT 180)
