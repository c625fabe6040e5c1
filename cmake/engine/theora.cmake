# Ogg Theora (Debian's libtheora-dev, its 1.0 interface) with libogg and
# libvorbis: the video player's decoding, in the foundation.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KORVAL_THEORA REQUIRED IMPORTED_TARGET theora vorbis ogg)
target_link_libraries(korval_foundation PRIVATE PkgConfig::KORVAL_THEORA)
target_link_libraries(korval_engine INTERFACE PkgConfig::KORVAL_THEORA)
list(APPEND KORVAL_FOUNDATION_LIBRARIES PkgConfig::KORVAL_THEORA)
