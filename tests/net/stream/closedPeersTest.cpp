// Callers of a korval TCP listener on 127.0.0.1 that connect and close: once
// the peer is gone its socket is closed by the engine, whether a TCPObject
// took the caller over (the object stays for the script) or nobody did. The
// descriptors are counted in the process; every wait is bounded.
#include "net/support/tcpPeer.h"
#include "support/korvalRun.h"
#include "support/outputLines.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace
{
// The sockets among the process's descriptors.
int socketCount(pid_t pid)
{
   const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
   DIR* listing = opendir(folder.c_str());
   if (!listing)
      return -1;
   int count = 0;
   while (dirent* entry = readdir(listing))
   {
      char target[256];
      const ssize_t length = readlink((folder + "/" + entry->d_name).c_str(), target, sizeof(target) - 1);
      if (length > 0 && std::string(target, size_t(length)).compare(0, 7, "socket:") == 0)
         ++count;
   }
   closedir(listing);
   return count;
}

// Waits, within the time, for the count to come down to at most the bound.
int socketsDownTo(pid_t pid, int bound, int timeoutMs)
{
   const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
   int count = socketCount(pid);
   while (count > bound && std::chrono::steady_clock::now() < end)
   {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      count = socketCount(pid);
   }
   return count;
}
} // namespace

TEST(ClosedPeersTest, ASocketWhosePeerClosedIsClosedAndTheObjectStays)
{
   const int callers = 40;
   for (const bool adopt : {true, false})
   {
      SCOPED_TRACE(adopt ? "taken over" : "not taken over");
      const int port = freeStreamPort();
      ScratchFolder folder;
      // The last of the callers is always taken over: its disconnect tells
      // that the others' came before. One more caller ends the run.
      folder.writeFile("main.cs", "$adopt = " + std::to_string(adopt) + "; $callers = " + std::to_string(callers) +
                                     ";\n" + R"(
         new TCPObject(Server);
         function Server::onConnectRequest(%this, %address, %tag)
         {
            $count++;
            echo("CALLER" SPC $count);
            if ($count > $callers + 1)
               quit();
            else if ($adopt || $count > $callers)
               new TCPObject("Conn" @ $count, %tag);
         }
         function TCPObject::onDisconnect(%this)
         {
            if (%this.getName() $= "Conn" @ ($callers + 1))
               echo("LASTGONE" SPC TCPGroup.getCount());
         }
         Server.listen()" + std::to_string(port) +
                                     R"();
         echo("LISTENING");
         schedule(60000, 0, quit);
      )");
      KorvalProcess korval(folder, "main.cs");
      ASSERT_TRUE(korval.waitForOutput("LISTENING", 30000));
      const int before = socketCount(korval.pid());
      ASSERT_GT(before, 0);
      // One at a time, so the listener's short backlog never overflows.
      for (int i = 1; i <= callers + 1; ++i)
      {
         TcpPeer peer;
         ASSERT_TRUE(peer.connect(port, 30000));
         ASSERT_TRUE(korval.waitForOutput("CALLER " + std::to_string(i) + "\n", 30000));
         peer.close();
      }
      // The listener and the objects made stay in the group.
      const int objects = 1 + (adopt ? callers + 1 : 1);
      ASSERT_TRUE(korval.waitForOutput("LASTGONE " + std::to_string(objects), 30000));
      EXPECT_EQ(before, socketsDownTo(korval.pid(), before, 10000));
      TcpPeer last;
      ASSERT_TRUE(last.connect(port, 30000));
      EXPECT_EQ(0, korval.waitForExit(30000));
   }
}
