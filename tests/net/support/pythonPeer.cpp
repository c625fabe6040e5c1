// Python peers: started with fork and exec, stopped with SIGTERM.
#include "net/support/pythonPeer.h"

#include "support/buildPaths.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

// Starts a Python script as a child process and ends it when the object goes. The child reports
// its port through the file named by its first argument, which port() polls until there is text in
// it; the destructor sends SIGTERM and then waits, so no zombie is left behind.
PythonPeer::PythonPeer(const std::string& script, const std::string& portFile,
                       const std::vector<std::string>& arguments)
   : mPortFile(portFile)
{
   std::vector<std::string> words = {"python3", buildPaths::sourceDir() + "/" + script, portFile};
   words.insert(words.end(), arguments.begin(), arguments.end());
   std::vector<char*> argv;
   for (std::string& word : words)
      argv.push_back(&word[0]);
   // execvp finds the end of the arguments by this null; the pointers stay good because words is
   // no longer changed.
   argv.push_back(nullptr);
   mPid = fork();
   if (mPid == 0)
   {
      execvp("python3", argv.data());
      _exit(127);
   }
}

PythonPeer::~PythonPeer()
{
   if (mPid <= 0)
      return;
   kill(mPid, SIGTERM);
   waitpid(mPid, nullptr, 0);
}

int PythonPeer::port() const
{
   // 500 rounds of 20 ms make the ten seconds.
   for (int wait = 0; wait < 500; ++wait)
   {
      std::ifstream in(mPortFile);
      std::stringstream text;
      text << in.rdbuf();
      if (!text.str().empty())
         return std::stoi(text.str());
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
   }
   return 0;
}
