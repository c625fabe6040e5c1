// Process entry of the korval executable on Linux: the C library's heap
// tuned for the GL driver, and the argument vector (the executable's full
// path, then the arguments the shell already split) handed to the
// application object's run.
#include "platform/gameInterface.h"
#include "platform/platform.h"

#include <csignal>
#include <malloc.h>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
   // The engine's own memory comes from its manager; the GL driver's from the
   // C library. Mesa's software renderer takes its command and vertex memory
   // anew every frame, in blocks the library would map from the system and
   // give back each time, so that every frame faults them in and zeroes them
   // again: they stay in the heap instead.
   mallopt(M_MMAP_THRESHOLD, 64 << 20);
   mallopt(M_TRIM_THRESHOLD, 256 << 20);
   // A closed pipe on stdout or a socket must never end the run.
   std::signal(SIGPIPE, SIG_IGN);
   Platform::installQuitSignals();

   char executable[4096];
   const ssize_t length = readlink("/proc/self/exe", executable, sizeof(executable) - 1);
   executable[length > 0 ? length : 0] = '\0';

   std::vector<const char*> arguments;
   arguments.push_back(length > 0 ? executable : (argc > 0 ? argv[0] : ""));
   for (int i = 1; i < argc; ++i)
      arguments.push_back(argv[i]);
   return Game->run(S32(arguments.size()), arguments.data());
}
