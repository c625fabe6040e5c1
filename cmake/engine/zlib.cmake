# zlib (Debian's zlib1g-dev): raw inflate of zip archive entries.
find_package(ZLIB REQUIRED)
target_link_libraries(korval_deps INTERFACE ZLIB::ZLIB)
