// TelnetConsole: the remote console's listener. Each caller is greeted with
// the console's name and a password prompt, and the connection is closed in
// the same poll: no login exists yet, so nothing a caller sends is ever run
// or even read. It listens on 127.0.0.1 unless "$Pref::Net::AdminBindAddress"
// names another address. The passwords, the echo flag, the line buffers and
// the echo to logged-in connections are kept for a login step to come; the
// passwords are never printed.
#pragma once

#include "platform/logSink.h"
#include "platform/platformNet.h"

#include <string>

class TelnetConsole
{
public:
   static const U32 MaxPasswordLength = 32;
   static const U32 LineBufferSize = 512;

   // Connection states; nothing moves a connection out of the first yet.
   enum ConnectionState : U32
   {
      PasswordTry = 0,
      ReadOnly = 4,
      FullAccess = 5
   };

   TelnetConsole();
   ~TelnetConsole();
   TelnetConsole(const TelnetConsole&) = delete;
   TelnetConsole& operator=(const TelnetConsole&) = delete;

   static TelnetConsole* instance();

   // A port equal to the stored one changes nothing at all; else the
   // listener is closed, and opened on the new port unless it is 0 or -1.
   void configure(S32 port, const char* consolePassword, const char* listenPassword, bool remoteEcho);
   // Once a frame: greets one waiting caller and closes every connection.
   void pollConnections();

   S32 port() const { return mPort; }
   bool isListening() const { return mListenSocket != Net::NoSocket; }
   bool remoteEcho() const { return mRemoteEcho; }
   // For the rules on keeping them: whether the stored passwords are these.
   bool passwordsAre(const char* consolePassword, const char* listenPassword) const;

private:
   struct Connection
   {
      Net::Socket socket;
      char lineBuffer[LineBufferSize];
      U32 lineLength;
      U32 state;
      Connection* next;
   };

   static void echoConsoleLine(ConsoleLogLevel level, const char* text);

   Net::Socket mListenSocket = Net::NoSocket;
   S32 mPort = -1;
   bool mRemoteEcho = false;
   std::string mConsolePassword;
   std::string mListenPassword;
   Connection* mConnections = nullptr;
};

void createTelnetConsole();
void destroyTelnetConsole();
