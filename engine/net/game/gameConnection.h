// GameConnection: the connection games use. It adds the game's identity and
// protocol version, a join password and connect arguments to the handshake,
// turns connection events into script callbacks, keeps the client's server
// connection and puts a server's clients into "ClientGroup".
#pragma once

#include "net/connection/netConnection.h"

#include <string>
#include <vector>

class GameConnection : public NetConnection
{
   DECLARE_SCRIPT_CLASS(GameConnection, NetConnection);

public:
   static const char* const GameName;
   static const U32 CurrentProtocolVersion = 12;
   static const U32 MinProtocolVersion = 12;
   static const U32 MaxConnectArgs = 16;

   GameConnection() = default;
   static void declareFields();

   bool allowsRemoteCreation() const override { return true; }
   void onConnectionTimedOut() override;
   void onConnectRequestTimedOut() override;
   void onConnectionDropped(const char* reason) override;
   void onConnectRequestRejected(const char* reason) override;
   void onConnectionMade(bool isInitiator) override;
   void writeConnectRequest(BitStream& stream) override;
   bool readConnectRequest(BitStream& stream, const char*& error) override;
   void writeConnectAccept(BitStream& stream) override;
   bool readConnectAccept(BitStream& stream, const char*& error) override;
   ReadResult readPacketData(BitStream& stream) override;
   void writePacketData(BitStream& stream, PacketNotify* notify) override;
   void onConnectionError(const char* text) override;

   void setDisconnectReason(const char* reason);
   void setJoinPassword(const char* password) { mJoinPassword = password; }
   void setConnectArgs(S32 count, const char* const* args);

   // The client's connection to its server, or null.
   static GameConnection* serverConnection();

   // The bytes a received remote command may come to once its tags are
   // expanded, for one argument and for the whole command
   // ("$Pref::Net::MaxArgumentBytes", "$Pref::Net::MaxCommandBytes"); a
   // longer one is an error of its packet.
   static U32 commandArgumentLimit();
   static U32 commandLimit();

protected:
   void onUnregister() override;

private:
   std::string mDisconnectReason;
   std::vector<std::string> mConnectArgs;
   std::string mJoinPassword;
   U32 mProtocolVersion = 0;
   // onConnect ran: the server end tells "onDrop" when it goes.
   bool mConnected = false;
   // The reject text handed back to the interface outlives the call.
   std::string mRefusal;
};

// A command for the peer to run as "serverCmd"/"clientCmd" + name; argv[0]
// must be a tagged value.
void sendRemoteCommand(NetConnection* connection, S32 argc, const char* const* argv);
