// DemoNetInterface: the owner of the program's datagram traffic. Connection
// packets go to the connection registered for the sender; the out-of-band
// connect handshake (challenge, connect request, accept or reject,
// disconnect) runs here without keeping state per challenge; pending
// attempts are resent and given up, idle connections pinged and dead ones
// dropped. Server-query datagrams go to onQueryPacket. Answers to addresses
// that have not joined draw on a budget of bytes.
#pragma once

#include "net/connection/hostBudget.h"
#include "platform/netServices.h"
#include "platform/transportAddress.h"

#include <vector>

class BitStream;
class NetConnection;

class DemoNetInterface : public NetInterface
{
public:
   enum PacketType : U8
   {
      ConnectChallengeRequest = 26,
      ConnectChallengeResponse = 30,
      ConnectRequest = 32,
      ConnectReject = 34,
      ConnectAccept = 36,
      Disconnect = 38,
      // Types up to this one belong to the server query.
      LastQueryPacketType = 22
   };

   DemoNetInterface();
   ~DemoNetInterface() override;

   // The interface of the program, or null.
   static DemoNetInterface* instance() { return sInstance; }

   void dispatchDatagram(const TransportAddress& sender, const U8* data, U32 size) override;
   void sendServerPackets() override;
   void sendClientPackets() override;
   void handleTimeouts() override;

   // Server-query datagrams; nothing until the server browser exists.
   virtual void onQueryPacket(const TransportAddress& sender, U32 type, BitStream& stream) {}

   void beginConnectAttempt(NetConnection* connection);
   void emitDisconnect(NetConnection* connection, const char* reason);
   void removePendingConnection(NetConnection* connection);
   bool isPending(const NetConnection* connection) const;

   // A server takes at most "$Pref::Server::MaxPlayers" (64 when it names
   // none) and a few more connections from clients, local ones counted;
   // further connect requests are rejected with this reason.
   static constexpr const char* ServerFullReason = "CR_SERVERFULL";
   static U32 clientConnectionLimit();
   static U32 clientConnectionCount();

   void setAllowConnections(bool allow) { mAllowConnections = allow; }
   bool allowsConnections() const { return mAllowConnections; }

   // Sends the answer built in the packet stream. An address that has not
   // joined gets it only while its share of the answer budget lasts (per
   // host and for every stranger together), so a forged sender can't make
   // the program send a third party more than a trickle.
   void sendAnswer(BitStream* stream, const TransportAddress& to);
   // Whether an answer could go to the address now, asked before building
   // one that runs script.
   bool mayAnswer(const TransportAddress& to);

   // The challenge digest of an address and connect sequence.
   void computeChallengeDigest(const TransportAddress& address, U32 sequence, U32 digest[4]);
   // A fresh connect sequence: a random base plus the virtual milliseconds.
   U32 nextConnectSequence();

private:
   void sendPackets(bool toServer);
   void sendChallengeRequest(NetConnection* connection);
   void sendConnectRequest(NetConnection* connection);
   void sendConnectAccept(NetConnection* connection);
   void sendConnectReject(const TransportAddress& to, U32 sequence, const char* reason);

   void handleChallengeRequest(const TransportAddress& sender, BitStream& stream);
   void handleChallengeResponse(const TransportAddress& sender, BitStream& stream);
   void handleConnectRequest(const TransportAddress& sender, BitStream& stream);
   void handleConnectAccept(const TransportAddress& sender, BitStream& stream);
   void handleConnectReject(const TransportAddress& sender, BitStream& stream);
   void handleDisconnect(const TransportAddress& sender, BitStream& stream);
   NetConnection* findPending(const TransportAddress& sender, U32 sequence) const;
   void fillRandomData();

   std::vector<NetConnection*> mPendingConnections;
   U32 mLastTimeoutCheckTime = 0;
   U32 mRandomData[12] = {};
   bool mRandomDataInitialized = false;
   bool mConnectBaseInitialized = false;
   U32 mConnectSequenceBase = 0;
   bool mAllowConnections = true;
   HostBudget mStrangerAnswers;

   static DemoNetInterface* sInstance;
};
