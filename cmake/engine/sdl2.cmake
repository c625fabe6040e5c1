# SDL2 (Debian's libsdl2-dev): the platform layer's window, input, clipboard
# and message boxes.
find_package(SDL2 REQUIRED CONFIG)
target_link_libraries(korval_platform_linux PRIVATE SDL2::SDL2)
target_link_libraries(korval_engine INTERFACE SDL2::SDL2)
