# SDL2 (Debian's libsdl2-dev): the platform layer's window, input, clipboard and
# message boxes, and the GL context over the window. The engine compiles
# against its headers only: korval opens the library when it first calls it
# (engine/platformLinux/sdlLibrary.cpp), so a run that never does maps none
# of it. Test and benchmark binaries, which drive SDL themselves (virtual
# joysticks, pushed events), link it.
find_package(SDL2 REQUIRED CONFIG)
# Besides the platform layer: the GL context layer over SDL sits with the
# screenshot writer it hands frames to (dgl), and the OpenGL device has its
# detection window and display modes (video).
korval_library_headers(korval_sdl2_headers OF SDL2::SDL2 FOR korval_platform_linux korval_dgl korval_video)
