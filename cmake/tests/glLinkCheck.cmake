# korval loads OpenGL and GLU at run time: its dynamic section names no GL
# library, so it starts where none is installed and loads the one the system
# offers.
find_program(KORVAL_READELF readelf)
if(KORVAL_READELF)
  add_test(NAME layers.korvalLinksNoGLLibrary COMMAND ${KORVAL_READELF} --dynamic $<TARGET_FILE:korval>)
  set_tests_properties(layers.korvalLinksNoGLLibrary PROPERTIES
    PASS_REGULAR_EXPRESSION "NEEDED"
    FAIL_REGULAR_EXPRESSION "\\[lib(GL|GLU|OpenGL|GLX)\\.so")
endif()
