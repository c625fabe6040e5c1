# The image map tests' sheet writer as a tool for the script tests' setup
# scripts (the runner passes its path in KORVAL_IMAGE_SHEET).
add_executable(korval_image_sheet ${CMAKE_SOURCE_DIR}/tools/imageSheet.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/imageSheets.cpp)
target_include_directories(korval_image_sheet PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/engine)
target_compile_options(korval_image_sheet PRIVATE ${KORVAL_WARNINGS})
target_link_libraries(korval_image_sheet PRIVATE korval_engine korval_run_time_libraries)
