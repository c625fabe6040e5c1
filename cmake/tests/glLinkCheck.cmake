# korval loads OpenGL and GLU at run time: its dynamic section names no GL
# library (nor, in a sanitizer build, does the engine library's), so it starts
# where none is installed and loads the one the system offers.
find_program(KORVAL_READELF readelf)
if(KORVAL_READELF)
  set(korvalFiles $<TARGET_FILE:korval>)
  if(TARGET korval_engine_library)
    list(APPEND korvalFiles $<TARGET_FILE:korval_engine_library>)
  endif()
  add_test(NAME layers.korvalLinksNoGLLibrary COMMAND ${KORVAL_READELF} --dynamic ${korvalFiles})
  set_tests_properties(layers.korvalLinksNoGLLibrary PROPERTIES
    PASS_REGULAR_EXPRESSION "NEEDED"
    FAIL_REGULAR_EXPRESSION "\\[lib(GL|GLU|OpenGL|GLX)\\.so")
endif()
