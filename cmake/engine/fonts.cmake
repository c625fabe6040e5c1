# FreeType and fontconfig (Debian's libfreetype-dev and libfontconfig-dev):
# the platform glyph rasteriser. korval compiles against their headers and
# opens the libraries when it first rasterises a glyph
# (engine/platformLinux/fontLibraries.cpp).
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
add_library(korval_font_headers INTERFACE)
target_include_directories(korval_font_headers SYSTEM INTERFACE
  $<TARGET_PROPERTY:Freetype::Freetype,INTERFACE_INCLUDE_DIRECTORIES>
  $<TARGET_PROPERTY:Fontconfig::Fontconfig,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(korval_platform_linux PRIVATE korval_font_headers)
target_link_libraries(korval_engine INTERFACE korval_font_headers)
