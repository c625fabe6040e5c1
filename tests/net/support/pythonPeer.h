// A Python peer of the network tests, run in the background: a script of the
// source tree started with a port file as its first argument, into which it
// writes its port once it listens. It is stopped when the object goes.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

class PythonPeer
{
public:
   // The script's path is relative to the checkout's top folder.
   PythonPeer(const std::string& script, const std::string& portFile, const std::vector<std::string>& arguments);
   ~PythonPeer();
   PythonPeer(const PythonPeer&) = delete;
   PythonPeer& operator=(const PythonPeer&) = delete;

   // The port once the peer listens; 0 when it didn't within ten seconds.
   int port() const;

private:
   std::string mPortFile;
   pid_t mPid = -1;
};
