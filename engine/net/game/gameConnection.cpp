// The game connection's handshake data and callbacks.
#include "net/game/gameConnection.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "core/secretText.h"
#include "net/connection/netInterface.h"
#include "net/connection/netStringTable.h"
#include "platform/platformNet.h"

#include <algorithm>

DEFINE_SCRIPT_CLASS(GameConnection);

// readConnectRequest compares this text exactly, so two builds with different names refuse each
// other with "CHR_GAME".
const char* const GameConnection::GameName = "Korval Engine Demo";

namespace
{
// Set by onConnectionMade at the initiating end only; a later connection made from this process
// replaces it.
SafeObjectPtr gServerConnection;

struct RemoteCreationRegistration
{
   // Runs while static objects are constructed, so the class is registered without any start-up
   // code having to call for it.
   RemoteCreationRegistration() { NetConnection::allowRemoteCreation(GameConnection::ownClassRep()); }
} gRemoteCreationRegistration;
S32 gLagThreshold = 0;
// A command's texts are short: a few of the longest texts a packet carries
// fit, a command that multiplies itself does not.
S32 gMaxArgumentBytes = 4096;
// Counts all arguments of a command together, the name and the plain ones too: a total of 8192
// bytes passes, 8193 fails the packet.
S32 gMaxCommandBytes = 8192;

} // namespace

void GameConnection::declareFields()
{
   Parent::declareFields();
   Con::bindVariable("Pref::Net::LagThreshold", TypeS32, &gLagThreshold);
   Con::bindVariable("Pref::Net::MaxArgumentBytes", TypeS32, &gMaxArgumentBytes);
   Con::bindVariable("Pref::Net::MaxCommandBytes", TypeS32, &gMaxCommandBytes);
}

// The variable is read at every call, so a preference changed by a script applies from the next
// command performed.
U32 GameConnection::commandArgumentLimit()
{
   return boundOf(gMaxArgumentBytes);
}

U32 GameConnection::commandLimit()
{
   return boundOf(gMaxCommandBytes);
}

GameConnection* GameConnection::serverConnection()
{
   return gServerConnection.getAs<GameConnection>();
}

// The reason is only stored here. onUnregister later hands it to the script's "onDrop" and to the
// peer, so it has to be set before the connection is deleted. Null becomes an empty text.
void GameConnection::setDisconnectReason(const char* reason)
{
   mDisconnectReason = reason ? reason : "";
   if (mDisconnectReason.size() > 255)
      mDisconnectReason.resize(255);
}

// Replaces the earlier arguments with copies. Texts past the sixteenth are dropped, because
// readConnectRequest refuses a request that announces more than MaxConnectArgs.
void GameConnection::setConnectArgs(S32 count, const char* const* args)
{
   mConnectArgs.clear();
   for (S32 i = 0; i < count && U32(i) < MaxConnectArgs; ++i)
      mConnectArgs.emplace_back(args[i]);
}

// The two ends report differently: the client's end calls its script at once, while the server's
// end just records a reason, which "onDrop" receives when the connection is unregistered.
// onConnectionDropped splits the same way.
void GameConnection::onConnectionTimedOut()
{
   if (isConnectionToServer())
   {
      Con::printNormal("Connection to server timed out");
      Con::callScriptMethod(this, 1, "onConnectionTimedOut");
   }
   else
   {
      Con::printNormal("Client %d timed out.", S32(getId()));
      setDisconnectReason("TimedOut");
   }
}

void GameConnection::onConnectRequestTimedOut()
{
   Con::callScriptMethod(this, 1, "onConnectRequestTimedOut");
}

void GameConnection::onConnectionDropped(const char* reason)
{
   if (isConnectionToServer())
   {
      Con::printNormal("Connection with server lost.");
      Con::callScriptMethod(this, 2, "onConnectionDropped", reason);
   }
   else
   {
      Con::printNormal("Client %d disconnected.", S32(getId()));
      setDisconnectReason(reason);
   }
}

void GameConnection::onConnectRequestRejected(const char* reason)
{
   Con::callScriptMethod(this, 2, "onConnectRequestRejected", reason);
}

void GameConnection::onConnectionError(const char* text)
{
   // The copy keeps the text readable through the script callback, whatever that does to the place
   // the text came from.
   const std::string error(text);
   if (isConnectionToServer())
   {
      Con::printNormal("Connection error: %s.", error.c_str());
      Con::callScriptMethod(this, 2, "onConnectionError", error.c_str());
   }
   else
   {
      Con::printNormal("Client %d packet error: %s.", S32(getId()), error.c_str());
      setDisconnectReason("Packet Error.");
   }
   // The callback may have deleted the connection already, so it is deleted only while still
   // registered and not yet marked as deleted.
   if (isRegistered() && !isDeleted())
      deleteSelf();
}

// Runs at both ends. The initiator marks itself as the connection to the server before the ghost
// tables open, then returns early; only the accepting end goes on to join the client group and run
// "onConnect".
void GameConnection::onConnectionMade(bool isInitiator)
{
   enableStringTranslation();
   if (isInitiator)
      setConnectionToServer();
   openGhostTables();
   if (isInitiator)
   {
      // Set before the callback, so that a script handling "onConnectionAccepted" can already send
      // commands through serverConnection().
      gServerConnection = this;
      Con::printNormal("Connection established %d", S32(getId()));
      Con::callScriptMethod(this, 1, "onConnectionAccepted");
      return;
   }
   if (SimGroup* clients = Sim::clientGroup())
      clients->addObject(this);
   // Set before "onConnect" runs, so a connection that the script deletes from inside that
   // callback still gets its "onDrop".
   mConnected = true;
   // Con::execute fills slot 1 with the object's id.
   std::vector<const char*> call{"onConnect", ""};
   // The call borrows the texts held in mConnectArgs. With the arguments "red" and "blue" it has
   // four slots: the function name, the id, "red" and "blue".
   for (const std::string& arg : mConnectArgs)
      call.push_back(arg.c_str());
   Con::execute(this, S32(call.size()), call.data());
}

// The order and types written here are what readConnectRequest reads back, the parent's part
// first; a field added or moved in one must change in the other as well.
void GameConnection::writeConnectRequest(BitStream& stream)
{
   Parent::writeConnectRequest(stream);
   stream.writeString8(GameName);
   stream.write(CurrentProtocolVersion);
   stream.write(MinProtocolVersion);
   stream.writeString8(mJoinPassword.c_str());
   stream.write(U32(mConnectArgs.size()));
   for (const std::string& arg : mConnectArgs)
      stream.writeString8(arg.c_str());
}

// Returns false to refuse, with the reason in error. The checks go from the cheapest to the
// script's own say: game name, protocol, password, argument count, then "onConnectRequest".
bool GameConnection::readConnectRequest(BitStream& stream, const char*& error)
{
   if (!Parent::readConnectRequest(stream, error))
      return false;
   char text[BitStream::StringBufferSize];
   stream.readString8(text);
   if (stream.hasError() || std::string(text) != GameName)
   {
      error = "CHR_GAME";
      return false;
   }
   U32 currentProtocol = 0;
   U32 minProtocol = 0;
   stream.read(&currentProtocol);
   stream.read(&minProtocol);
   stream.readString8(text);
   const std::string password(text);
   // Each end's current version must reach the other's minimum. With both constants at 12, a peer
   // whose current version is 11 is refused here, and one whose minimum is 13 by the next check.
   if (currentProtocol < MinProtocolVersion)
   {
      error = "CHR_PROTOCOL_LESS";
      return false;
   }
   if (minProtocol > CurrentProtocolVersion)
   {
      error = "CHR_PROTOCOL_GREATER";
      return false;
   }
   // The server settles on its own current version; writeConnectAccept sends this value back to
   // the client.
   mProtocolVersion = CurrentProtocolVersion;
   const char* serverPassword = Con::readVariable("Pref::Server::Password");
   // An unset or empty server password admits any client, whatever password it sent.
   if (serverPassword && *serverPassword && !sameSecret(password, serverPassword))
   {
      error = "CHR_PASSWORD";
      return false;
   }
   U32 argCount = 0;
   // The count comes from the peer, so it is bounded before the loop; 16 is accepted and 17
   // refused.
   if (!stream.read(&argCount) || argCount > MaxConnectArgs)
   {
      error = "CR_INVALID_ARGS";
      return false;
   }
   mConnectArgs.clear();
   for (U32 i = 0; i < argCount; ++i)
   {
      stream.readString8(text);
      mConnectArgs.emplace_back(text);
   }
   // One check after the loop covers every text read in it, so a request cut short never reaches
   // the script.
   if (stream.hasError())
   {
      error = "CR_INVALID_ARGS";
      return false;
   }

   char addressText[Net::AddressTextSize];
   Net::formatAddress(address(), addressText);
   std::vector<const char*> call;
   call.push_back("onConnectRequest");
   call.push_back("");
   call.push_back(addressText);
   for (const std::string& arg : mConnectArgs)
      call.push_back(arg.c_str());
   // The id is noted before the script runs, because the script may delete this connection.
   const SimId id = getId();
   const char* result = Con::execute(this, S32(call.size()), call.data());
   // Any non-empty result of "onConnectRequest" is a refusal, and its text becomes the reason; an
   // empty result admits the client.
   if (result && *result)
   {
      mRefusal = result;
      error = mRefusal.c_str();
      return false;
   }
   // The lookup by id tells whether the connection outlived the callback. If it did not, the
   // request fails with error left as it was.
   return Sim::findObjectById(id) == this;
}

void GameConnection::writeConnectAccept(BitStream& stream)
{
   Parent::writeConnectAccept(stream);
   stream.write(mProtocolVersion);
}

bool GameConnection::readConnectAccept(BitStream& stream, const char*& error)
{
   if (!Parent::readConnectAccept(stream, error))
      return false;
   U32 version = 0;
   // The client accepts exactly its own current version, with no range as in the request. Raising
   // CurrentProtocolVersion therefore shuts out servers that answer with the older one, even if
   // MinProtocolVersion stays low.
   if (!stream.read(&version) || version != CurrentProtocolVersion)
   {
      error = "CHR_PROTOCOL";
      return false;
   }
   mProtocolVersion = version;
   return true;
}

ReadResult GameConnection::readPacketData(BitStream& stream)
{
   // The stream borrows this local buffer for one packet. Reader and writer both begin each packet
   // with it zeroed, so a change to one side's handling belongs in the other too.
   char strings[BitStream::StringBufferSize] = {};
   stream.setStringBuffer(strings);
   ReadResult read = Parent::readPacketData(stream);
   // Taken back before returning, after a failed read as well, because the buffer ends with this
   // function and the stream may not.
   stream.setStringBuffer(nullptr);
   return read;
}

void GameConnection::writePacketData(BitStream& stream, PacketNotify* notify)
{
   char strings[BitStream::StringBufferSize] = {};
   stream.setStringBuffer(strings);
   Parent::writePacketData(stream, notify);
   stream.setStringBuffer(nullptr);
}

void GameConnection::onUnregister()
{
   // mConnected is set only where "onConnect" ran, so a refused request or a client's own
   // connection gives no "onDrop". Clearing it before the call keeps the callback from running
   // twice.
   if (!isConnectionToServer() && mConnected)
   {
      mConnected = false;
      Con::callScriptMethod(this, 2, "onDrop", mDisconnectReason.c_str());
   }
   // Only an established network connection tells its peer. This comes after "onDrop" and before
   // the parent's cleanup, and sends the reason as it stands by then.
   if (isNetworked() && isEstablished())
   {
      if (DemoNetInterface* net = DemoNetInterface::instance())
         net->emitDisconnect(this, mDisconnectReason.c_str());
   }
   Parent::onUnregister();
}
