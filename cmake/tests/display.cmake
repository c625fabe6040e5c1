# The display tests (tests/display, test_display): each case is a ctest test
# of its own, on the Xvfb servers that the fixture "xvfb" starts before the
# first and stops after the last, each case on a server no other case uses
# meanwhile (the resource "displays", cmake/KorvalTests.cmake), with Mesa's
# software renderer. A case without a display skips. Script tests with a
# NAME.display file share the same servers.
# They start first (KORVAL_DISPLAY_TEST_COST, cmake/KorvalTests.cmake).
add_test(NAME display.startXvfb COMMAND sh ${CMAKE_SOURCE_DIR}/tests/display/xvfb.sh start ${KORVAL_XVFB_STATE} ${KORVAL_TEST_DISPLAYS})
add_test(NAME display.stopXvfb COMMAND sh ${CMAKE_SOURCE_DIR}/tests/display/xvfb.sh stop ${KORVAL_XVFB_STATE})
set_tests_properties(display.startXvfb PROPERTIES FIXTURES_SETUP xvfb LABELS display)
set_tests_properties(display.stopXvfb PROPERTIES FIXTURES_CLEANUP xvfb LABELS display)

if(TARGET test_display)
  # The GUI drawing cases cut their bitmap borders from the GUI tests' pictures.
  file(GLOB KORVAL_GUI_TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/gui/support/*.cpp)
  target_sources(test_display PRIVATE ${KORVAL_GUI_TEST_SUPPORT_SOURCES})
  # Cases destroy korval's window as another X client would (Xlib, which
  # SDL's package brings).
  find_package(X11 REQUIRED)
  target_link_libraries(test_display PRIVATE X11::X11)
  # The sample game's journal case plays a copy of example/ with its media.
  add_dependencies(test_display korval_example_media_files)
  gtest_discover_tests(test_display
    TEST_PREFIX "display."
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES TIMEOUT 120 LABELS display RESOURCE_GROUPS displays:1 FIXTURES_REQUIRED xvfb COST ${KORVAL_DISPLAY_TEST_COST}
      ENVIRONMENT "KORVAL_HEADLESS=1;LIBGL_ALWAYS_SOFTWARE=1;SDL_VIDEODRIVER=x11;${KORVAL_TEST_ENVIRONMENT}")
endif()
