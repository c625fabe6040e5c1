# Tests of several korval runs on one scratch folder: every
# tests/scripts/<area>/**/NAME.runs (see tests/scripts/runScriptRuns.py).
# Python runs the runner with -B: it imports runScriptTest, whose compiled
# module would otherwise land in the checkout.
file(GLOB_RECURSE KORVAL_SCRIPT_RUNS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scripts/*.runs)
foreach(runs ${KORVAL_SCRIPT_RUNS})
  get_filename_component(dir ${runs} DIRECTORY)
  get_filename_component(name ${runs} NAME_WE)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests/scripts ${dir}/${name})
  add_test(NAME script.${rel}
    COMMAND ${KORVAL_TEST_PYTHON} -B ${CMAKE_SOURCE_DIR}/tests/scripts/runScriptRuns.py
      --korval $<TARGET_FILE:korval>
      --runs ${runs}
      --work ${CMAKE_BINARY_DIR}/scripttests/${rel})
  set_tests_properties(script.${rel} PROPERTIES TIMEOUT 600 ENVIRONMENT "${KORVAL_TEST_ENVIRONMENT}")
endforeach()
