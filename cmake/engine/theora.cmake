# Ogg Theora (Debian's libtheora-dev, its 1.0 interface): the video player's
# decoding, in the foundation, with Vorbis for the sound track
# (cmake/engine/vorbis.cmake). Theora itself is not linked: its headers give
# the types and the library, which brings cairo and the X libraries, is opened
# when a clip is first decoded (engine/platformLinux/theoraLibrary.cpp).
find_package(PkgConfig REQUIRED)
pkg_check_modules(KORVAL_THEORA REQUIRED IMPORTED_TARGET theora)
add_library(korval_theora_headers INTERFACE)
target_include_directories(korval_theora_headers SYSTEM INTERFACE
  $<TARGET_PROPERTY:PkgConfig::KORVAL_THEORA,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(korval_foundation PRIVATE korval_theora_headers)
target_link_libraries(korval_platform_linux PRIVATE korval_theora_headers)
target_link_libraries(korval_engine INTERFACE korval_theora_headers)
