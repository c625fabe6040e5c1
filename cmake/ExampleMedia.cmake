# The sample game's sounds, music, video clip and pictures are written at
# build time into example/media/ (git-ignored) by a small tool that shares the
# tests' sound, Theora and PNG writers; run.sh and test.sh build them before
# the game runs.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KORVAL_MEDIA_ENCODERS REQUIRED IMPORTED_TARGET theoraenc vorbisenc vorbisfile theora vorbis ogg)
add_executable(korval_example_media ${CMAKE_SOURCE_DIR}/tools/exampleMedia.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/soundFixtures.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/theoraFixtures.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/imageSheets.cpp)
target_include_directories(korval_example_media PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/engine)
target_compile_options(korval_example_media PRIVATE ${KORVAL_WARNINGS})
target_link_libraries(korval_example_media PRIVATE PkgConfig::KORVAL_MEDIA_ENCODERS korval_engine
  korval_run_time_libraries)

set(KORVAL_EXAMPLE_MEDIA_DIR ${CMAKE_SOURCE_DIR}/example/media)
set(KORVAL_EXAMPLE_MEDIA
  ${KORVAL_EXAMPLE_MEDIA_DIR}/hover.wav ${KORVAL_EXAMPLE_MEDIA_DIR}/press.wav
  ${KORVAL_EXAMPLE_MEDIA_DIR}/music.ogg ${KORVAL_EXAMPLE_MEDIA_DIR}/intro.ogv
  ${KORVAL_EXAMPLE_MEDIA_DIR}/shot.wav ${KORVAL_EXAMPLE_MEDIA_DIR}/hit.wav ${KORVAL_EXAMPLE_MEDIA_DIR}/boom.wav
  ${KORVAL_EXAMPLE_MEDIA_DIR}/ship.png ${KORVAL_EXAMPLE_MEDIA_DIR}/tiles.png ${KORVAL_EXAMPLE_MEDIA_DIR}/stars.png
  ${KORVAL_EXAMPLE_MEDIA_DIR}/stars2.png ${KORVAL_EXAMPLE_MEDIA_DIR}/asteroid.png ${KORVAL_EXAMPLE_MEDIA_DIR}/shot.png
  ${KORVAL_EXAMPLE_MEDIA_DIR}/drone.png ${KORVAL_EXAMPLE_MEDIA_DIR}/hunter.png ${KORVAL_EXAMPLE_MEDIA_DIR}/spark.png
  ${KORVAL_EXAMPLE_MEDIA_DIR}/station.png)
add_custom_command(OUTPUT ${KORVAL_EXAMPLE_MEDIA}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVAL_EXAMPLE_MEDIA_DIR}
  COMMAND korval_example_media ${KORVAL_EXAMPLE_MEDIA_DIR}
  DEPENDS korval_example_media
  COMMENT "Writing the sample game's media")
add_custom_target(korval_example_media_files ALL DEPENDS ${KORVAL_EXAMPLE_MEDIA})
