# The tests' Ogg Vorbis fixtures are encoded with libvorbisenc (the engine
# itself only decodes).
pkg_check_modules(KORVAL_VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
target_link_libraries(korval_test_support PUBLIC PkgConfig::KORVAL_VORBISENC)
