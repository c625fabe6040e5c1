// LeakSanitizer's suppressions for every test binary built with it: the
// message-bus library keeps a buffer for the whole process once SDL's video
// has started (even where it then finds no desktop); that block is not ours.
extern "C" const char* __lsan_default_suppressions()
{
   return "leak:libdbus-1.so\n";
}
