// Process entry of the korval executable on Linux: the argument vector (the
// executable's full path, then the arguments the shell already split) handed
// to the application object's run.
#include "platform/gameInterface.h"
#include "platform/platform.h"

#include <csignal>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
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
