# Image coders (Debian's libpng-dev, libjpeg62-turbo-dev and libgif-dev): the
# bitmap readers and writers. The GL headers (libgl-dev) only lend the 16-bit
# texture conversion its format values; nothing links GL.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
target_link_libraries(korval_dgl PRIVATE PNG::PNG JPEG::JPEG GIF::GIF)
target_link_libraries(korval_engine INTERFACE PNG::PNG JPEG::JPEG GIF::GIF)
