# Ogg Vorbis (Debian's libvorbis-dev, libogg-dev): vorbisfile decodes sound
# files, and libvorbis with libogg a clip's sound track and pages. The engine
# compiles against their headers only: korval opens each library when it
# first calls it (engine/platformLinux/vorbisLibraries.cpp). OpenAL is not
# linked either: its headers (libopenal-dev) give the types and the library
# (libopenal1) is opened at run time.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KORVAL_VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(KORVAL_OGG_VORBIS REQUIRED IMPORTED_TARGET vorbis ogg)
korval_library_headers(korval_vorbis_headers OF PkgConfig::KORVAL_VORBISFILE PkgConfig::KORVAL_OGG_VORBIS
  FOR korval_foundation korval_audio korval_platform_linux)
target_link_libraries(korval_run_time_libraries INTERFACE PkgConfig::KORVAL_VORBISFILE PkgConfig::KORVAL_OGG_VORBIS)
