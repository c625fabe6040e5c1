# Ogg Vorbis (Debian's libvorbis-dev, libogg-dev): vorbisfile decodes sound
# files. OpenAL is not linked: its headers (libopenal-dev) give the types and
# the library (libopenal1) is opened at run time.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KORVAL_VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
target_link_libraries(korval_audio PRIVATE PkgConfig::KORVAL_VORBISFILE)
target_link_libraries(korval_engine INTERFACE PkgConfig::KORVAL_VORBISFILE)
