// The connection's pacing, rates, simulated loss and latency, local pairs,
// removal, and the event queues it carries in each data packet.
#include "net/connection/netConnection.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simEvents.h"
#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "net/connection/netEvent.h"
#include "net/connection/netInterface.h"
#include "net/connection/netObject.h"
#include "net/connection/netStringTable.h"
#include "net/connection/sparePool.h"
#include "platform/platform.h"
#include "platform/platformNet.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Drives one end of a connection: it decides when a packet may go, fills it with rate changes,
// events and ghosts, and later settles it as delivered or lost. sendPacketIfDue queues one
// PacketNotify per packet and onPacketNotify takes the oldest, so results must be reported in
// sending order. Events move from the send queues into that record, and from there to release, to
// a wait for earlier acknowledgements, or back to a queue. Reading follows the order of writing
// exactly. Event handlers can delete the connection midway, so the reading code checks for that
// before going on.
DEFINE_SCRIPT_CLASS(NetEvent);
DEFINE_SCRIPT_CLASS(NetConnection);

NetConnection* NetConnection::sConnectionList = nullptr;
// This and the received count are overwritten for each packet, not added up.
S32 NetConnection::sBytesSent = 0;
S32 NetConnection::sBytesReceived = 0;
S32 gNetGhostUpdates = 0;

namespace
{
S32 gPacketRateToServer = 32;
S32 gPacketRateToClient = 10;
S32 gPacketSize = 200;
// Milliseconds between packets, taken as 1024 / rate; checkMaxRate recomputes it whenever it runs.
U32 gSendDelayToServer = 1024 / 32;

// What one networked connection may hold and what a client may send a
// server; a program that ghosts thousands of objects at once still fits.
S32 gMaxQueuedEvents = 8192;
S32 gMaxQueuedBytes = 1024 * 1024;
S32 gMaxEventsPerPacket = 256;
S32 gMaxEventsPerSecond = 1000;

// The bound a queue would pass by taking one more event of these bytes, as
// an error's text, or "".
std::string queueBoundPassed(const NetConnection::EventLoad& load, U32 bytes, const char* queue)
{
   // The event that exactly reaches the bound is still taken: with a bound of 8192, the 8193rd is
   // the first refused.
   if (load.events + 1 > NetConnection::boundOf(gMaxQueuedEvents))
      return "More than " + std::to_string(NetConnection::boundOf(gMaxQueuedEvents)) + " " + queue;
   if (load.bytes + bytes > NetConnection::boundOf(gMaxQueuedBytes))
      return "More than " + std::to_string(NetConnection::boundOf(gMaxQueuedBytes)) + " bytes of " + queue;
   return std::string();
}

const U32 kHashBuckets = 127;
// Heads of chains linked through mNextInBucket. Only established, networked connections are in
// them.
NetConnection* gAddressHash[kHashBuckets];

const U32 kKeepAliveInterval = 4500;
const U32 kMaxSendDelayCredit = 1000;
const U32 kMinPacketSize = 100;
const U32 kRateBits = 10;
// Event class ids travel in this group.
const U32 kConnectionClassGroup = 0;

U32 bucketOf(const TransportAddress& address)
{
   return address.hostKey() % kHashBuckets;
}

// Event notes are kept for reuse by every connection together.
SparePool<NetConnection::EventNote>& spareNotes()
{
   static SparePool<NetConnection::EventNote> pool;
   return pool;
}

// Inserts into a list kept sorted by sequence.
void insertBySequence(NetConnection::EventNote*& head, NetConnection::EventNote* note)
{
   // Walks the links rather than the notes, so inserting at the head needs no special case: 4 put
   // into 3, 5 rewrites the next of 3. The function knows nothing of a tail pointer; a caller
   // whose list has one must correct it.
   NetConnection::EventNote** at = &head;
   while (*at && (*at)->sequence < note->sequence)
      at = &(*at)->next;
   note->next = *at;
   *at = note;
}

// A packet that waits for the simulated latency.
class NetDelayEvent : public SimEvent
{
public:
   // The bytes are copied because the packet buffer is shared and will be reused before the delay
   // is over.
   NetDelayEvent(const U8* data, U32 size) : mSize(size) { std::memcpy(mData, data, size); }
   void run(SimObject* destination) override
   {
      BitStream stream(mData, mSize);
      // transmitPacket takes the packet's size from the stream's position, so the position has to
      // stand at the end.
      stream.setBitPosition(mSize << 3);
      static_cast<NetConnection*>(destination)->transmitPacket(stream);
   }

private:
   U8 mData[BitStream::PacketSize];
   U32 mSize;
};

S32 clampS32(S32 value, S32 low, S32 high)
{
   return value < low ? low : (value > high ? high : value);
}
} // namespace

U32 NetConnection::boundOf(S32 preference)
{
   // Without the floor a negative preference would turn into a huge unsigned bound; -5 gives 1
   // instead.
   return U32(std::max<S32>(preference, 1));
}

namespace
{
std::vector<const AbstractClassRep*>& remotelyCreatable()
{
   // Built on first use, so a class can be registered during static construction whatever the
   // order of initialisers.
   static std::vector<const AbstractClassRep*> records;
   return records;
}
} // namespace

void NetConnection::allowRemoteCreation(const AbstractClassRep* record)
{
   remotelyCreatable().push_back(record);
}

bool NetConnection::isRemotelyCreatable(const AbstractClassRep* record)
{
   const std::vector<const AbstractClassRep*>& records = remotelyCreatable();
   // The exact record must have been registered: a class derived from a registered one is still
   // refused.
   return record && record->isDerivedFrom(ownClassRep()) &&
          std::find(records.begin(), records.end(), record) != records.end();
}

NetConnection::NetConnection()
{
   // Silence is counted from creation, so a new connection gets a full keep-alive interval before
   // its first ping.
   mLastPingSendTime = Platform::virtualTimeMs();
   checkMaxRate();
}

// Frees what is still held without telling any event its fate; onUnregister is the path that
// reports results. Notes in packets, send queues and the acknowledgement list count against
// mOutgoing, those waiting to run against mIncoming.
NetConnection::~NetConnection()
{
   unlinkFromLists();
   deleteGhostAlwaysWaiting();
   closeSendingFile();
   while (PacketNotify* notify = mNotifyQueueHead)
   {
      mNotifyQueueHead = notify->next;
      for (GhostSend* send = notify->ghostList; send;)
      {
         GhostSend* next = send->nextInPacket;
         GhostSend::giveBack(send);
         send = next;
      }
      for (EventNote* note = notify->eventList; note;)
      {
         EventNote* next = note->next;
         releaseNote(note, mOutgoing);
         note = next;
      }
      delete notify;
   }
   for (EventNote** list : {&mSendEventQueueHead, &mUnorderedSendEventQueueHead, &mNotifyEventList})
   {
      while (EventNote* note = *list)
      {
         *list = note->next;
         releaseNote(note, mOutgoing);
      }
   }
   while (EventNote* note = mWaitSeqEvents)
   {
      mWaitSeqEvents = note->next;
      releaseNote(note, mIncoming);
   }
   freeGhostTables();
}

void NetConnection::declareFields()
{
   Parent::declareFields();
   Con::bindVariable("pref::Net::PacketRateToServer", TypeS32, &gPacketRateToServer);
   Con::bindVariable("pref::Net::PacketRateToClient", TypeS32, &gPacketRateToClient);
   Con::bindVariable("pref::Net::PacketSize", TypeS32, &gPacketSize);
   Con::bindVariable("Stats::netBitsSent", TypeS32, &sBytesSent);
   Con::bindVariable("Stats::netBitsReceived", TypeS32, &sBytesReceived);
   Con::bindVariable("Stats::netGhostUpdates", TypeS32, &gNetGhostUpdates);
   Con::bindVariable("Pref::Net::MaxQueuedEvents", TypeS32, &gMaxQueuedEvents);
   Con::bindVariable("Pref::Net::MaxQueuedBytes", TypeS32, &gMaxQueuedBytes);
   Con::bindVariable("Pref::Net::MaxEventsPerPacket", TypeS32, &gMaxEventsPerPacket);
   Con::bindVariable("Pref::Net::MaxEventsPerSecond", TypeS32, &gMaxEventsPerSecond);
}

// Clamps the script preferences in place, so scripts read back the values in force. A client rate
// of 10 gives a delay of 102 ms. The changed flag is raised only on a real difference, and makes
// the next data packet carry the new limits to the peer.
void NetConnection::checkMaxRate()
{
   gPacketRateToServer = clampS32(gPacketRateToServer, 8, 32);
   gPacketRateToClient = clampS32(gPacketRateToClient, 1, 32);
   gPacketSize = clampS32(gPacketSize, S32(kMinPacketSize), 450);
   gSendDelayToServer = 1024 / U32(gPacketRateToServer);
   const U32 delay = 1024 / U32(gPacketRateToClient);
   if (delay != mMaxRate.updateDelay || U32(gPacketSize) != mMaxRate.packetSize)
   {
      mMaxRate.updateDelay = delay;
      mMaxRate.packetSize = U32(gPacketSize);
      mMaxRate.changed = true;
   }
}

void NetConnection::writeConnectRequest(BitStream& stream)
{
   stream.write(kConnectionClassGroup);
   stream.write(AbstractClassRep::classCrc(kConnectionClassGroup));
}

bool NetConnection::readConnectRequest(BitStream& stream, const char*& error)
{
   U32 group = ~0u;
   U32 crc = 0;
   // Event classes travel as ids within this group, so both ends must agree on the group and its
   // checksum before any packet is exchanged.
   if (!stream.read(&group) || !stream.read(&crc) || group != kConnectionClassGroup ||
       crc != AbstractClassRep::classCrc(kConnectionClassGroup))
   {
      error = "CHR_INVALID";
      return false;
   }
   return true;
}

// Puts the connection at the head of the global list and, if networked, of its address chain.
// mInBucket guards the chain against a second insertion, but the list has no such guard, so call
// this once per establishment.
void NetConnection::enterEstablished()
{
   mEstablished = true;
   mNextConnection = sConnectionList;
   mPrevConnection = nullptr;
   if (sConnectionList)
      sConnectionList->mPrevConnection = this;
   sConnectionList = this;
   if (isNetworked() && !mInBucket)
   {
      NetConnection*& bucket = gAddressHash[bucketOf(mAddress)];
      mNextInBucket = bucket;
      bucket = this;
      mInBucket = true;
   }
}

NetConnection* NetConnection::lookup(const TransportAddress& address)
{
   for (NetConnection* walk = gAddressHash[bucketOf(address)]; walk; walk = walk->mNextInBucket)
   {
      if (Net::sameAddress(walk->mAddress, address))
         return walk;
   }
   return nullptr;
}

// The two flags make repeated calls harmless, which matters because both onUnregister and the
// destructor come here. The chain is found again from mAddress, so the address must not change
// while the connection is in the table.
void NetConnection::unlinkFromLists()
{
   if (mEstablished)
   {
      if (mPrevConnection)
         mPrevConnection->mNextConnection = mNextConnection;
      else if (sConnectionList == this)
         sConnectionList = mNextConnection;
      if (mNextConnection)
         mNextConnection->mPrevConnection = mPrevConnection;
      mNextConnection = mPrevConnection = nullptr;
      mEstablished = false;
   }
   if (mInBucket)
   {
      for (NetConnection** at = &gAddressHash[bucketOf(mAddress)]; *at; at = &(*at)->mNextInBucket)
      {
         if (*at == this)
         {
            *at = mNextInBucket;
            break;
         }
      }
      mNextInBucket = nullptr;
      mInBucket = false;
   }
   if (DemoNetInterface* net = DemoNetInterface::instance())
      net->removePendingConnection(this);
}

void NetConnection::onUnregister()
{
   deleteGhostAlwaysWaiting();
   unlinkFromLists();
   // Outstanding packets are settled as lost first. That moves their guaranteed events back to the
   // send queues, where releaseAllEvents then finds them and reports them undelivered.
   while (mNotifyQueueHead)
      onPacketNotify(false);
   mGhosting = mScoping = false;
   clearGhostingState();
   closeSendingFile();
   releaseAllEvents();
   // Trimmed only now, after the notes above have gone back to the pool.
   spareNotes().trim();
   GhostSend::trimSpares();
   Parent::onUnregister();
}

U32 NetConnection::notifyCount() const
{
   U32 count = 0;
   for (PacketNotify* walk = mNotifyQueueHead; walk; walk = walk->next)
      ++count;
   return count;
}

void NetConnection::noteActivity()
{
   mPingSendCount = 0;
   mLastPingSendTime = Platform::virtualTimeMs();
}

bool NetConnection::keepAliveExpired(U32 now)
{
   if (!isNetworked())
      return false;
   // The unsigned difference stays right when the clock wraps. With a retry count of 2, pings go
   // out after about 4.5 s and 9 s of silence, and the connection expires after about 13.5 s;
   // noteActivity starts the count again.
   if (now - mLastPingSendTime <= kKeepAliveInterval)
      return false;
   if (mPingSendCount >= mPingRetryCount)
      return true;
   ++mPingSendCount;
   mLastPingSendTime = now;
   emitPingPacket();
   return false;
}

void NetConnection::sendPacketIfDue(bool force)
{
   // A queue passed its bound earlier. The drop happens here rather than in queueEvent, whose
   // caller may still be using the connection.
   if (!mBoundError.empty())
   {
      dropOverBound();
      return;
   }
   const U32 now = Platform::virtualTimeMs();
   const U32 delay = isConnectionToServer() ? gSendDelayToServer : mCurrentRate.updateDelay;
   if (!force)
   {
      // Lateness is credited to the next packet so the average rate holds. With a delay of 32 and
      // a last packet at 1000, sending at 1040 is 8 late, so the next is due at 1064 instead of
      // 1072. The signed 64-bit sum lets the credit exceed the other terms without wrapping.
      const S64 due = S64(mLastPacketTime) + S64(delay) - S64(mSendDelayCredit);
      if (S64(now) < due)
         return;
      mSendDelayCredit = U32(std::min<S64>(S64(now) - due, kMaxSendDelayCredit));
   }
   if (sendWindowExhausted())
      return;

   BitStream* stream = BitStream::acquirePacketStream(mCurrentRate.packetSize);
   writePacketHeader(*stream, DataPacket);
   mLastPacketTime = now;

   PacketNotify* notify = newPacketNotify();
   notify->sendTime = now;
   // Noted before the flags are cleared below, so a loss of this packet can raise them again.
   notify->rateChanged = mCurrentRate.changed;
   notify->maxRateChanged = mMaxRate.changed;
   // Every data packet written gets a record, even one dropped by the simulated loss below;
   // otherwise later results would be matched to the wrong packet.
   if (mNotifyQueueTail)
      mNotifyQueueTail->next = notify;
   else
      mNotifyQueueHead = notify;
   mNotifyQueueTail = notify;

   if (stream->putFlag(mCurrentRate.changed))
   {
      stream->writeUnsigned(mCurrentRate.updateDelay, kRateBits);
      stream->writeUnsigned(mCurrentRate.packetSize, kRateBits);
      mCurrentRate.changed = false;
   }
   if (stream->putFlag(mMaxRate.changed))
   {
      stream->writeUnsigned(mMaxRate.updateDelay, kRateBits);
      stream->writeUnsigned(mMaxRate.packetSize, kRateBits);
      mMaxRate.changed = false;
   }
   writePacketData(*stream, notify);

   // The packet is already recorded as sent, so its loss is discovered and repaired like a real
   // one.
   if (mSimulatedLoss > 0.0f && Platform::randomUnit() < mSimulatedLoss)
      return;
   if (mSimulatedLatency)
   {
      Sim::queueEvent(this, new NetDelayEvent(stream->getBuffer(), stream->tell()),
                      Sim::currentTime() + mSimulatedLatency);
      return;
   }
   transmitPacket(*stream);
}

void NetConnection::transmitPacket(BitStream& stream)
{
   sBytesSent = S32(mCurrentRate.packetSize);
   const U32 size = stream.tell();
   // A local peer is handed the packet directly, within this call, without the network.
   if (NetConnection* peer = remoteConnection())
   {
      // The peer reads its own copy: whatever it sends while reading reuses
      // the shared packet buffer.
      U8 copy[BitStream::PacketSize];
      std::memcpy(copy, stream.getBuffer(), std::min<U32>(size, sizeof(copy)));
      BitStream received(copy, std::min<U32>(size, sizeof(copy)), 0);
      peer->receivePacket(received);
      return;
   }
   // sendPacket takes only an address and sends the shared buffer. A delayed packet therefore has
   // to be copied into it, while a direct one already lies there and needs only its end position
   // set.
   BitStream* shared = BitStream::acquirePacketStream();
   if (stream.getBuffer() != shared->getBuffer())
      shared->writeRaw(size, stream.getBuffer());
   else
      shared->setBitPosition(size << 3);
   BitStream::sendPacket(mAddress);
}

void NetConnection::receivePacket(BitStream& stream)
{
   sBytesReceived = S32(stream.totalSize());
   if (receiveHeader(stream))
      readPacketBody(stream);
}

void NetConnection::onPacketNotify(bool delivered)
{
   PacketNotify* notify = mNotifyQueueHead;
   if (!notify)
      return;
   // Unlinked before the handlers run, so they find a consistent queue without this packet in it.
   mNotifyQueueHead = notify->next;
   if (!mNotifyQueueHead)
      mNotifyQueueTail = nullptr;
   if (delivered)
   {
      // Each new sample weighs half: an average of 100 ms and a sample of 60 ms give 80 ms.
      mRoundTripTime = (mRoundTripTime + F32(Platform::virtualTimeMs() - notify->sendTime)) * 0.5f;
      onPacketDelivered(notify);
   }
   else
   {
      if (notify->rateChanged)
         mCurrentRate.changed = true;
      if (notify->maxRateChanged)
         mMaxRate.changed = true;
      onPacketLost(notify);
   }
   delete notify;
}

void NetConnection::readPacketBody(BitStream& stream)
{
   // Scripts that run for the packet's events may delete this connection:
   // it stays in memory until the packet has been read.
   DeferredDestructionScope scope;
   if (stream.getFlag())
   {
      // The peer's choice, held within what we allow ourselves.
      const U32 delay = stream.readUnsigned(kRateBits);
      // The slower delay and the smaller size win: against our limits of 102 ms and 200 bytes, a
      // request for 32 ms and 450 bytes becomes 102 and 200.
      const U32 size = stream.readUnsigned(kRateBits);
      mCurrentRate.updateDelay = std::max(delay, mMaxRate.updateDelay);
      mCurrentRate.packetSize = std::min(std::max(size, kMinPacketSize), mMaxRate.packetSize);
   }
   if (stream.getFlag())
   {
      // These are the peer's limits. They are combined with ours into the current rate, and if
      // that changes it, the flag makes our next packet announce the result.
      const U32 delay = std::max(stream.readUnsigned(kRateBits), mMaxRate.updateDelay);
      const U32 size = std::min(std::max(stream.readUnsigned(kRateBits), kMinPacketSize), mMaxRate.packetSize);
      if (delay != mCurrentRate.updateDelay || size != mCurrentRate.packetSize)
      {
         mCurrentRate.updateDelay = delay;
         mCurrentRate.packetSize = size;
         mCurrentRate.changed = true;
      }
   }
   ReadResult read = readPacketData(stream);
   // Reading past the end shows only as a stream error, so a read that seemed to succeed is
   // checked again here. A bound passed by events queued in reply also counts as a failure.
   if (!read.failed() && stream.hasError())
      read = ReadResult::invalidPacket();
   if (!read.failed() && !mBoundError.empty())
      read = ReadResult::error(mBoundError.c_str());
   // A script may already have deleted or unregistered the connection, and then nobody is left to
   // be told.
   if (read.failed() && isRegistered() && !isDeleted())
      onConnectionError(read.errorText());
}

ReadResult NetConnection::readPacketData(BitStream& stream)
{
   ReadResult read = readEvents(stream);
   // A deleted connection must not go on to read ghosts, even though the events themselves raised
   // no error.
   if (read.failed() || isDeleted())
      return read;
   return readGhosts(stream);
}

void NetConnection::writePacketData(BitStream& stream, PacketNotify* notify)
{
   writeEvents(stream, notify);
   writeGhosts(stream, notify);
}

void NetConnection::onPacketDelivered(PacketNotify* notify)
{
   eventsDelivered(notify);
   ghostsDelivered(notify);
}

void NetConnection::onPacketLost(PacketNotify* notify)
{
   eventsLost(notify);
   ghostsLost(notify);
}

// ---------------------------------------------------------------------------
// Events

NetConnection::EventNote* NetConnection::takeNote(NetEvent* event, S32 sequence, U32 bytes, EventLoad& load)
{
   // The note takes over a reference the caller already holds; releaseNote gives it up. Both must
   // be passed the same load, or the counts drift.
   EventNote* note = spareNotes().take();
   note->event = event;
   note->sequence = sequence;
   note->bytes = bytes;
   note->next = nullptr;
   ++load.events;
   load.bytes += note->bytes;
   return note;
}

void NetConnection::releaseNote(EventNote* note, EventLoad& load)
{
   --load.events;
   // Uses the size stored in the note, so the total balances even if the event would report
   // another size by now.
   load.bytes -= note->bytes;
   note->event->decRef();
   spareNotes().giveBack(note);
}

U32 NetConnection::spareEventNotes()
{
   return U32(spareNotes().size());
}

void NetConnection::dropOverBound()
{
   // Copied, with the id, because onConnectionError may destroy this object. The lookup by id
   // comes first in the test below, so no member is touched unless the connection still exists.
   const std::string text = mBoundError;
   const SimId id = getId();
   onConnectionError(text.c_str());
   if (Sim::findObjectById(id) == this && !isDeleted())
      deleteSelf();
}

bool NetConnection::takeEventAllowance()
{
   // A token bucket in thousandths of an event: elapsed milliseconds times events per second gives
   // thousandths directly. At 1000 a second, 5 ms earn 5000, or five events, and the bucket holds
   // at most 2000 events. It starts full.
   const U64 perSecond = boundOf(gMaxEventsPerSecond);
   const U64 most = 2 * perSecond * 1000;
   const U32 now = Platform::virtualTimeMs();
   if (!mEventAllowanceStarted)
      mEventAllowance = most;
   else
      mEventAllowance = std::min(most, mEventAllowance + U64(now - mEventAllowanceTime) * perSecond);
   mEventAllowanceStarted = true;
   mEventAllowanceTime = now;
   if (mEventAllowance < 1000)
      return false;
   mEventAllowance -= 1000;
   return true;
}

bool NetConnection::queueEvent(NetEvent* event)
{
   // Taken before anything can fail: the reference passes to the note when the event is queued and
   // is dropped again when it is refused.
   event->incRef();
   const U32 bytes = event->heldBytes();
   if (isNetworked())
   {
      if (mBoundError.empty())
         mBoundError = queueBoundPassed(mOutgoing, bytes, "events queued to send");
      // Nothing more goes to a peer about to be dropped.
      if (!mBoundError.empty())
      {
         event->decRef();
         return false;
      }
   }
   // Only ordered events use up a sequence number. All others get -1, which is how the delivery
   // code tells the two kinds apart.
   if (event->mGuaranteeType == NetEvent::GuaranteedOrdered)
   {
      EventNote* note = takeNote(event, mNextSendEventSeq++, bytes, mOutgoing);
      if (mSendEventQueueTail)
         mSendEventQueueTail->next = note;
      else
         mSendEventQueueHead = note;
      mSendEventQueueTail = note;
   }
   else
   {
      EventNote* note = takeNote(event, -1, bytes, mOutgoing);
      if (mUnorderedSendEventQueueTail)
         mUnorderedSendEventQueueTail->next = note;
      else
         mUnorderedSendEventQueueHead = note;
      mUnorderedSendEventQueueTail = note;
   }
   return true;
}

void NetConnection::writeEvents(BitStream& stream, PacketNotify* notify)
{
   // In bits: a size of 200 gives 1600. The position is tested before each event and not after, so
   // the last one may run past the limit.
   const U32 limit = mCurrentRate.packetSize * 8;
   EventNote** packetTail = &notify->eventList;
   while (*packetTail)
      packetTail = &(*packetTail)->next;
   EventNote* firstNote = nullptr;

   auto pack = [&](EventNote* note) {
      note->next = nullptr;
      *packetTail = note;
      packetTail = &note->next;
      if (!firstNote)
         firstNote = note;
   };

   while (mUnorderedSendEventQueueHead && stream.getBitPosition() < limit)
   {
      EventNote* note = mUnorderedSendEventQueueHead;
      mUnorderedSendEventQueueHead = note->next;
      if (!mUnorderedSendEventQueueHead)
         mUnorderedSendEventQueueTail = nullptr;
      // A set bit precedes each event and a clear bit ends the section; readEvents depends on both
      // sections being closed, even when empty.
      stream.putFlag(true);
      stream.writeClassIndex(U32(note->event->classRecord()->classId(kConnectionClassGroup)), AbstractClassRep::NetEventClass,
                             kConnectionClassGroup);
      note->event->writePayload(this, &stream);
      pack(note);
   }
   stream.putFlag(false);

   // Sequences start no lower than 0, so -2 can never make the first event look consecutive, and
   // it sends its low 7 bits. For 300, 301, 303 the stream holds 44, a single set bit, then 47.
   S32 previous = -2;
   while (mSendEventQueueHead && stream.getBitPosition() < limit &&
          mSendEventQueueHead->sequence <= mLastAckedEventSeq + OrderedEventWindow)
   {
      EventNote* note = mSendEventQueueHead;
      mSendEventQueueHead = note->next;
      if (!mSendEventQueueHead)
         mSendEventQueueTail = nullptr;
      stream.putFlag(true);
      if (!stream.putFlag(note->sequence == previous + 1))
         stream.writeUnsigned(U32(note->sequence) & 127, 7);
      previous = note->sequence;
      stream.writeClassIndex(U32(note->event->classRecord()->classId(kConnectionClassGroup)), AbstractClassRep::NetEventClass,
                             kConnectionClassGroup);
      note->event->writePayload(this, &stream);
      pack(note);
   }
   stream.putFlag(false);

   // Called only once the whole event section is written, so a handler cannot disturb the queues
   // while they are being packed.
   for (EventNote* note = firstNote; note; note = note->next)
      note->event->onSent(this);
}

ReadResult NetConnection::readEvents(BitStream& stream)
{
   // What a client may send a server is bounded; a server's events are
   // bounded by the client's queues only.
   const bool fromClient = isNetworked() && !isConnectionToServer();
   U32 eventsInPacket = 0;
   S32 previous = -2;
   bool unorderedPhase = true;
   for (;;)
   {
      // The first clear bit ends the unordered section, and the bit after it already belongs to
      // the ordered one.
      bool more = stream.getFlag();
      if (unorderedPhase && !more)
      {
         unorderedPhase = false;
         more = stream.getFlag();
      }
      if (stream.hasError())
         return ReadResult::invalidPacket();
      if (!more)
         break;
      if (fromClient)
      {
         // Counted and charged before the event is created, so one over the limit costs no
         // allocation.
         if (++eventsInPacket > boundOf(gMaxEventsPerPacket))
            return ReadResult::error(
               ("More than " + std::to_string(boundOf(gMaxEventsPerPacket)) + " events in a packet").c_str());
         if (!takeEventAllowance())
            return ReadResult::error(
               ("More than " + std::to_string(boundOf(gMaxEventsPerSecond)) + " events a second").c_str());
      }

      S32 sequence = -1;
      if (!unorderedPhase)
      {
         if (stream.getFlag())
            sequence = (previous + 1) & 127;
         else
            sequence = S32(stream.readUnsigned(7));
         previous = sequence;
      }

      const S32 classId = stream.readClassIndex(AbstractClassRep::NetEventClass, kConnectionClassGroup);
      AbstractClassRep* record =
         classId < 0 ? nullptr : AbstractClassRep::classById(kConnectionClassGroup, AbstractClassRep::NetEventClass, U32(classId));
      if (!record)
         return ReadResult::invalidPacket();
      // A class limited to one direction is refused when it arrives at the end that should be
      // sending it.
      const S32 direction = record->netDirection();
      if ((direction == AbstractClassRep::NetServerToClient && !isConnectionToServer()) ||
          (direction == AbstractClassRep::NetClientToServer && isConnectionToServer()))
         return ReadResult::error("Invalid Packet.");
      NetEvent* event = dynamic_cast<NetEvent*>(record->newObject());
      if (!event)
         return ReadResult::invalidPacket();
      // Held while the event is read and run. Every way out below either drops this reference or
      // hands it to a note.
      event->incRef();
      event->mSourceId = getId();
      ReadResult read = event->readPayload(this, &stream);
      if (!read.failed() && stream.hasError())
         read = ReadResult::invalidPacket();
      if (read.failed())
      {
         event->decRef();
         return read;
      }

      // Unordered events run at once, before the rest of the packet is read. Running one may
      // delete the connection or overfill its send queue, so both are checked before continuing.
      if (unorderedPhase)
      {
         read = event->perform(this);
         event->decRef();
         if (read.failed() || isDeleted())
            return read;
         if (!mBoundError.empty())
            return ReadResult::error(mBoundError.c_str());
         continue;
      }

      // Rebuilds the full number from 7 bits, as the first match at or after the next expected
      // one. With 300 expected, 47 becomes 256 + 47 = 303; with 380 expected, 2 first gives 258
      // and then 386.
      sequence |= mNextRecvEventSeq & ~127;
      if (sequence < mNextRecvEventSeq)
         sequence += 128;
      if (sequence > mNextRecvEventSeq + OrderedEventWindow)
      {
         event->decRef();
         return ReadResult::invalidPacket();
      }
      // A sequence that is already waiting is dropped, so no event is queued twice.
      bool waiting = false;
      for (EventNote* walk = mWaitSeqEvents; walk; walk = walk->next)
         waiting |= walk->sequence == sequence;
      if (waiting)
      {
         event->decRef();
         continue;
      }
      const U32 bytes = event->heldBytes();
      const std::string over =
         isNetworked() ? queueBoundPassed(mIncoming, bytes, "received events waiting") : std::string();
      if (!over.empty())
      {
         event->decRef();
         return ReadResult::error(over.c_str());
      }
      insertBySequence(mWaitSeqEvents, takeNote(event, sequence, bytes, mIncoming));
   }

   // Ordered events run only after the whole section has been read, and only as far as the
   // sequence has no gap. With 7 expected and 7, 8, 10 waiting, 7 and 8 run and 10 stays.
   while (mWaitSeqEvents && mWaitSeqEvents->sequence == mNextRecvEventSeq)
   {
      ++mNextRecvEventSeq;
      EventNote* note = mWaitSeqEvents;
      mWaitSeqEvents = note->next;
      // Counted out before it runs: the queue no longer holds it.
      NetEvent* event = note->event;
      // releaseNote gives up the note's reference, so a second one keeps the event alive while it
      // runs.
      event->incRef();
      releaseNote(note, mIncoming);
      const ReadResult read = event->perform(this);
      event->decRef();
      if (read.failed() || isDeleted())
         return read;
      if (!mBoundError.empty())
         return ReadResult::error(mBoundError.c_str());
   }
   return ReadResult();
}

void NetConnection::eventsDelivered(PacketNotify* notify)
{
   EventNote* note = notify->eventList;
   notify->eventList = nullptr;
   while (note)
   {
      // Saved first, because both branches below reuse or give back the note.
      EventNote* next = note->next;
      if (note->sequence < 0)
      {
         note->event->onDeliveryResult(this, true);
         releaseNote(note, mOutgoing);
      }
      else
         insertBySequence(mNotifyEventList, note);
      note = next;
   }
   // Ordered events are reported strictly in sequence: if 5 is acknowledged before 4, it waits,
   // and the arrival of 4 reports both. Raising mLastAckedEventSeq also moves the window that lets
   // writeEvents send further events.
   while (mNotifyEventList && mNotifyEventList->sequence == mLastAckedEventSeq + 1)
   {
      ++mLastAckedEventSeq;
      EventNote* head = mNotifyEventList;
      mNotifyEventList = head->next;
      head->event->onDeliveryResult(this, true);
      releaseNote(head, mOutgoing);
   }
}

void NetConnection::eventsLost(PacketNotify* notify)
{
   EventNote* note = notify->eventList;
   notify->eventList = nullptr;
   while (note)
   {
      EventNote* next = note->next;
      if (note->sequence >= 0)
      {
         // Goes back to its place by number, ahead of later events not yet sent, since writeEvents
         // takes from the head in order.
         insertBySequence(mSendEventQueueHead, note);
         // insertBySequence leaves the tail alone, so it is corrected when the note became the
         // last one.
         if (!note->next)
            mSendEventQueueTail = note;
      }
      else if (note->event->mGuaranteeType == NetEvent::Guaranteed)
      {
         // Put at the front, so a resend goes ahead of events that have not been sent yet.
         note->next = mUnorderedSendEventQueueHead;
         mUnorderedSendEventQueueHead = note;
         if (!mUnorderedSendEventQueueTail)
            mUnorderedSendEventQueueTail = note;
      }
      else
      {
         note->event->onDeliveryResult(this, false);
         releaseNote(note, mOutgoing);
      }
      note = next;
   }
}

void NetConnection::releaseAllEvents()
{
   // Delivered events whose predecessors were not acknowledged arrived; the
   // rest never did.
   auto release = [this](EventNote*& head, EventNote** tail, bool delivered) {
      while (EventNote* note = head)
      {
         // Unlinked before the callback, so the handler does not find this event still in the
         // list.
         head = note->next;
         note->event->onDeliveryResult(this, delivered);
         releaseNote(note, mOutgoing);
      }
      if (tail)
         *tail = nullptr;
   };
   release(mNotifyEventList, nullptr, true);
   release(mUnorderedSendEventQueueHead, &mUnorderedSendEventQueueTail, false);
   release(mSendEventQueueHead, &mSendEventQueueTail, false);
   // Received events that never ran have no delivery result; they are simply released.
   while (EventNote* note = mWaitSeqEvents)
   {
      mWaitSeqEvents = note->next;
      releaseNote(note, mIncoming);
   }
}

// ---------------------------------------------------------------------------
// Strings

void NetConnection::enableStringTranslation()
{
   // A second call keeps the existing table and the mappings in it.
   if (!mStringTable)
      mStringTable.reset(new ConnectionStringTable(this));
}

void NetConnection::ensureStringMapped(const char* argument)
{
   // A leading byte of 1 marks a tagged string. Plain text, a null argument or a connection
   // without a table needs no mapping.
   if (!mStringTable || !argument || U8(argument[0]) != 1)
      return;
   const U32 tag = tagOfTaggedValue(argument);
   if (!tag)
      return;
   NetStringRef hold(tag);
   bool received;
   mStringTable->localIndexFor(tag, received);
}

// ---------------------------------------------------------------------------
// Local pairs and connecting

std::string NetConnection::connectLocal()
{
   ConsoleObject* made = classRecord()->newObject();
   NetConnection* server = dynamic_cast<NetConnection*>(made);
   // Scripts run by the steps below may delete either end, so each is looked up by id before it is
   // used again.
   const SimId clientId = getId();
   std::string error;
   if (!server || !server->allowsRemoteCreation())
   {
      // Deletes through made, since server is null when the object is not a NetConnection.
      delete made;
      server = nullptr;
   }
   else if (!server->addToSimulation())
   {
      delete server;
      server = nullptr;
   }
   SimId serverId = server ? server->getId() : 0;
   bool accepted = false;
   if (server)
   {
      setConnectSequence(0);
      server->setConnectSequence(0);
      mRemoteConnection = server;
      server->mRemoteConnection = this;

      const char* refusal = nullptr;
      BitStream* stream = BitStream::acquirePacketStream();
      writeConnectRequest(*stream);
      // Rewound so the other end reads the request from the very buffer it was written to; the
      // acceptance travels back the same way.
      stream->setBitPosition(0);
      if (server->readConnectRequest(*stream, refusal))
      {
         stream = BitStream::acquirePacketStream();
         server->writeConnectAccept(*stream);
         stream->setBitPosition(0);
         refusal = nullptr;
         accepted = readConnectAccept(*stream, refusal);
      }
      if (!accepted && refusal)
         error = refusal;
   }
   if (accepted && Sim::findObjectById(serverId) == server && Sim::findObjectById(clientId) == this)
   {
      // The client end is told first, and the server end only if it survived that.
      onConnectionMade(true);
      if (Sim::findObjectById(serverId) == server)
         server->onConnectionMade(false);
      if (Sim::findObjectById(clientId) == this && Sim::findObjectById(serverId) == server)
      {
         enterEstablished();
         server->enterEstablished();
         setConnectSequence(0);
         server->setConnectSequence(0);
         server->assignName("LocalClientConnection");
         return std::string();
      }
   }
   // Reached on any failure, including a deletion by a handler, so only ends that still exist are
   // removed.
   if (serverId && Sim::findObjectById(serverId) == server)
      server->deleteSelf();
   if (Sim::findObjectById(clientId) == this)
      deleteSelf();
   return error.empty() ? std::string("Unknown Error") : error;
}

void NetConnection::connect(const char* addressText)
{
   // Parsed into a local, so a bad address leaves mAddress as it was.
   TransportAddress address;
   if (!Net::parseAddress(addressText, address))
   {
      Con::printError("NetConnection::connect: invalid address - %s", addressText);
      return;
   }
   mAddress = address;
   if (DemoNetInterface* net = DemoNetInterface::instance())
      net->beginConnectAttempt(this);
}
