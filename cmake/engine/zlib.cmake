# zlib (Debian's zlib1g-dev): raw inflate of zip archive entries, deflate of
# written ones, and CRC-32. Its header is a system one; korval opens the
# library when it first calls it (engine/platformLinux/zlibLibrary.cpp).
find_package(ZLIB REQUIRED)
target_link_libraries(korval_run_time_libraries INTERFACE ZLIB::ZLIB)
