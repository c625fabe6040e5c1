// Runs the korval executable as its own process, headless, inside a scratch
// folder: for tests of whole runs (journals recorded and played back), to its
// end or in the background while a test drives its window.
#pragma once

#include "support/scratchFolder.h"

#include <string>

#include <sys/types.h>

struct KorvalRun
{
   // Standard output; standard error goes to stderr.txt in the folder.
   std::string out;
   // -1 when korval did not end normally.
   int exitCode;
};

// A datagram port on 127.0.0.1 that nobody holds right now, from the system.
int freeDatagramPort();
// The same for a stream port.
int freeStreamPort();

// korval with the arguments (shell words) in the folder, input on its
// standard input.
KorvalRun runKorval(const ScratchFolder& folder, const std::string& arguments, const std::string& input);

// korval started in the background on the same terms as runKorval, its
// standard output in stdout.txt and its errors in stderr.txt of the folder.
// Ended (SIGTERM, then SIGKILL) when the object goes and it still runs.
class KorvalProcess
{
public:
   // Another build of korval's start-up may be named (buildPaths).
   KorvalProcess(const ScratchFolder& folder, const std::string& arguments, const std::string& executable = "");
   ~KorvalProcess();

   KorvalProcess(const KorvalProcess&) = delete;
   KorvalProcess& operator=(const KorvalProcess&) = delete;

   // True once the standard output holds the text after everything an
   // earlier wait found, within the time; false when korval ends first.
   bool waitForOutput(const std::string& text, int timeoutMs);
   // The exit code once korval ended within the time; -1 otherwise.
   int waitForExit(int timeoutMs);
   std::string output() const;
   pid_t pid() const { return mPid; }

private:
   bool running();

   const ScratchFolder& mFolder;
   pid_t mPid = -1;
   int mExitCode = -1;
   size_t mSeen = 0;
};
