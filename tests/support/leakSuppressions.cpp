// LeakSanitizer's suppressions for every test binary built with it, for
// blocks that are not ours: the message-bus library keeps a buffer for the
// whole process once SDL's video has started (even where it then finds no
// desktop), and libvorbisenc 1.3.7 loses one when it sets up six-channel
// (5.1) encoding for a test file.
extern "C" const char* __lsan_default_suppressions()
{
   return "leak:libdbus-1.so\n"
          "leak:vorbis_encode_setup_init\n";
}
