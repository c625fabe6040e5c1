# The scene window's unit tests drive it through the windowless canvas of the
# GUI tests.
if(TARGET test_K2D)
  target_sources(test_K2D PRIVATE ${CMAKE_SOURCE_DIR}/tests/gui/support/windowlessCanvas.cpp)
endif()
