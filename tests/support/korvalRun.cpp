// Whole korval runs for the tests.
#include "support/korvalRun.h"

#include <cstdio>
#include <sys/wait.h>

KorvalRun runKorval(const ScratchFolder& folder, const std::string& arguments, const std::string& input)
{
   folder.writeFile("input.txt", input);
   const std::string command = "cd '" + folder.path() + "' && KORVAL_HEADLESS=1 '" KORVAL_EXECUTABLE "' " +
                               arguments + " < input.txt 2> stderr.txt";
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
