// Whole korval runs for the tests.
#include "support/korvalRun.h"
#include "support/buildPaths.h"

#include <cstdio>
#include <sys/wait.h>

KorvalRun runKorval(const ScratchFolder& folder, const std::string& arguments, const std::string& input)
{
   folder.writeFile("input.txt", input);
   // A sanitized korval reads the suppressions of the outside libraries'
   // blocks itself: ctest hands a discovered case only the first variable of
   // its environment list.
   const std::string command = "cd '" + folder.path() + "' && KORVAL_HEADLESS=1 LSAN_OPTIONS=suppressions='" +
                               buildPaths::sourceDir() + "/tests/support/lsan.supp' '" + buildPaths::korvalExecutable() + "' " + arguments +
                               " < input.txt 2> stderr.txt";
   KorvalRun run{"", -1};
   FILE* pipe = popen(command.c_str(), "r");
   if (!pipe)
      return run;
   char buffer[4096];
   size_t count;
   while ((count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
      run.out.append(buffer, count);
   const int status = pclose(pipe);
   run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
   return run;
}
