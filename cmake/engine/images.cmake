# Image coders (Debian's libpng-dev, libjpeg62-turbo-dev and libgif-dev): the
# bitmap readers and writers. The engine compiles against their headers only:
# korval opens each library when it first calls it
# (engine/platformLinux/imageLibraries.cpp). The GL headers (libgl-dev) only
# lend the 16-bit texture conversion its format values; nothing links GL.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
add_library(korval_image_headers INTERFACE)
target_include_directories(korval_image_headers SYSTEM INTERFACE
  $<TARGET_PROPERTY:PNG::PNG,INTERFACE_INCLUDE_DIRECTORIES>
  $<TARGET_PROPERTY:JPEG::JPEG,INTERFACE_INCLUDE_DIRECTORIES>
  $<TARGET_PROPERTY:GIF::GIF,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(korval_dgl PRIVATE korval_image_headers)
target_link_libraries(korval_platform_linux PRIVATE korval_image_headers)
target_link_libraries(korval_engine INTERFACE korval_image_headers)
target_link_libraries(korval_run_time_libraries INTERFACE PNG::PNG JPEG::JPEG GIF::GIF)
