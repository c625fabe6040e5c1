# Ogg Vorbis (Debian's libvorbis-dev, libogg-dev): vorbisfile decodes sound
# files, and libvorbis with libogg a clip's sound track and pages. The engine
# compiles against their headers only: korval opens each library when it
# first calls it (engine/platformLinux/vorbisLibraries.cpp). OpenAL is not
# linked either: its headers (libopenal-dev) give the types and the library
# (libopenal1) is opened at run time.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KORVAL_VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(KORVAL_OGG_VORBIS REQUIRED IMPORTED_TARGET vorbis ogg)
add_library(korval_vorbis_headers INTERFACE)
target_include_directories(korval_vorbis_headers SYSTEM INTERFACE
  $<TARGET_PROPERTY:PkgConfig::KORVAL_VORBISFILE,INTERFACE_INCLUDE_DIRECTORIES>
  $<TARGET_PROPERTY:PkgConfig::KORVAL_OGG_VORBIS,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(korval_foundation PRIVATE korval_vorbis_headers)
target_link_libraries(korval_audio PRIVATE korval_vorbis_headers)
target_link_libraries(korval_platform_linux PRIVATE korval_vorbis_headers)
target_link_libraries(korval_engine INTERFACE korval_vorbis_headers)
target_link_libraries(korval_run_time_libraries INTERFACE PkgConfig::KORVAL_VORBISFILE PkgConfig::KORVAL_OGG_VORBIS)
