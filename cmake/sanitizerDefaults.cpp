// Built into every program of a sanitizer build (korval, the test binaries and
// the fuzz targets): the AddressSanitizer options they all run with, so a run
// by hand and a run under ctest or CI behave alike.
//
// intercept_tls_get_addr=0: with it on, LeakSanitizer records each block of
// thread-local storage a loaded library asks for, and on this glibc it guesses
// a block's bounds from the 16 bytes before it whenever the block happens to
// start 16 bytes into a page. A heap block that lands there gives a made-up
// range, and the leak check at exit then dies reading it ("Tracer caught
// signal 11"), in whichever program the heap's layout put it. Without the
// interception those blocks are still scanned: they are heap blocks, reached
// from the thread's own table of them, which LeakSanitizer reaches from the
// thread's static storage.
extern "C" const char* __asan_default_options()
{
   return "intercept_tls_get_addr=0";
}
