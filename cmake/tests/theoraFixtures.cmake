# The tests' and benchmarks' Theora clips are written with libtheoraenc (the
# engine itself only decodes).
pkg_check_modules(KORVAL_THEORAENC REQUIRED IMPORTED_TARGET theoraenc vorbisenc theora ogg)
target_link_libraries(korval_test_support PUBLIC PkgConfig::KORVAL_THEORAENC)
