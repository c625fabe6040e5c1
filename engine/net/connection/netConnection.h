// NetConnection: one end of a connection between two programs, or between
// the client and the server inside one program. It paces its data packets,
// negotiates rates with its peer, simulates loss and latency on request, and
// carries the connection's events and ghost updates in each packet. It is a
// group, so it owns what it receives.
//
// A received datagram's way: DemoNetInterface::dispatchDatagram finds the
// connection of its sender; receivePacket has the protocol read the header
// (ConnectionProtocol::receiveHeader), then readPacketBody reads the rates
// and readPacketData the events (readEvents: NetEvent::readPayload, then
// perform) and the ghosts (readGhosts: NetObject::readUpdate). Each reader
// returns a ReadResult; the first error ends the packet, and then the
// connection (onConnectionError).
#pragma once

#include "console/objects/simSet.h"
#include "net/connection/readResult.h"
#include "net/protocol/connectionProtocol.h"
#include "platform/transportAddress.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class BitStream;
class ConnectionStringTable;
class NetEvent;
class NetObject;
class DemoNetInterface;
class Stream;
struct GhostEntry;
struct GhostSend;

class NetConnection : public ConnectionProtocol, public SimGroup
{
   DECLARE_SCRIPT_CLASS(NetConnection, SimGroup);

public:
   enum ConnectionFlags : U32
   {
      ConnectionToServer = 1 << 0,
      Networked = 1 << 3
   };
   enum PendingState : U32
   {
      NotPending = 0,
      AwaitingChallengeResponse = 1,
      AwaitingConnectResponse = 3
   };
   struct NetRate
   {
      U32 updateDelay;
      U32 packetSize;
      bool changed;
   };
   struct EventNote
   {
      NetEvent* event;
      S32 sequence;
      // What the event counted against its queue's bound.
      U32 bytes;
      EventNote* next;
   };
   // Events in a queue and the bytes they hold.
   struct EventLoad
   {
      U32 events = 0;
      U32 bytes = 0;
   };
   struct PacketNotify
   {
      bool rateChanged = false;
      bool maxRateChanged = false;
      U32 sendTime = 0;
      EventNote* eventList = nullptr;
      GhostSend* ghostList = nullptr;
      PacketNotify* next = nullptr;
   };

   // At most this many ordered events beyond the last acknowledged one.
   static const S32 OrderedEventWindow = 126;

   NetConnection();
   ~NetConnection() override;

   static void declareFields();
   static void bindPreferences();
   // The bound a preference sets: at least 1, whatever a script wrote.
   static U32 boundOf(S32 preference);

   // A peer may have objects of these classes made here; a class says so
   // once, before any connect request, and its allowsRemoteCreation agrees.
   static void allowRemoteCreation(const AbstractClassRep* record);
   static bool isRemotelyCreatable(const AbstractClassRep* record);

   // --- Connection hooks, in handshake order
   virtual bool allowsRemoteCreation() const { return false; }
   virtual void onConnectionTimedOut() {}
   virtual void onConnectRequestTimedOut() {}
   virtual void onConnectionDropped(const char* reason) {}
   virtual void onConnectRequestRejected(const char* reason) {}
   virtual void onConnectionMade(bool isInitiator) {}
   virtual void onConnectAcceptFailed(const char* reason) { onConnectRequestRejected(reason); }
   virtual void writeConnectRequest(BitStream& stream);
   // False refuses; `error` is the text sent back, or null for silence.
   virtual bool readConnectRequest(BitStream& stream, const char*& error);
   virtual void writeConnectAccept(BitStream& stream) {}
   virtual bool readConnectAccept(BitStream& stream, const char*& error) { return true; }
   virtual void enterEstablished();
   virtual PacketNotify* newPacketNotify() { return new PacketNotify; }
   // The events and ghosts of a data packet, up to the first error.
   virtual ReadResult readPacketData(BitStream& stream);
   virtual void writePacketData(BitStream& stream, PacketNotify* notify);
   virtual void onPacketDelivered(PacketNotify* notify);
   virtual void onPacketLost(PacketNotify* notify);
   virtual void onConnectionError(const char* text) {}
   // Ghosting's control messages, checked against the direction they came.
   virtual ReadResult onControlMessage(U32 type, U32 sequence, U32 count);
   // Files were fetched: the waiting ghost-always objects are tried again.
   virtual ReadResult continueGhostAlways();

   // --- Sending
   void sendPacketIfDue(bool force);
   bool keepAliveExpired(U32 now);
   void checkMaxRate();
   bool queueEvent(NetEvent* event);
   void setSimulatedNetParams(F32 packetLoss, U32 latency)
   {
      mSimulatedLoss = packetLoss;
      mSimulatedLatency = latency;
   }
   void transmitPacket(BitStream& stream) override;
   // One datagram from the peer: the protocol's header, then the body of a
   // new data packet.
   void receivePacket(BitStream& stream);

   // --- Events
   void writeEvents(BitStream& stream, PacketNotify* notify);
   ReadResult readEvents(BitStream& stream);
   void eventsDelivered(PacketNotify* notify);
   void eventsLost(PacketNotify* notify);
   void releaseAllEvents();

   // --- Ghosting (server side: the ghost array; client side: the ghosts)
   enum
   {
      MaxGhostCount = 4096,
      GhostIndexBitSize = 12,
      // A peer's waiting ghost-always objects, at most.
      MaxGhostAlwaysWaiting = 4096
   };
   enum ControlMessage : U32
   {
      GhostAlwaysDone = 0,
      ReadyForNormalGhosts = 1,
      EndGhosting = 2,
      GhostAlwaysStarting = 3,
      SendNextDownloadRequest = 4,
      FileDownloadSizeMessage = 5
   };
   // A connection to a server gets the ghost table, one to a client the
   // ghost array; opened when the connection is made, they take memory only
   // as ghosts come: entries and slots are made in blocks of indexes, a
   // block when an index of it is first used.
   void openGhostTables();
   bool hasGhostArray() const { return mGhostsToClient; }
   bool hasLocalGhosts() const { return mLocalGhostTable; }
   // What the ghost tables take in memory.
   U32 ghostTableBytes() const;
   bool isGhosting() const { return mGhosting; }
   bool isScoping() const { return mScoping; }
   U32 ghostingSequence() const { return mGhostingSequence; }
   void activateGhosting();
   void resetGhosting();
   void scopeObject(NetObject* object);
   void pinObjectLocally(NetObject* object);
   void unpinObjectLocally(NetObject* object);
   void retireGhost(GhostEntry* entry);
   void releaseGhostEntry(GhostEntry* entry);
   void addEntryDirtyBits(GhostEntry* entry, U32 bits);
   // -1 while the object's ghost is not there, or in creation or deletion.
   S32 ghostIndexOf(NetObject* object) const;
   NetObject* resolveGhost(S32 index) const;
   NetObject* resolveGhostParent(S32 index) const;
   GhostEntry* ghostEntry(U32 index) const;
   U32 ghostsActive() const { return mGhostsActive; }
   U32 updateRegionEnd() const { return mGhostZeroUpdateIndex; }
   U32 freeRegionStart() const { return mGhostFreeIndex; }
   void setScopeObject(NetObject* object);
   void writeGhosts(BitStream& stream, PacketNotify* notify);
   ReadResult readGhosts(BitStream& stream);
   void ghostsDelivered(PacketNotify* notify);
   void ghostsLost(PacketNotify* notify);
   // A ghost deleted here leaves the table.
   void forgetGhost(NetObject* ghost);
   // A ghost-always object read from the server, to be registered in order;
   // null marks the end of the set.
   ReadResult queueGhostAlways(NetObject* object);
   U32 ghostAlwaysWaiting() const { return U32(mGhostAlwaysWaiting.size()); }
   void sendControlMessage(U32 type, U32 sequence, U32 count = 0);

   // --- Downloads
   enum
   {
      FileChunkSize = 63,
      ChunksInFlight = 32,
      MaxRequestPaths = 31,
      MaxDownloadSize = 16 * 1024 * 1024
   };
   std::vector<std::string>& missingFiles() { return mMissingFiles; }
   ReadResult requestNextFile();
   bool startSendingFile(const char* path);
   void sendNextChunk();
   ReadResult receiveChunk(const U8* bytes, U32 length);
   void onFileRequest(const std::vector<std::string>& paths);
   ReadResult onFileSizeMessage(U32 size);
   bool isSendingFile() const { return mSendingFile != nullptr; }
   U32 filesDownloaded() const { return mFilesDownloaded; }
   // Whether a peer may be sent the file, and whether one it sent may be saved.
   static bool isSendablePath(const char* path);
   static bool isSavablePath(const char* path);
   // Server side: a ghost (or anything else sent to this client) that refers
   // to a file names it here while it is written. A client is sent only the
   // files named to it and those under a folder of
   // "$Pref::Server::DownloadFolders" (';' between folders of the game,
   // "art/shared;levels"); what else it asks for is refused as if the server
   // had no such file.
   void nameFile(const char* path);
   bool mayServe(const char* path) const;

   // --- Bounds. A networked connection holds at most so many events, and
   // bytes of events, each way: queued to send and not yet acknowledged, and
   // received and waiting their turn ("$Pref::Net::MaxQueuedEvents",
   // "$Pref::Net::MaxQueuedBytes"). A client sends a server at most so many
   // events in a packet and a second ("$Pref::Net::MaxEventsPerPacket",
   // "$Pref::Net::MaxEventsPerSecond", bursts of twice that). A connection
   // over a bound queues nothing more and is dropped as after an error of
   // its packet, the bound in the error's text: while a packet of its is
   // read, at the packet's end; otherwise at its next send.
   const EventLoad& outgoingEvents() const { return mOutgoing; }
   const EventLoad& incomingEvents() const { return mIncoming; }
   // Event notes kept for reuse, by every connection together. A connection
   // that goes leaves no more than a few thousand.
   static U32 spareEventNotes();

   // --- Strings
   ConnectionStringTable* stringTable() const { return mStringTable.get(); }
   void enableStringTranslation();
   // Maps a tagged value's tag on this connection before it is sent.
   void ensureStringMapped(const char* argument);

   // --- State
   U32 connectionFlags() const { return mConnectionFlags; }
   bool isConnectionToServer() const { return (mConnectionFlags & ConnectionToServer) != 0; }
   bool isNetworked() const { return (mConnectionFlags & Networked) != 0; }
   bool isEstablished() const { return mEstablished; }
   bool isLocal() const { return mRemoteConnection.get() != nullptr; }
   NetConnection* remoteConnection() const { return mRemoteConnection.getAs<NetConnection>(); }
   const TransportAddress& address() const { return mAddress; }
   void setAddress(const TransportAddress& address) { mAddress = address; }
   void setConnectionToServer() { mConnectionFlags |= ConnectionToServer; }
   void setNetworked() { mConnectionFlags |= Networked; }
   const NetRate& currentRate() const { return mCurrentRate; }
   const NetRate& maxRate() const { return mMaxRate; }
   F32 roundTripTime() const { return mRoundTripTime; }
   U32 notifyCount() const;

   // "" on success, else the error text; on failure both ends are deleted.
   std::string connectLocal();
   void connect(const char* address);

   // The established connections, newest first.
   static NetConnection* firstConnection() { return sConnectionList; }
   NetConnection* nextConnection() const { return mNextConnection; }
   static NetConnection* lookup(const TransportAddress& address);

   // The statistics and preferences the class binds.
   static S32 sBytesSent;
   static S32 sBytesReceived;

protected:
   void noteActivity() override;
   void onLinkEstablished() override {}
   void onPacketNotify(bool delivered) override;
   // The body of a new data packet, positioned after the header: the peer's
   // rates, then readPacketData; an error ends the connection.
   void readPacketBody(BitStream& stream);
   void onUnregister() override;

private:
   friend class DemoNetInterface;

   void unlinkFromLists();
   // A note of the event, holding bytes (its heldBytes) in load.
   EventNote* takeNote(NetEvent* event, S32 sequence, U32 bytes, EventLoad& load);
   void releaseNote(EventNote* note, EventLoad& load);
   bool takeEventAllowance();
   void dropOverBound();
   ReadResult registerGhostAlways(bool filesWereDownloaded);
   void deleteGhostAlwaysWaiting();
   void deleteLocalGhosts();
   void clearGhostSendsOf(PacketNotify* notify);
   // The destructor's: the entries unlinked from their objects, the blocks
   // freed.
   void freeGhostTables();
   void closeSendingFile();
   ReadResult saveDownloadedFile();
   ReadResult onDownloadRefused();
   void unlinkEntry(GhostEntry* entry);
   GhostEntry* makeGhostEntry(U32 index);
   GhostEntry** lookupBucket(SimId id);
   void growGhostLookup();
   NetObject** localGhostSlot(U32 index, bool make);
   void clearGhostingState();
   GhostEntry* findEntry(NetObject* object) const;
   void moveToUpdateRegion(GhostEntry* entry);
   void leaveUpdateRegion(GhostEntry* entry);
   void swapArray(U32 a, U32 b);

   NetConnection* mNextConnection = nullptr;
   NetConnection* mPrevConnection = nullptr;
   NetConnection* mNextInBucket = nullptr;
   bool mInBucket = false;
   U32 mConnectionFlags = 0;
   TransportAddress mAddress{};

   // The handshake's state.
   U32 mConnectSendCount = 0;
   U32 mConnectLastSendTime = 0;
   U32 mPendingState = NotPending;
   U32 mChallengeDigest[4] = {};
   bool mEstablished = false;

   U32 mLastPacketTime = 0;
   F32 mRoundTripTime = 0.0f;
   U32 mSimulatedLatency = 0;
   F32 mSimulatedLoss = 0.0f;
   U32 mSendDelayCredit = 0;
   NetRate mCurrentRate{102, 200, false};
   NetRate mMaxRate{102, 200, false};
   SafeObjectPtr mRemoteConnection;

   PacketNotify* mNotifyQueueHead = nullptr;
   PacketNotify* mNotifyQueueTail = nullptr;

   U32 mPingSendCount = 0;
   U32 mPingRetryCount = 15;
   U32 mLastPingSendTime = 0;

   EventNote* mSendEventQueueHead = nullptr;
   EventNote* mSendEventQueueTail = nullptr;
   EventNote* mUnorderedSendEventQueueHead = nullptr;
   EventNote* mUnorderedSendEventQueueTail = nullptr;
   EventNote* mWaitSeqEvents = nullptr;
   EventNote* mNotifyEventList = nullptr;
   S32 mNextSendEventSeq = 0;
   S32 mNextRecvEventSeq = 0;
   S32 mLastAckedEventSeq = -1;
   EventLoad mOutgoing;
   EventLoad mIncoming;
   std::string mBoundError;
   // The events a client may still send at once, in thousandths, and when
   // that was worked out.
   U64 mEventAllowance = 0;
   U32 mEventAllowanceTime = 0;
   bool mEventAllowanceStarted = false;

   std::unique_ptr<ConnectionStringTable> mStringTable;

   // Server side ghosting. Entries live in blocks by index, each block made
   // when an index of it is first used and never moved. The array lists the
   // entries made, in the regions' order; the entries not made yet follow
   // it in the order activateGhosting gave (the ghost-always objects' high
   // indexes first, then the rest from 0). The lookup's buckets (a power of
   // two) grow with the array.
   bool mGhostsToClient = false;
   std::vector<GhostEntry*> mGhostBlocks;
   std::vector<GhostEntry*> mGhostArray;
   std::vector<GhostEntry*> mGhostLookup;
   U32 mGhostAlwaysCount = 0;
   U32 mGhostZeroUpdateIndex = 0;
   U32 mGhostFreeIndex = 0;
   SafeObjectPtr mScopeObject;
   bool mGhosting = false;
   bool mScoping = false;
   U32 mGhostingSequence = 0;
   // Client side ghosting: the slots by index, in blocks made on first use.
   bool mLocalGhostTable = false;
   std::vector<NetObject**> mLocalGhosts;
   U32 mGhostsActive = 0;
   std::vector<NetObject*> mGhostAlwaysWaiting;

   // Downloads: the client's list, the error of the object that waits for
   // them and the buffer; the server's file.
   std::vector<std::string> mMissingFiles;
   std::string mSavedError;
   U32 mFilesDownloaded = 0;
   // Paths in the last request, and whether a chunk came since.
   U32 mRequestedPaths = 0;
   bool mChunkSinceRequest = false;
   std::vector<U8> mDownloadBuffer;
   U32 mExpectedSize = 0;
   U32 mReceivedSize = 0;
   Stream* mSendingFile = nullptr;
   U32 mSendingSize = 0;
   U32 mSendingSent = 0;
   std::unordered_set<std::string> mNamedFiles;

   static NetConnection* sConnectionList;
};
