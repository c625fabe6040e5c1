# Ogg Theora (Debian's libtheora-dev, its 1.0 interface): the video player's
# decoding, in the foundation, with Vorbis for the sound track
# (cmake/engine/vorbis.cmake). Theora itself is not linked: its headers give
# the types and the library, which brings cairo and the X libraries, is opened
# when a clip is first decoded (engine/platformLinux/theoraLibrary.cpp).
find_package(PkgConfig REQUIRED)
pkg_check_modules(KORVAL_THEORA REQUIRED IMPORTED_TARGET theora)
korval_library_headers(korval_theora_headers OF PkgConfig::KORVAL_THEORA FOR korval_foundation korval_platform_linux)
