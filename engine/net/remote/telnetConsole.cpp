// The remote console's listener, greeting and connections.
#include "net/remote/telnetConsole.h"

#include "console/console.h"
#include "core/secretText.h"
#include "net/remote/remoteListener.h"

#include <cstring>

namespace
{
// The one console, or null before createTelnetConsole and after destroyTelnetConsole.
// echoConsoleLine is static and reaches the connections through this pointer, so a line printed
// while the constructor still runs finds null and goes nowhere.
TelnetConsole* gTelnetConsole = nullptr;

const char Greeting[] = "Korval Telnet Remote Console\r\n\r\nEnter Password:";
} // namespace

TelnetConsole::TelnetConsole()
{
   Con::attachOutputListener(&TelnetConsole::echoConsoleLine);
}

TelnetConsole::~TelnetConsole()
{
   // Detached before the connections are freed: the pointer stays set until the delete is over, so
   // a line printed meanwhile would walk a list being torn down.
   Con::detachOutputListener(&TelnetConsole::echoConsoleLine);
   closeRemoteListener(mListenSocket);
   while (Connection* connection = mConnections)
   {
      mConnections = connection->next;
      if (connection->socket != Net::NoSocket)
         Net::closeAfterSending(connection->socket);
      delete connection;
   }
}

TelnetConsole* TelnetConsole::instance()
{
   return gTelnetConsole;
}

void createTelnetConsole()
{
   if (!gTelnetConsole)
      gTelnetConsole = new TelnetConsole;
}

void destroyTelnetConsole()
{
   delete gTelnetConsole;
   gTelnetConsole = nullptr;
}

void TelnetConsole::configure(S32 port, const char* consolePassword, const char* listenPassword, bool remoteEcho)
{
   // The stored port starts at -1, so configuring a fresh console with -1 stops here too, and the
   // passwords and echo flag passed along with an unchanged port are not stored.
   if (port == mPort)
      return;
   mRemoteEcho = remoteEcho;
   closeRemoteListener(mListenSocket);
   mPort = port;
   mListenSocket = openRemoteListener(port);
   // strnlen bounds the read as well as the copy: at most 32 characters are kept.
   mConsolePassword.assign(consolePassword, strnlen(consolePassword, MaxPasswordLength));
   mListenPassword.assign(listenPassword, strnlen(listenPassword, MaxPasswordLength));
}

bool TelnetConsole::passwordsAre(const char* consolePassword, const char* listenPassword) const
{
   // Both comparisons run before their results are joined, so a wrong console password doesn't
   // skip the second one.
   const bool console = sameSecret(mConsolePassword.data(), mConsolePassword.size(), consolePassword,
                                   std::strlen(consolePassword));
   const bool listen =
      sameSecret(mListenPassword.data(), mListenPassword.size(), listenPassword, std::strlen(listenPassword));
   return console && listen;
}

void TelnetConsole::pollConnections()
{
   if (mListenSocket != Net::NoSocket)
   {
      TransportAddress peer;
      const Net::Socket accepted = Net::acceptConnection(mListenSocket, peer);
      if (accepted != Net::NoSocket)
      {
         Con::printNormal("Telnet connection from %i.%i.%i.%i", peer.network[0], peer.network[1], peer.network[2],
                          peer.network[3]);
         Connection* connection = new Connection{accepted, {}, 0, PasswordTry, mConnections};
         // The poll runs on the frame's thread, so a slow peer must not make a socket call wait.
         Net::setSocketBlocking(accepted, false);
         Net::sendOnSocket(accepted, Greeting, sizeof(Greeting));
         mConnections = connection;
      }
   }
   // No login exists: every connection closes in the poll that greeted it,
   // unread, in a way that lets the caller read the whole greeting first.
   for (Connection* connection = mConnections; connection; connection = connection->next)
   {
      if (connection->socket == Net::NoSocket)
         continue;
      Net::closeAfterSending(connection->socket);
      connection->socket = Net::NoSocket;
   }
   // This pops closed entries from the head only. That empties the list, because the loop above
   // has closed each of them.
   while (mConnections && mConnections->socket == Net::NoSocket)
   {
      Connection* closed = mConnections;
      mConnections = closed->next;
      delete closed;
   }
}

void TelnetConsole::echoConsoleLine(ConsoleLogLevel, const char* text)
{
   if (!gTelnetConsole)
      return;
   const U32 length = U32(std::strlen(text));
   for (Connection* connection = gTelnetConsole->mConnections; connection; connection = connection->next)
   {
      // Connections start in PasswordTry, so they get no console output.
      if ((connection->state != ReadOnly && connection->state != FullAccess) || connection->socket == Net::NoSocket)
         continue;
      // The extra byte is the text's terminating zero, which goes out before the line end.
      Net::sendOnSocket(connection->socket, text, length + 1);
      Net::sendOnSocket(connection->socket, "\r\n", 2);
   }
}
