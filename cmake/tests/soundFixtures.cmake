# The tests' Ogg Vorbis fixtures are encoded with libvorbisenc (the engine
# itself only decodes).
pkg_check_modules(KORVAL_VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
target_link_libraries(korval_test_support PUBLIC PkgConfig::KORVAL_VORBISENC)

# The same writer as a tool for the script tests' setup scripts (the runner
# passes its path in KORVAL_SOUND_FIXTURE).
add_executable(korval_sound_fixture ${CMAKE_SOURCE_DIR}/tools/soundFixture.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/soundFixtures.cpp)
target_include_directories(korval_sound_fixture PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/engine)
target_compile_options(korval_sound_fixture PRIVATE ${KORVAL_WARNINGS})
target_link_libraries(korval_sound_fixture PRIVATE PkgConfig::KORVAL_VORBISENC PkgConfig::KORVAL_VORBISFILE)
