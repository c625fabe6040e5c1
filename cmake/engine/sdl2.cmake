# SDL2 (Debian's libsdl2-dev): the platform layer's window, input, clipboard and
# message boxes, and the GL context over the window.
find_package(SDL2 REQUIRED CONFIG)
target_link_libraries(korval_platform_linux PRIVATE SDL2::SDL2)
# The GL context layer over SDL sits with the screenshot writer it hands frames to.
target_link_libraries(korval_dgl PRIVATE SDL2::SDL2)
# The OpenGL device's detection window and display modes.
target_link_libraries(korval_video PRIVATE SDL2::SDL2)
target_link_libraries(korval_engine INTERFACE SDL2::SDL2)
