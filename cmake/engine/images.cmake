# Image coders (Debian's libpng-dev, libjpeg62-turbo-dev and libgif-dev): the
# bitmap readers and writers. The engine compiles against their headers only:
# korval opens each library when it first calls it
# (engine/platformLinux/imageLibraries.cpp). The GL headers (libgl-dev) only
# lend the 16-bit texture conversion its format values; nothing links GL.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
korval_library_headers(korval_image_headers OF PNG::PNG JPEG::JPEG GIF::GIF FOR korval_dgl korval_platform_linux)
target_link_libraries(korval_run_time_libraries INTERFACE PNG::PNG JPEG::JPEG GIF::GIF)
