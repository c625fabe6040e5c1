# The tests' shape writer as a tool for the script tests' setup scripts (the
# runner passes its path in KORVAL_SHAPE_FIXTURE) and for the shape fuzz
# targets' seed corpora.
add_executable(korval_shape_fixture ${CMAKE_SOURCE_DIR}/tools/shapeFixture.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/shapeWriter.cpp ${CMAKE_SOURCE_DIR}/tests/support/shapeFixtures.cpp)
target_include_directories(korval_shape_fixture PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/engine)
target_compile_options(korval_shape_fixture PRIVATE ${KORVAL_WARNINGS})
# The animated material's frames are written with the engine's PNG writer.
target_link_libraries(korval_shape_fixture PRIVATE korval_engine korval_run_time_libraries)
