# FreeType and fontconfig (Debian's libfreetype-dev and libfontconfig-dev):
# the platform glyph rasteriser.
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
target_link_libraries(korval_platform_linux PRIVATE Freetype::Freetype Fontconfig::Fontconfig)
target_link_libraries(korval_engine INTERFACE Freetype::Freetype Fontconfig::Fontconfig)
