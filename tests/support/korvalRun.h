// Runs the korval executable as its own process, headless, inside a scratch
// folder: for tests of whole runs (journals recorded and played back).
#pragma once

#include "support/scratchFolder.h"

#include <string>

struct KorvalRun
{
   // Standard output; standard error goes to stderr.txt in the folder.
   std::string out;
   // -1 when korval did not end normally.
   int exitCode;
};

// korval with the arguments (shell words) in the folder, input on its
// standard input.
KorvalRun runKorval(const ScratchFolder& folder, const std::string& arguments, const std::string& input);
