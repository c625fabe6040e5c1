# SDL2 (Debian's libsdl2-dev): the platform layer's window, input, clipboard and
# message boxes, and the GL context over the window. The engine compiles
# against its headers only: korval opens the library when it first calls it
# (engine/platformLinux/sdlLibrary.cpp), so a run that never does maps none
# of it. Test and benchmark binaries, which drive SDL themselves (virtual
# joysticks, pushed events), link it.
find_package(SDL2 REQUIRED CONFIG)
add_library(korval_sdl2_headers INTERFACE)
target_include_directories(korval_sdl2_headers SYSTEM INTERFACE
  $<TARGET_PROPERTY:SDL2::SDL2,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(korval_platform_linux PRIVATE korval_sdl2_headers)
# The GL context layer over SDL sits with the screenshot writer it hands frames to.
target_link_libraries(korval_dgl PRIVATE korval_sdl2_headers)
# The OpenGL device's detection window and display modes.
target_link_libraries(korval_video PRIVATE korval_sdl2_headers)
target_link_libraries(korval_engine INTERFACE korval_sdl2_headers)
