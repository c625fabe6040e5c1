// Received datagrams to their connection or handshake step, the out-of-band
// handshake, the send phases and the time-out pass.
#include "net/connection/netInterface.h"

#include "console/console.h"
#include "console/objects/consoleObject.h"
#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "core/md5Block.h"
#include "math/randomR250.h"
#include "net/connection/netConnection.h"
#include "net/connection/netObject.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformNet.h"

#include <algorithm>
#include <cstring>

#include <sys/random.h>

// Runs the connect handshake and the periodic work on connections. A client's attempt goes from
// beginConnectAttempt through challenge request, challenge response, connect request and accept,
// and mPendingConnections holds it until it is accepted, refused or timed out. The server makes no
// connection for a stranger until a ConnectRequest brings back the digest that
// computeChallengeDigest can work out again. The connect sequence ties these steps together and
// later tells repeated, stale and current messages apart. Callbacks into a connection may delete
// it, so its id is saved beforehand and looked up again before the pointer is used.
DemoNetInterface* DemoNetInterface::sInstance = nullptr;

namespace
{
const U32 kTimeoutCheckInterval = 1500;
const U32 kConnectRetryInterval = 2500;
const U32 kConnectRetryCount = 4;
// Answers to strangers, in bytes: a browser's handful of questions is
// answered at once, a flood from one host draws a trickle (at most 14 KB in
// 10 s), and all strangers together no more than 32 KB a second.
const HostBudget::Rate kStrangerAnswersPerHost = {4096, 1024};
// Each pair reads as an allowance at hand and a refill per second: for one host, 4096 + 10 * 1024
// = 14336 bytes, the 14 KB in 10 s above.
const HostBudget::Rate kStrangerAnswersInAll = {65536, 32768};
const U32 kStrangerHostsKept = 4096;
// Players a server takes when "$Pref::Server::MaxPlayers" names none, and
// the connections it takes beyond its players: joins the game is still
// deciding on, or whose players are leaving.
const S32 kDefaultMaxPlayers = 64;
const U32 kHandshakeMargin = 4;

// A word nobody outside can guess, recorded in a journal being recorded and
// read back from one being played.
U32 journaledRandomWord()
{
   U32 word = 0;
   if (Game && Game->isJournalPlaying())
   {
      // A failed read falls through to a fresh word, so playback goes on but no longer repeats the
      // recorded value.
      if (Game->readJournalWord(word))
         return word;
   }
   if (getrandom(&word, sizeof(word), 0) != ssize_t(sizeof(word)))
      word = Platform::getRealMilliseconds() ^ 0x9E3779B9u;
   // Recorded whichever source supplied the word. Playback reads words back in call order, so
   // adding or moving a call to this function shifts what later callers get.
   if (Game && Game->isJournalRecording())
      Game->writeJournalWord(word);
   return word;
}

// The type becomes the first byte of the datagram. Its low bit must be clear, because
// dispatchDatagram takes an odd first byte for a connection's own packet. BitStream::sendPacket is
// given no stream, so finish and send this one before acquiring another.
BitStream* beginOutOfBand(U8 type)
{
   BitStream* stream = BitStream::acquirePacketStream();
   stream->write(type);
   return stream;
}
} // namespace

DemoNetInterface::DemoNetInterface()
   : mStrangerAnswers(kStrangerAnswersPerHost, kStrangerAnswersInAll, kStrangerHostsKept)
{
   sInstance = this;
}

DemoNetInterface::~DemoNetInterface()
{
   // An older instance destroyed after a newer one was made must not clear the newer one's
   // pointer.
   if (sInstance == this)
      sInstance = nullptr;
}

void DemoNetInterface::dispatchDatagram(const TransportAddress& sender, const U8* data, U32 size)
{
   // The first byte is inspected below, so an empty datagram has to stop here.
   if (size == 0)
      return;
   U8 copy[BitStream::PacketSize];
   // Anything longer than PacketSize is cut to fit the stack buffer. Handlers then read a private
   // copy, which stays the same even if the caller's buffer is reused meanwhile.
   size = std::min<U32>(size, sizeof(copy));
   std::memcpy(copy, data, size);
   BitStream stream(copy, size, 0);
   // The byte is peeked at, not read, so receivePacket gets the stream from its very start. Such a
   // packet from an address with no connection is dropped without an answer.
   if (copy[0] & 1)
   {
      if (NetConnection* connection = NetConnection::lookup(sender))
         connection->receivePacket(stream);
      return;
   }
   U8 type = 0;
   stream.read(&type);
   switch (type)
   {
   case ConnectChallengeRequest:
      handleChallengeRequest(sender, stream);
      break;
   case ConnectChallengeResponse:
      handleChallengeResponse(sender, stream);
      break;
   case ConnectRequest:
      handleConnectRequest(sender, stream);
      break;
   case ConnectReject:
      handleConnectReject(sender, stream);
      break;
   case ConnectAccept:
      handleConnectAccept(sender, stream);
      break;
   case Disconnect:
      handleDisconnect(sender, stream);
      break;
   default:
      // Even types up to LastQueryPacketType that have no case above go to the query handler;
      // higher ones are ignored.
      if (type <= LastQueryPacketType)
         onQueryPacket(sender, type, stream);
      break;
   }
}

void DemoNetInterface::sendServerPackets()
{
   sendPackets(false);
}

void DemoNetInterface::sendClientPackets()
{
   sendPackets(true);
}

void DemoNetInterface::sendPackets(bool toServer)
{
   NetObject::spreadDirtyBits();
   // Scripts run while a local peer reads a packet and may delete any
   // connection: walk a snapshot of ids and skip those gone.
   std::vector<SimId> ids;
   for (NetConnection* walk = NetConnection::firstConnection(); walk; walk = walk->nextConnection())
      ids.push_back(walk->getId());
   for (SimId id : ids)
   {
      NetConnection* connection = dynamic_cast<NetConnection*>(Sim::findObjectById(id));
      if (!connection || !connection->isEstablished() || connection->isDeleted())
         continue;
      if (!connection->isLocal() && !connection->isNetworked())
         continue;
      // Each call serves one direction, so connections to a server and connections from clients
      // can be sent at different points of a frame.
      if (connection->isConnectionToServer() == toServer)
         connection->sendPacketIfDue(false);
   }
}

void DemoNetInterface::handleTimeouts()
{
   const U32 now = Platform::virtualTimeMs();
   // The unsigned difference stays right when the clock wraps past zero.
   if (now - mLastTimeoutCheckTime <= kTimeoutCheckInterval)
      return;
   // A copy is walked because removePendingConnection and the callbacks change the list. isPending
   // compares pointers without following them, so an entry removed earlier in this pass is skipped
   // untouched.
   const std::vector<NetConnection*> pending = mPendingConnections;
   for (NetConnection* connection : pending)
   {
      if (!isPending(connection))
         continue;
      const U32 state = connection->mPendingState;
      if (state != NetConnection::AwaitingChallengeResponse && state != NetConnection::AwaitingConnectResponse)
         continue;
      if (now - connection->mConnectLastSendTime <= kConnectRetryInterval)
         continue;
      // The first send makes the count 1 and resends go on while it is at most 4, so a step is
      // sent five times before it times out. Passes are over 1500 ms apart and a resend needs over
      // 2500 ms, so with regular passes a send at 0 is skipped near 1500 and repeated near 3000.
      if (connection->mConnectSendCount > kConnectRetryCount)
      {
         removePendingConnection(connection);
         // Taken before the callback, which may delete the connection; afterwards the id shows
         // whether the pointer still names a live object.
         const SimId id = connection->getId();
         connection->onConnectRequestTimedOut();
         if (Sim::findObjectById(id) == connection)
            connection->deleteSelf();
      }
      else if (state == NetConnection::AwaitingChallengeResponse)
         sendChallengeRequest(connection);
      else
         sendConnectRequest(connection);
   }
   mLastTimeoutCheckTime = now;

   std::vector<SimId> ids;
   for (NetConnection* walk = NetConnection::firstConnection(); walk; walk = walk->nextConnection())
      ids.push_back(walk->getId());
   // This second half covers connections in the general list, again by id because
   // onConnectionTimedOut may delete this one or others.
   for (SimId id : ids)
   {
      NetConnection* connection = dynamic_cast<NetConnection*>(Sim::findObjectById(id));
      if (!connection || connection->isDeleted() || !connection->keepAliveExpired(now))
         continue;
      connection->onConnectionTimedOut();
      if (Sim::findObjectById(id) == connection)
         connection->deleteSelf();
   }
}

U32 DemoNetInterface::clientConnectionLimit()
{
   const S32 players = Con::readIntVariable("Pref::Server::MaxPlayers", 0);
   // An unset, zero or negative preference gives 64 + 4 = 68 connections; a preference of 10 gives
   // 14.
   return U32(players > 0 ? players : kDefaultMaxPlayers) + kHandshakeMargin;
}

U32 DemoNetInterface::clientConnectionCount()
{
   U32 count = 0;
   for (NetConnection* walk = NetConnection::firstConnection(); walk; walk = walk->nextConnection())
      count += !walk->isConnectionToServer() && !walk->isDeleted() ? 1 : 0;
   return count;
}

U32 DemoNetInterface::nextConnectSequence()
{
   if (!mConnectBaseInitialized)
   {
      // Clearing the top bit leaves at least 2^31 ms, about 24 days, of virtual time before the
      // sum can wrap. Until then a later attempt from this process has a higher sequence than an
      // earlier one, which handleConnectRequest relies on to spot stale requests.
      mConnectSequenceBase = journaledRandomWord() & 0x7FFFFFFF;
      mConnectBaseInitialized = true;
   }
   return mConnectSequenceBase + Platform::virtualTimeMs();
}

void DemoNetInterface::beginConnectAttempt(NetConnection* connection)
{
   Con::printNormal("Adding a pending connection");
   mPendingConnections.push_back(connection);
   // The count, sequence and state must be set before the first send, which increments the count
   // and writes the sequence.
   connection->mConnectSendCount = 0;
   connection->setConnectSequence(nextConnectSequence());
   connection->mPendingState = NetConnection::AwaitingChallengeResponse;
   connection->setConnectionToServer();
   sendChallengeRequest(connection);
}

void DemoNetInterface::removePendingConnection(NetConnection* connection)
{
   // Takes the connection off the list without deleting it; one that is not listed changes
   // nothing.
   mPendingConnections.erase(std::remove(mPendingConnections.begin(), mPendingConnections.end(), connection),
                             mPendingConnections.end());
}

bool DemoNetInterface::isPending(const NetConnection* connection) const
{
   return std::find(mPendingConnections.begin(), mPendingConnections.end(), connection) != mPendingConnections.end();
}

NetConnection* DemoNetInterface::findPending(const TransportAddress& sender, U32 sequence) const
{
   for (NetConnection* connection : mPendingConnections)
   {
      // The address alone is not enough: a late answer to an earlier attempt at the same server
      // carries the old sequence and must not match the new one.
      if (Net::sameAddress(sender, connection->address()) && connection->connectSequence() == sequence)
         return connection;
   }
   return nullptr;
}

void DemoNetInterface::fillRandomData()
{
   // The words are filled once and then kept. Refilling them would void digests already handed out
   // to clients that have yet to send them back.
   if (mRandomDataInitialized)
      return;
   MRandomR250 generator{S32(journaledRandomWord())};
   for (U32& word : mRandomData)
      word = U32(generator.nextInt());
   mRandomDataInitialized = true;
}

void DemoNetInterface::computeChallengeDigest(const TransportAddress& address, U32 sequence, U32 digest[4])
{
   fillRandomData();
   U32 block[16];
   block[0] = address.kind;
   block[1] = (U32(address.network[0]) << 24) | (U32(address.network[1]) << 16) | (U32(address.network[2]) << 8) |
              U32(address.network[3]);
   block[2] = address.port;
   block[3] = sequence;
   std::memcpy(block + 4, mRandomData, sizeof(mRandomData));
   md5InitialState(digest);
   md5Compress(digest, block);
}

void DemoNetInterface::sendAnswer(BitStream* stream, const TransportAddress& to)
{
   // The lookup comes first, so answers to a connected peer are not charged to the strangers'
   // budget. When the budget refuses, the reply is silently dropped and the client's own resend
   // has to try again.
   if (NetConnection::lookup(to) || mStrangerAnswers.spend(to, stream->tell(), Platform::virtualTimeMs()))
      BitStream::sendPacket(to);
}

bool DemoNetInterface::mayAnswer(const TransportAddress& to)
{
   // Lets a caller ask before building a reply. A yes is no promise, since sendAnswer still has to
   // spend the reply's size.
   return NetConnection::lookup(to) || mStrangerAnswers.hasAny(to, Platform::virtualTimeMs());
}

void DemoNetInterface::sendChallengeRequest(NetConnection* connection)
{
   Con::printNormal("Sending Connect challenge Request");
   BitStream* stream = beginOutOfBand(ConnectChallengeRequest);
   stream->write(connection->connectSequence());
   // handleTimeouts reads the count and the time to decide when to resend and when to give up.
   connection->mConnectSendCount++;
   connection->mConnectLastSendTime = Platform::virtualTimeMs();
   BitStream::sendPacket(connection->address());
}

// The order written here, sequence, four digest words, class name, then the connection's own data,
// must match the reads in handleConnectRequest.
void DemoNetInterface::sendConnectRequest(NetConnection* connection)
{
   BitStream* stream = beginOutOfBand(ConnectRequest);
   stream->write(connection->connectSequence());
   for (U32 word : connection->mChallengeDigest)
      stream->write(word);
   stream->writeString8(connection->classRecord()->className());
   connection->writeConnectRequest(*stream);
   connection->mConnectSendCount++;
   connection->mConnectLastSendTime = Platform::virtualTimeMs();
   BitStream::sendPacket(connection->address());
}

// No resend is timed for an accept. If it is lost, the client repeats its ConnectRequest, and
// handleConnectRequest answers the known sequence with another accept.
void DemoNetInterface::sendConnectAccept(NetConnection* connection)
{
   BitStream* stream = beginOutOfBand(ConnectAccept);
   stream->write(connection->connectSequence());
   connection->writeConnectAccept(*stream);
   BitStream::sendPacket(connection->address());
}

void DemoNetInterface::sendConnectReject(const TransportAddress& to, U32 sequence, const char* reason)
{
   BitStream* stream = beginOutOfBand(ConnectReject);
   stream->write(sequence);
   stream->writeString8(reason);
   BitStream::sendPacket(to);
}

void DemoNetInterface::emitDisconnect(NetConnection* connection, const char* reason)
{
   Con::printNormal("Issuing Disconnect packet.");
   BitStream* stream = beginOutOfBand(Disconnect);
   // The receiver compares this with its own connect sequence and ignores the message if they
   // differ.
   stream->write(connection->connectSequence());
   stream->writeString8(reason);
   BitStream::sendPacket(connection->address());
}

void DemoNetInterface::handleChallengeRequest(const TransportAddress& sender, BitStream& stream)
{
   char addressText[Net::AddressTextSize];
   Net::formatAddress(sender, addressText);
   Con::printNormal("Got Connect challenge Request from %s", addressText);
   if (!mAllowConnections)
      return;
   U32 sequence = 0;
   if (!stream.read(&sequence))
      return;
   U32 digest[4];
   computeChallengeDigest(sender, sequence, digest);
   BitStream* reply = beginOutOfBand(ConnectChallengeResponse);
   reply->write(sequence);
   for (U32 word : digest)
      reply->write(word);
   sendAnswer(reply, sender);
}

void DemoNetInterface::handleChallengeResponse(const TransportAddress& sender, BitStream& stream)
{
   Con::printNormal("Got Connect challenge Response");
   U32 sequence = 0;
   if (!stream.read(&sequence))
      return;
   NetConnection* connection = findPending(sender, sequence);
   // A duplicate response finds the state already moved on and is dropped, so it does not trigger
   // another request.
   if (!connection || connection->mPendingState != NetConnection::AwaitingChallengeResponse)
      return;
   // Read into a local array first, so a truncated message leaves the connection as it was, still
   // waiting and resending.
   U32 digest[4];
   for (U32& word : digest)
   {
      if (!stream.read(&word))
         return;
   }
   std::memcpy(connection->mChallengeDigest, digest, sizeof(digest));
   // The connect request gets its own five sends, whatever the challenge step used up.
   connection->mConnectSendCount = 0;
   connection->mPendingState = NetConnection::AwaitingConnectResponse;
   Con::printNormal("Sending Connect Request");
   sendConnectRequest(connection);
}

void DemoNetInterface::handleConnectRequest(const TransportAddress& sender, BitStream& stream)
{
   if (!mAllowConnections)
      return;
   Con::printNormal("Got Connect Request");
   U32 sequence = 0;
   if (!stream.read(&sequence))
      return;

   NetConnection* existing = NetConnection::lookup(sender);
   // The same sequence means the client has not seen the accept yet. It is sent again rather than
   // making a second connection.
   if (existing && existing->connectSequence() == sequence)
   {
      sendConnectAccept(existing);
      return;
   }
   U32 digest[4];
   U32 expected[4];
   for (U32& word : digest)
   {
      if (!stream.read(&word))
         return;
   }
   computeChallengeDigest(sender, sequence, expected);
   // Differences are gathered over all four words before the test, so the time taken does not show
   // how many of them matched.
   U32 difference = 0;
   for (U32 i = 0; i < 4; ++i)
      difference |= digest[i] ^ expected[i];
   if (difference)
      return;

   if (existing)
   {
      // With an existing sequence of 5000, a request with 4000 is a leftover and is ignored, while
      // 9000 is a new attempt that replaces the old connection. The digest was checked first, so a
      // request without a valid one cannot end a connection.
      if (sequence < existing->connectSequence())
         return;
      existing->deleteSelf();
   }
   // Counted after the old connection is deleted, so a peer that reconnects to a full server does
   // not compete with itself for a place.
   if (clientConnectionCount() >= clientConnectionLimit())
   {
      sendConnectReject(sender, sequence, ServerFullReason);
      return;
   }

   char className[BitStream::StringBufferSize];
   stream.readString8(className);
   if (stream.hasError())
      return;
   // The class a peer names is checked before anything of it is made.
   AbstractClassRep* record = AbstractClassRep::findClassRep(className);
   if (!NetConnection::isRemotelyCreatable(record))
      return;
   NetConnection* connection = dynamic_cast<NetConnection*>(record->newObject());
   if (!connection)
      return;
   // A second check, now on the object itself. Until addToSimulation succeeds this function owns
   // the object and uses plain delete; after that it must go through deleteSelf.
   if (!connection->allowsRemoteCreation())
   {
      delete connection;
      return;
   }
   if (!connection->addToSimulation())
   {
      delete connection;
      return;
   }
   connection->setAddress(sender);
   connection->setNetworked();
   connection->setConnectSequence(sequence);

   const SimId id = connection->getId();
   const char* error = nullptr;
   if (!connection->readConnectRequest(stream, error))
   {
      // Without a reason no reject is sent, and the client keeps resending until it times out.
      if (error && *error)
         sendConnectReject(sender, sequence, std::string(error).c_str());
      if (Sim::findObjectById(id) == connection)
         connection->deleteSelf();
      return;
   }
   // Runs before enterEstablished, and sendPackets skips connections that are not established, so
   // no regular packet leaves until the callback has accepted the connection.
   connection->onConnectionMade(false);
   if (Sim::findObjectById(id) != connection || connection->isDeleted())
      return;
   connection->enterEstablished();
   // The accept carries this value and the client's findPending must match it, so it has to be the
   // client's sequence whatever the steps above did.
   connection->setConnectSequence(sequence);
   sendConnectAccept(connection);
}

void DemoNetInterface::handleConnectAccept(const TransportAddress& sender, BitStream& stream)
{
   U32 sequence = 0;
   if (!stream.read(&sequence))
      return;
   NetConnection* connection = findPending(sender, sequence);
   if (!connection || connection->mPendingState != NetConnection::AwaitingConnectResponse)
      return;
   const char* error = nullptr;
   const SimId id = connection->getId();
   if (!connection->readConnectAccept(stream, error))
   {
      // Off the list before the callback, so a timeout pass or a repeated answer cannot pick this
      // attempt up again.
      removePendingConnection(connection);
      connection->onConnectAcceptFailed(error ? error : "");
      if (Sim::findObjectById(id) == connection)
         connection->deleteSelf();
      return;
   }
   removePendingConnection(connection);
   connection->mPendingState = NetConnection::NotPending;
   connection->setNetworked();
   connection->onConnectionMade(true);
   if (Sim::findObjectById(id) != connection || connection->isDeleted())
      return;
   connection->enterEstablished();
   // Both ends must hold the same sequence from here on, or handleDisconnect would ignore the
   // other side's Disconnect.
   connection->setConnectSequence(sequence);
}

void DemoNetInterface::handleConnectReject(const TransportAddress& sender, BitStream& stream)
{
   U32 sequence = 0;
   if (!stream.read(&sequence))
      return;
   NetConnection* connection = findPending(sender, sequence);
   // The state is not checked: a reject ends the attempt in either waiting step.
   if (!connection)
      return;
   removePendingConnection(connection);
   char reason[BitStream::StringBufferSize];
   stream.readString8(reason);
   const SimId id = connection->getId();
   // An unreadable reason still counts as a reject, passed on as an empty text.
   connection->onConnectRequestRejected(stream.hasError() ? "" : reason);
   if (Sim::findObjectById(id) == connection)
      connection->deleteSelf();
}

void DemoNetInterface::handleDisconnect(const TransportAddress& sender, BitStream& stream)
{
   NetConnection* connection = NetConnection::lookup(sender);
   if (!connection)
      return;
   U32 sequence = 0;
   char reason[BitStream::StringBufferSize];
   if (!stream.read(&sequence))
      return;
   stream.readString8(reason);
   // Unlike a reject, a Disconnect with an unreadable reason is ignored. The sequence test keeps a
   // late one from an earlier connection at this address from dropping the current one.
   if (stream.hasError() || sequence != connection->connectSequence())
      return;
   const SimId id = connection->getId();
   connection->onConnectionDropped(reason);
   if (Sim::findObjectById(id) == connection)
      connection->deleteSelf();
}
