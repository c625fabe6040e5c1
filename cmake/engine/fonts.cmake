# FreeType and fontconfig (Debian's libfreetype-dev and libfontconfig-dev):
# the platform glyph rasteriser. korval compiles against their headers and
# opens the libraries when it first rasterises a glyph
# (engine/platformLinux/fontLibraries.cpp).
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
korval_library_headers(korval_font_headers OF Freetype::Freetype Fontconfig::Fontconfig FOR korval_platform_linux)
