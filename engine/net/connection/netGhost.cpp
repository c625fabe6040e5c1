// Ghosting on a connection: the server's ghost array with its three regions
// (entries with changes to send, entries with nothing to send, free entries),
// scoping and priorities, the ghost section of each data packet, delivery and
// loss of what it carried; the client's ghost table, the ghost-always objects
// it registers in order, and the control messages between the two ends.
#include "console/console.h"
#include "console/objects/downloadFlag.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "core/bitStream.h"
#include "core/resManager.h"
#include "net/connection/netConnection.h"
#include "net/connection/netEvent.h"
#include "net/connection/netObject.h"
#include "net/connection/sparePool.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Keeps copies of a server's objects up to date on a client over packets that may be lost. On the
// server scopeObject gives an object an entry, writeGhosts sends the most urgent entries and
// leaves a GhostSend for each, and ghostsDelivered or ghostsLost later settles those records. On
// the client readGhosts makes, updates and deletes the copies. Before that flow starts,
// activateGhosting posts the ghost-always objects as ordered events; the client registers them one
// by one, fetching missing files if needed, and its ReadyForNormalGhosts answer turns mGhosting
// on.
extern S32 gNetGhostUpdates;

namespace
{
const U32 kGhostClassGroup = 0;
// Every state bit of an object: a full update, as a new ghost needs.
const U32 kAllBits = 0xFFFFFFFFu;
// Entries are made in blocks of this many indexes.
const U32 kGhostBlockSize = 64;
// The array position of an entry the array doesn't list.
const U32 kNotInArray = ~0u;
// Type and count must fit these widths, 0 to 7 and 0 to 8191; both ends have to use the same ones.
const U32 kControlTypeBits = 3;
const U32 kControlCountBits = 13;

// The record of a ghost class id a peer sent, when it names a net object.
AbstractClassRep* ghostClassRecord(S32 classId)
{
   // Checked before the cast to unsigned, which would turn a negative id into a huge one.
   if (classId < 0)
      return nullptr;
   AbstractClassRep* record = AbstractClassRep::classById(kGhostClassGroup, AbstractClassRep::NetObjectClass, U32(classId));
   if (!record || !record->isDerivedFrom(NetObject::ownClassRep()))
      return nullptr;
   return record;
}

// A ghost made from the class id at the stream's position, or null when the
// id names no net object.
NetObject* readNewGhost(BitStream* stream, U32 index)
{
   AbstractClassRep* record = ghostClassRecord(stream->readClassIndex(AbstractClassRep::NetObjectClass, kGhostClassGroup));
   ConsoleObject* made = record ? record->newObject() : nullptr;
   NetObject* ghost = dynamic_cast<NetObject*>(made);
   if (!ghost)
   {
      // Not null when the class made an object that is no NetObject; deleting null does nothing.
      delete made;
      return nullptr;
   }
   ghost->setNetFlags(NetObject::IsGhost);
   ghost->setGhostIndex(S32(index));
   return ghost;
}

// Why a ghost refused to be added: its own reason, or an invalid packet. The
// reason is taken, so a later attempt starts without one.
ReadResult refusalOf(NetObject* ghost)
{
   const std::string reason = ghost->takeGhostRefusal();
   return reason.empty() ? ReadResult::invalidPacket() : ReadResult::error(reason.c_str());
}

void discardMissingFiles()
{
   // The paths become the caller's, each to be freed with delete[].
   Vector<char*> paths;
   ResManager::takeMissingFiles(paths);
   for (char* path : paths)
      delete[] path;
}

SparePool<GhostSend>& spareSends()
{
   // One pool shared by all connections, made at first use.
   static SparePool<GhostSend> pool;
   return pool;
}

U32 bitLength(U32 value)
{
   // Counts the shifts until nothing is left: 0 needs 0 bits, 5 needs 3 and 64 needs 7.
   U32 bits = 0;
   while (value)
   {
      ++bits;
      value >>= 1;
   }
   return bits;
}
} // namespace

GhostSend* GhostSend::take()
{
   // A spare still holds the links and bits of its last use, so it is reset before it is handed
   // out.
   GhostSend* send = spareSends().take();
   *send = GhostSend();
   return send;
}

void GhostSend::giveBack(GhostSend* send)
{
   spareSends().giveBack(send);
}

void GhostSend::trimSpares()
{
   spareSends().trim();
}

// ---------------------------------------------------------------------------
// The events of ghosting

// A ghosting message between the two ends; its type is checked against the
// direction it came when it is performed.
class ConnectionMessageEvent : public NetEvent
{
   DECLARE_SCRIPT_CLASS(ConnectionMessageEvent, NetEvent);

public:
   ConnectionMessageEvent() = default;
   ConnectionMessageEvent(U32 type, U32 sequence, U32 count) : mType(type), mSequence(sequence), mCount(count) {}

   void writePayload(NetConnection* connection, BitStream* stream) override
   {
      // The order and widths here must match readPayload, as the stream carries no field marks.
      stream->write(mSequence);
      stream->writeUnsigned(mType, kControlTypeBits);
      stream->writeUnsigned(mCount, kControlCountBits);
   }
   ReadResult readPayload(NetConnection* connection, BitStream* stream) override
   {
      stream->read(&mSequence);
      mType = stream->readUnsigned(kControlTypeBits);
      mCount = stream->readUnsigned(kControlCountBits);
      return ReadResult();
   }
   ReadResult perform(NetConnection* connection) override
   {
      return connection->onControlMessage(mType, mSequence, mCount);
   }

private:
   U32 mType = 0;
   // The ghosting sequence, except in FileDownloadSizeMessage, where it carries the file's size in
   // bytes.
   U32 mSequence = 0;
   U32 mCount = 0;
};

// Both directions are needed: ReadyForNormalGhosts goes to the server and the other types to the
// client. onControlMessage rejects a type that came the wrong way.
DEFINE_NET_EVENT_CLASS(ConnectionMessageEvent, AbstractClassRep::NetAnyDirection);

// One object every client must have, sent in order when ghosting starts.
class GhostAlwaysObjectEvent : public NetEvent
{
   DECLARE_SCRIPT_CLASS(GhostAlwaysObjectEvent, NetEvent);

public:
   GhostAlwaysObjectEvent() = default;
   GhostAlwaysObjectEvent(NetObject* object, U32 index) : mSource(object), mIndex(index) {}
   // Frees a ghost that was read but not performed, for instance after its update failed to read;
   // perform takes the pointer out first.
   ~GhostAlwaysObjectEvent() override { delete mGhost; }

   void writePayload(NetConnection* connection, BitStream* stream) override
   {
      stream->writeUnsigned(mIndex, NetConnection::GhostIndexBitSize);
      // The object may be gone by the time the packet is written; a false flag then tells the
      // client that nothing follows for this index.
      NetObject* object = mSource.getAs<NetObject>();
      if (stream->putFlag(object != nullptr))
      {
         stream->writeClassIndex(U32(object->classRecord()->classId(kGhostClassGroup)), AbstractClassRep::NetObjectClass,
                                 kGhostClassGroup);
         object->writeUpdate(connection, kAllBits, stream);
      }
   }
   ReadResult readPayload(NetConnection* connection, BitStream* stream) override
   {
      mIndex = stream->readUnsigned(NetConnection::GhostIndexBitSize);
      if (!stream->getFlag())
      {
         // A plain NetObject stands in for the vanished one, so the index is filled on the client
         // as the server's entry expects.
         mGhost = new NetObject;
         return ReadResult();
      }
      mGhost = readNewGhost(stream, mIndex);
      if (!mGhost)
         return ReadResult::invalidPacket();
      return mGhost->readUpdate(connection, stream);
   }
   ReadResult perform(NetConnection* connection) override
   {
      // Taken out of the event, so the destructor doesn't delete it as well.
      NetObject* ghost = mGhost;
      mGhost = nullptr;
      ghost->setNetFlags(NetObject::IsGhost);
      ghost->setGhostIndex(S32(mIndex));
      // The id is read before the script runs, since the script may delete the connection. Looking
      // it up afterwards tells whether the pointer still holds before it is used.
      const SimId id = connection->getId();
      Con::callScriptFunction(1, "onGhostAlwaysObjectReceived");
      if (Sim::findObjectById(id) != connection || connection->isDeleted())
      {
         delete ghost;
         return ReadResult();
      }
      // queueGhostAlways owns the ghost from here on, even when it returns an error.
      return connection->queueGhostAlways(ghost);
   }

private:
   SafeObjectPtr mSource;
   U32 mIndex = 0;
   NetObject* mGhost = nullptr;
};

DEFINE_NET_EVENT_CLASS(GhostAlwaysObjectEvent, AbstractClassRep::NetServerToClient);

// ---------------------------------------------------------------------------
// Tables

void NetConnection::openGhostTables()
{
   // Only marks which side of ghosting this end plays; the tables themselves are made when first
   // used.
   if (isConnectionToServer())
      mLocalGhostTable = true;
   else
      mGhostsToClient = true;
}

void NetConnection::freeGhostTables()
{
   // As the connection goes: the objects forget their entries, and the
   // blocks the tables point into go; the tables go with the connection.
   for (U32 i = 0; i < mGhostFreeIndex; ++i)
      unlinkEntry(mGhostArray[i]);
   for (GhostEntry* block : mGhostBlocks)
      delete[] block;
   // Frees the blocks of pointers, not the ghosts they point to.
   for (NetObject** block : mLocalGhosts)
      delete[] block;
}

U32 NetConnection::ghostTableBytes() const
{
   size_t bytes = (mGhostBlocks.capacity() + mGhostArray.capacity() + mGhostLookup.capacity()) * sizeof(GhostEntry*) +
                  mLocalGhosts.capacity() * sizeof(NetObject**);
   for (const GhostEntry* block : mGhostBlocks)
      bytes += block ? kGhostBlockSize * sizeof(GhostEntry) : 0;
   for (NetObject* const* block : mLocalGhosts)
      bytes += block ? kGhostBlockSize * sizeof(NetObject*) : 0;
   return U32(bytes);
}

GhostEntry* NetConnection::ghostEntry(U32 index) const
{
   // Gives null while the index's block hasn't been made. The entry returned may be a free one, so
   // callers compare its arrayIndex with mGhostFreeIndex.
   if (index >= MaxGhostCount || mGhostBlocks.empty())
      return nullptr;
   GhostEntry* block = mGhostBlocks[index / kGhostBlockSize];
   return block ? &block[index % kGhostBlockSize] : nullptr;
}

GhostEntry* NetConnection::makeGhostEntry(U32 index)
{
   // The index must be below MaxGhostCount, which has to be a multiple of the block size. A block
   // stays where it is until freeGhostTables, so pointers to entries hold across restarts of
   // ghosting.
   if (mGhostBlocks.empty())
      mGhostBlocks.assign(MaxGhostCount / kGhostBlockSize, nullptr);
   GhostEntry*& block = mGhostBlocks[index / kGhostBlockSize];
   if (!block)
   {
      block = new GhostEntry[kGhostBlockSize];
      // The index of the block's first entry: for index 130, slot 2 of block 2, it is 128.
      const U32 first = index - index % kGhostBlockSize;
      for (U32 i = 0; i < kGhostBlockSize; ++i)
      {
         block[i].index = first + i;
         block[i].arrayIndex = kNotInArray;
         block[i].connection = this;
      }
   }
   return &block[index % kGhostBlockSize];
}

GhostEntry** NetConnection::lookupBucket(SimId id)
{
   // The mask works as a remainder only because the table's size is a power of two; the table must
   // not be empty.
   return &mGhostLookup[id & (mGhostLookup.size() - 1)];
}

void NetConnection::growGhostLookup()
{
   // Keeps at least one bucket per listed entry. The size starts at 64 and doubles, so the 65th
   // entry makes it 128.
   if (mGhostArray.size() <= mGhostLookup.size())
      return;
   // The entries are gathered first, as assign wipes the buckets that lead to them and the chains
   // are then linked anew.
   std::vector<GhostEntry*> entries;
   for (GhostEntry* bucket : mGhostLookup)
   {
      for (GhostEntry* walk = bucket; walk; walk = walk->nextLookup)
         entries.push_back(walk);
   }
   mGhostLookup.assign(std::max<size_t>(kGhostBlockSize, 2 * mGhostLookup.size()), nullptr);
   for (GhostEntry* entry : entries)
   {
      GhostEntry** bucket = lookupBucket(entry->object->getId());
      entry->nextLookup = *bucket;
      *bucket = entry;
   }
}

void NetConnection::swapArray(U32 a, U32 b)
{
   if (a == b)
      return;
   // Each entry knows its own position, so both are corrected with the swap; every move between
   // regions relies on it.
   std::swap(mGhostArray[a], mGhostArray[b]);
   mGhostArray[a]->arrayIndex = a;
   mGhostArray[b]->arrayIndex = b;
}

void NetConnection::moveToUpdateRegion(GhostEntry* entry)
{
   // Positions below mGhostZeroUpdateIndex have changes to send, those up to mGhostFreeIndex have
   // none, and the rest are free. An entry already in the first region, or free, stays put.
   if (entry->arrayIndex < mGhostZeroUpdateIndex || entry->arrayIndex >= mGhostFreeIndex)
      return;
   // Trades places with the first idle entry and moves the border past it: with the border at 3,
   // an entry at 7 goes to 3 and the border becomes 4.
   swapArray(entry->arrayIndex, mGhostZeroUpdateIndex);
   ++mGhostZeroUpdateIndex;
}

void NetConnection::leaveUpdateRegion(GhostEntry* entry)
{
   if (entry->arrayIndex >= mGhostZeroUpdateIndex)
      return;
   // The reverse move: with the border at 4, an entry at 1 trades places with the one at 3 and the
   // border becomes 3.
   --mGhostZeroUpdateIndex;
   swapArray(entry->arrayIndex, mGhostZeroUpdateIndex);
}

GhostEntry* NetConnection::findEntry(NetObject* object) const
{
   // Retired entries are out of the lookup, so an object that comes back into scope while its old
   // ghost is being deleted gets a new entry and index.
   if (mGhostLookup.empty())
      return nullptr;
   for (GhostEntry* walk = mGhostLookup[object->getId() & (mGhostLookup.size() - 1)]; walk; walk = walk->nextLookup)
   {
      if (walk->object == object)
         return walk;
   }
   return nullptr;
}

void NetConnection::unlinkEntry(GhostEntry* entry)
{
   // An entry without an object is already unlinked, so a second call does nothing.
   NetObject* object = entry->object;
   if (!object)
      return;
   if (entry->prevObjectEntry)
      entry->prevObjectEntry->nextObjectEntry = entry->nextObjectEntry;
   else
      object->mFirstEntry = entry->nextObjectEntry;
   if (entry->nextObjectEntry)
      entry->nextObjectEntry->prevObjectEntry = entry->prevObjectEntry;
   entry->nextObjectEntry = entry->prevObjectEntry = nullptr;
   // The bucket comes from the object's id, so the object is cleared only after this search, and
   // its id must be the one it was linked under.
   for (GhostEntry** at = lookupBucket(object->getId()); *at; at = &(*at)->nextLookup)
   {
      if (*at == entry)
      {
         *at = entry->nextLookup;
         break;
      }
   }
   entry->nextLookup = nullptr;
   entry->object = nullptr;
}

// ---------------------------------------------------------------------------
// Scope

void NetConnection::scopeObject(NetObject* object)
{
   if (!mScoping || !mGhostsToClient)
      return;
   // A scope-local object is ghosted only to a client in the same program.
   if (object->isScopeLocal() && !isLocal())
      return;
   // Already ghosted: only the scope mark is renewed, and its pending changes stay as they are.
   if (GhostEntry* entry = findEntry(object))
   {
      entry->flags |= GhostEntry::InScope;
      return;
   }
   // With every entry in use the object is left out; a later call tries again.
   if (mGhostFreeIndex >= MaxGhostCount)
      return;
   if (mGhostFreeIndex == mGhostArray.size())
   {
      const U32 position = mGhostFreeIndex;
      // The first positions take the highest indexes, the later ones count up from 0. With 3
      // ghost-always objects, positions 0 to 2 get the top three indexes and position 3 gets index
      // 0. Ordinary ghosts thus have low indexes, which writeGhosts can write in fewer bits.
      GhostEntry* made = makeGhostEntry(position < mGhostAlwaysCount ? MaxGhostCount - mGhostAlwaysCount + position
                                                                     : position - mGhostAlwaysCount);
      made->arrayIndex = position;
      mGhostArray.push_back(made);
      // Has to run before the new entry is linked below, as the lookup may still be empty.
      growGhostLookup();
   }
   GhostEntry* entry = mGhostArray[mGhostFreeIndex++];
   // All bits set, so the first update carries the whole object.
   entry->dirtyBits = kAllBits;
   entry->flags = GhostEntry::InScope | GhostEntry::NotYetCreated;
   if (object->isScopeAlways())
      entry->flags |= GhostEntry::ScopeAlways;
   entry->updateSkips = 0;
   entry->sendChain = nullptr;
   entry->object = object;
   entry->prevObjectEntry = nullptr;
   entry->nextObjectEntry = object->mFirstEntry;
   if (object->mFirstEntry)
      object->mFirstEntry->prevObjectEntry = entry;
   object->mFirstEntry = entry;
   GhostEntry** bucket = lookupBucket(object->getId());
   entry->nextLookup = *bucket;
   *bucket = entry;
   // The entry sits at the end of the idle region with bits set; this puts it where writeGhosts
   // looks.
   moveToUpdateRegion(entry);
}

void NetConnection::pinObjectLocally(NetObject* object)
{
   scopeObject(object);
   // No entry is found when scopeObject declined the object; the pin is then not kept.
   if (GhostEntry* entry = findEntry(object))
      entry->flags |= GhostEntry::PinnedLocally;
}

void NetConnection::unpinObjectLocally(NetObject* object)
{
   // The scope mark stays for now; the next writeGhosts that finds the entry with changes clears
   // it, and retires the entry unless it is scoped again.
   if (GhostEntry* entry = findEntry(object))
      entry->flags &= ~U32(GhostEntry::PinnedLocally);
}

void NetConnection::setScopeObject(NetObject* object)
{
   mScopeObject = object;
}

void NetConnection::retireGhost(GhostEntry* entry)
{
   entry->flags |= GhostEntry::ToBeDeleted;
   // An entry in the update region must have bits set, or addEntryDirtyBits and ghostsLost would
   // misjudge where it is.
   if (!entry->dirtyBits)
      entry->dirtyBits = kAllBits;
   moveToUpdateRegion(entry);
   // The object is free to go at once, while the entry and its index stay taken until the client
   // is known to have deleted the ghost.
   unlinkEntry(entry);
}

void NetConnection::releaseGhostEntry(GhostEntry* entry)
{
   // Already free: releasing it twice would move the border too far.
   if (entry->arrayIndex >= mGhostFreeIndex)
      return;
   // Must come before the move to the free region, which trades with the last used entry. With
   // borders 2 and 5, an entry at 1 first makes the update region end at 1, then trades places
   // with position 4 and the free region starts there.
   leaveUpdateRegion(entry);
   unlinkEntry(entry);
   entry->dirtyBits = 0;
   entry->flags = 0;
   entry->sendChain = nullptr;
   --mGhostFreeIndex;
   swapArray(entry->arrayIndex, mGhostFreeIndex);
}

void NetConnection::addEntryDirtyBits(GhostEntry* entry, U32 bits)
{
   // An entry with bits set is already in the update region; only the first change moves it.
   if (!entry->dirtyBits)
      moveToUpdateRegion(entry);
   entry->dirtyBits |= bits;
}

S32 NetConnection::ghostIndexOf(NetObject* object) const
{
   // On the client's end an object carries its own index.
   if (!mGhostsToClient)
      return object->ghostIndex();
   const GhostEntry* entry = findEntry(object);
   // In these states the client may not have the ghost, so its index would mean nothing there: -1.
   const U32 hidden = GhostEntry::NotYetCreated | GhostEntry::CreationInFlight | GhostEntry::ToBeDeleted |
                      GhostEntry::DeletionInFlight;
   if (!entry || (entry->flags & hidden))
      return -1;
   return S32(entry->index);
}

NetObject* NetConnection::resolveGhost(S32 index) const
{
   if (index < 0 || U32(index) >= MaxGhostCount || mLocalGhosts.empty())
      return nullptr;
   NetObject* const* block = mLocalGhosts[U32(index) / kGhostBlockSize];
   return block ? block[U32(index) % kGhostBlockSize] : nullptr;
}

NetObject* NetConnection::resolveGhostParent(S32 index) const
{
   const GhostEntry* entry = index < 0 ? nullptr : ghostEntry(U32(index));
   // A free entry gives null, and so does a retired one, whose object is already cleared.
   return entry && entry->arrayIndex < mGhostFreeIndex ? entry->object : nullptr;
}

NetObject** NetConnection::localGhostSlot(U32 index, bool make)
{
   if (index >= MaxGhostCount || (mLocalGhosts.empty() && !make))
      return nullptr;
   if (mLocalGhosts.empty())
      mLocalGhosts.assign(MaxGhostCount / kGhostBlockSize, nullptr);
   NetObject**& block = mLocalGhosts[index / kGhostBlockSize];
   // The empty parentheses zero the block; a null slot means that no ghost has the index.
   if (!block && make)
      block = new NetObject*[kGhostBlockSize]();
   return block ? &block[index % kGhostBlockSize] : nullptr;
}

// ---------------------------------------------------------------------------
// Starting and stopping

void NetConnection::sendControlMessage(U32 type, U32 sequence, U32 count)
{
   // The event keeps its default guarantee, ordered, so control messages and ghost-always objects
   // arrive in the order they were posted.
   queueEvent(new ConnectionMessageEvent(type, sequence, count));
}

void NetConnection::activateGhosting()
{
   if (!mGhostsToClient)
      return;
   // Starting again over entries in use would lose them.
   if (mGhosting || mScoping || mGhostFreeIndex)
      resetGhosting();
   // A late answer to an earlier start carries an older number and is ignored by onControlMessage.
   ++mGhostingSequence;

   SimSet* always = Sim::ghostAlwaysSet();
   const U32 alwaysCount = std::min<U32>(always ? always->count() : 0, MaxGhostCount);
   // Every entry is free: the array takes them again in the new order as
   // scoping asks for them, reusing those already made.
   for (GhostEntry* entry : mGhostArray)
      entry->arrayIndex = kNotInArray;
   mGhostArray.clear();
   // Must be set before scoping, as scopeObject picks indexes by it.
   mGhostAlwaysCount = alwaysCount;
   mGhostZeroUpdateIndex = mGhostFreeIndex = 0;

   // scopeObject does nothing while this is false.
   mScoping = true;
   for (U32 i = 0; always && i < always->count(); ++i)
   {
      NetObject* object = dynamic_cast<NetObject*>(always->at(i));
      if (object && object->isGhostable())
         scopeObject(object);
   }
   sendControlMessage(GhostAlwaysStarting, mGhostingSequence, alwaysCount);
   // Empties the update region from its end, so the objects are posted from the last scoped to the
   // first. The bits are cleared before the entry leaves, and a change made after this marks the
   // entry anew.
   while (mGhostZeroUpdateIndex)
   {
      GhostEntry* entry = mGhostArray[mGhostZeroUpdateIndex - 1];
      entry->dirtyBits = 0;
      leaveUpdateRegion(entry);
      // The event creates the ghost, so writeGhosts must later send only updates for it, without a
      // class id.
      entry->flags &= ~U32(GhostEntry::NotYetCreated);
      entry->flags |= GhostEntry::SentByGhostAlways;
      queueEvent(new GhostAlwaysObjectEvent(entry->object, entry->index));
   }
   // mGhosting stays false until the client answers this message; until then changes only gather
   // in the entries.
   sendControlMessage(GhostAlwaysDone, mGhostingSequence);
}

void NetConnection::resetGhosting()
{
   if (!mGhostsToClient)
      return;
   mGhosting = false;
   mScoping = false;
   // Posted with the old number before it is raised, so an answer still on its way no longer
   // matches.
   sendControlMessage(EndGhosting, mGhostingSequence);
   ++mGhostingSequence;
   clearGhostingState();
}

void NetConnection::clearGhostingState()
{
   if (!mGhostsToClient)
      return;
   // What is still in flight no longer matters: the client empties its table.
   for (PacketNotify* walk = mNotifyQueueHead; walk; walk = walk->next)
      ghostsDelivered(walk);
   // Comes after the records in flight are settled: released entries get reused, and an old record
   // would then act on another object's ghost.
   while (mGhostFreeIndex)
      releaseGhostEntry(mGhostArray[mGhostFreeIndex - 1]);
}

// ---------------------------------------------------------------------------
// The ghost section of a packet

void NetConnection::writeGhosts(BitStream& stream, PacketNotify* notify)
{
   if (!mGhostsToClient)
      return;
   // A client's readGhosts expects this flag in each packet, even when no ghosts follow.
   if (!stream.putFlag(mGhosting))
      return;

   // Only entries with something to send are looked at: the update region
   // is a prefix of the array.
   for (U32 i = 0; i < mGhostZeroUpdateIndex; ++i)
   {
      GhostEntry* entry = mGhostArray[i];
      // Counts the packets the entry had to wait, which feeds its priority; it goes back to 0 once
      // the entry is written.
      ++entry->updateSkips;
      // The mark is dropped here and must be set again by the scope query below, or the entry is
      // retired. Entries with nothing to send aren't judged, so their ghosts stay on the client
      // until the object changes.
      if (!(entry->flags & (GhostEntry::ScopeAlways | GhostEntry::PinnedLocally)))
         entry->flags &= ~U32(GhostEntry::InScope);
   }
   ScopeView view;
   if (NetObject* scoper = mScopeObject.getAs<NetObject>())
      scoper->collectScopeObjects(this, &view);
   // Retiring keeps an entry in the update region, so the walk goes on.
   for (U32 i = mGhostZeroUpdateIndex; i-- > 0;)
   {
      GhostEntry* entry = mGhostArray[i];
      if (entry->object && !(entry->flags & GhostEntry::InScope))
         retireGhost(entry);
   }

   // Going downward matters: releasing entry i puts the region's last entry in its place, and that
   // one already has its priority.
   for (U32 i = mGhostZeroUpdateIndex; i-- > 0;)
   {
      GhostEntry* entry = mGhostArray[i];
      // The client doesn't have this ghost, because it wasn't sent or its creation was lost, so
      // there is nothing to tell and the entry is freed at once.
      if ((entry->flags & GhostEntry::ToBeDeleted) && (entry->flags & GhostEntry::NotYetCreated))
         releaseGhostEntry(entry);
      else if (entry->flags & (GhostEntry::CreationInFlight | GhostEntry::DeletionInFlight))
         entry->priority = 0.0f;
      else if (entry->flags & GhostEntry::ToBeDeleted)
         entry->priority = 10000.0f;
      else
         entry->priority = entry->object->computeUpdatePriority(&view, entry->dirtyBits, entry->updateSkips);
   }
   // Lowest priority first, as the writing below starts at the end. An entry that leaves the
   // region there trades places with the last one, which was already visited, so none is skipped
   // or written twice.
   std::sort(mGhostArray.begin(), mGhostArray.begin() + mGhostZeroUpdateIndex,
                    [](const GhostEntry* a, const GhostEntry* b) { return a->priority < b->priority; });
   U32 highest = 0;
   for (U32 i = 0; i < mGhostZeroUpdateIndex; ++i)
   {
      // The sort moved entries without swapArray, so their positions are set again.
      mGhostArray[i]->arrayIndex = i;
      highest = std::max(highest, mGhostArray[i]->index);
   }
   // One width serves all indexes in the packet. If the highest is 100, it is 7 bits and 4 is
   // written; the reader adds the 3 back.
   const U32 width = std::max<U32>(3, bitLength(highest));
   stream.writeUnsigned(width - 3, 4);

   // In bits, and tested before each ghost, so the last one written may end beyond it.
   const U32 limit = mCurrentRate.packetSize * 8;
   for (U32 i = mGhostZeroUpdateIndex; i-- > 0 && stream.getBitPosition() < limit;)
   {
      GhostEntry* entry = mGhostArray[i];
      // While a creation is unconfirmed, an update could reach a client without the ghost, which
      // would read it as a new one and expect a class id.
      if (entry->flags & (GhostEntry::CreationInFlight | GhostEntry::DeletionInFlight))
         continue;
      stream.putFlag(true);
      stream.writeUnsigned(entry->index, width);
      // The record joins two lists: the packet's, walked when its fate is known, and the entry's
      // own, newest first, which ghostsLost uses to see what was sent since.
      GhostSend* send = GhostSend::take();
      send->entry = entry;
      send->nextInPacket = notify->ghostList;
      notify->ghostList = send;
      send->olderOfEntry = entry->sendChain;
      entry->sendChain = send;
      if (entry->flags & GhostEntry::ToBeDeleted)
      {
         entry->flags = (entry->flags & ~U32(GhostEntry::ToBeDeleted)) | GhostEntry::DeletionInFlight;
         // The bits are kept so that a lost deletion can bring the entry back into the update
         // region.
         send->dirtyBits = entry->dirtyBits;
         send->flag = GhostEntry::DeletionInFlight;
         entry->dirtyBits = 0;
         leaveUpdateRegion(entry);
         stream.putFlag(true);
      }
      else
      {
         stream.putFlag(false);
         if (entry->flags & GhostEntry::NotYetCreated)
         {
            // Written only for a new ghost; the client knows to read it because its slot for the
            // index is empty.
            stream.writeClassIndex(U32(entry->object->classRecord()->classId(kGhostClassGroup)),
                                   AbstractClassRep::NetObjectClass, kGhostClassGroup);
            entry->flags = (entry->flags & ~U32(GhostEntry::NotYetCreated)) | GhostEntry::CreationInFlight;
            send->flag = GhostEntry::CreationInFlight;
         }
         // writeUpdate returns the bits it couldn't send. With 0111 set and 0100 returned, the
         // record keeps 0011 and the entry waits in the region with 0100.
         const U32 sent = entry->dirtyBits;
         const U32 left = entry->object->writeUpdate(this, sent, &stream);
         entry->dirtyBits = left;
         send->dirtyBits = sent & ~left;
         if (!left)
            leaveUpdateRegion(entry);
      }
      entry->updateSkips = 0;
   }
   // Ends the list; readGhosts reads one flag before each ghost.
   stream.putFlag(false);
}

ReadResult NetConnection::readGhosts(BitStream& stream)
{
   // The server end writes the flag only when it ghosts to a client, so an end without a ghost
   // table must not read one.
   if (!mLocalGhostTable || !stream.getFlag())
      return ReadResult();
   const U32 width = stream.readUnsigned(4) + 3;
   for (;;)
   {
      const bool more = stream.getFlag();
      if (stream.hasError())
         return ReadResult::invalidPacket();
      if (!more)
         return ReadResult();
      ++gNetGhostUpdates;
      const U32 index = stream.readUnsigned(width);
      const bool deleted = stream.getFlag();
      // The width can be as much as 18 bits, so an index may lie beyond the table.
      if (stream.hasError() || index >= MaxGhostCount)
         return ReadResult::invalidPacket();
      ReadResult read;
      if (deleted)
      {
         NetObject* ghost = resolveGhost(S32(index));
         if (!ghost)
            return ReadResult::invalidPacket();
         *localGhostSlot(index, false) = nullptr;
         // The slot is empty by now, so a forgetGhost for the same ghost finds nothing and doesn't
         // count it off again.
         --mGhostsActive;
         ghost->deleteSelf();
      }
      else if (NetObject* ghost = resolveGhost(S32(index)))
         read = ghost->readUpdate(this, &stream);
      else
      {
         ghost = readNewGhost(&stream, index);
         if (!ghost)
            return ReadResult::invalidPacket();
         // The state is read before the ghost is added to the simulation, so it is registered with
         // its values in place. Until then it is deleted directly.
         if (ghost->readUpdate(this, &stream).failed() || stream.hasError())
         {
            delete ghost;
            return ReadResult::invalidPacket();
         }
         // When the server is in the same program, the ghost is tied to the object it copies,
         // before it is added.
         if (NetConnection* server = remoteConnection())
            ghost->setServerObject(server->resolveGhostParent(S32(index)));
         if (!ghost->addToSimulation())
         {
            read = refusalOf(ghost);
            delete ghost;
            return read;
         }
         // Adding the ghost may have ended this connection, so it must not go into the tables.
         if (isDeleted() || !mLocalGhostTable)
         {
            ghost->deleteSelf();
            return ReadResult();
         }
         addObject(ghost);
         *localGhostSlot(index, true) = ghost;
         ++mGhostsActive;
      }
      if (!read.failed() && stream.hasError())
         read = ReadResult::invalidPacket();
      if (read.failed() || isDeleted())
         return read;
   }
}

void NetConnection::forgetGhost(NetObject* ghost)
{
   const S32 index = ghost->ghostIndex();
   // Only the ghost that really holds the slot is counted off; one that was refused or already
   // replaced leaves the table alone.
   if (index >= 0 && resolveGhost(index) == ghost)
   {
      *localGhostSlot(U32(index), false) = nullptr;
      --mGhostsActive;
   }
}

namespace
{
// Cuts the entry's chain at the send: it and everything older are done.
void cutChainAt(GhostEntry* entry, GhostSend* send)
{
   // Walks the links themselves, so the first record needs no special case. Records cut off here
   // aren't given back: each still belongs to its own packet's list. One already cut off isn't
   // found, and nothing changes.
   for (GhostSend** at = &entry->sendChain; *at; at = &(*at)->olderOfEntry)
   {
      if (*at == send)
      {
         *at = nullptr;
         return;
      }
   }
}
} // namespace

void NetConnection::ghostsDelivered(PacketNotify* notify)
{
   GhostSend* send = notify->ghostList;
   notify->ghostList = nullptr;
   while (send)
   {
      // Read before giveBack, after which the record may be reused.
      GhostSend* next = send->nextInPacket;
      GhostEntry* entry = send->entry;
      cutChainAt(entry, send);
      // From now on updates may be sent for the ghost.
      if (send->flag == GhostEntry::CreationInFlight)
         entry->flags &= ~U32(GhostEntry::CreationInFlight);
      else if (send->flag == GhostEntry::DeletionInFlight && (entry->flags & GhostEntry::DeletionInFlight))
         releaseGhostEntry(entry);
      GhostSend::giveBack(send);
      send = next;
   }
}

void NetConnection::ghostsLost(PacketNotify* notify)
{
   GhostSend* send = notify->ghostList;
   notify->ghostList = nullptr;
   while (send)
   {
      GhostSend* next = send->nextInPacket;
      GhostEntry* entry = send->entry;
      // Bits sent again in later packets needn't be repeated, as those packets answer for them. If
      // 0110 was lost and 0010 went out since, only 0100 is marked again.
      U32 newer = 0;
      for (GhostSend* walk = entry->sendChain; walk && walk != send; walk = walk->olderOfEntry)
         newer |= walk->dirtyBits;
      cutChainAt(entry, send);
      U32 bits = send->dirtyBits & ~newer;
      // Back to not created, so the next write sends the class id again.
      if (send->flag == GhostEntry::CreationInFlight)
         entry->flags = (entry->flags & ~U32(GhostEntry::CreationInFlight)) | GhostEntry::NotYetCreated;
      else if (send->flag == GhostEntry::DeletionInFlight)
      {
         entry->flags = (entry->flags & ~U32(GhostEntry::DeletionInFlight)) | GhostEntry::ToBeDeleted;
         // Without bits the entry would stay idle and its deletion would never be sent again.
         if (!bits && !entry->dirtyBits)
            bits = kAllBits;
      }
      // Calling this with no bits would put an entry into the update region with nothing to send.
      if (bits)
         addEntryDirtyBits(entry, bits);
      GhostSend::giveBack(send);
      send = next;
   }
}

// ---------------------------------------------------------------------------
// Control messages and the ghost-always objects

ReadResult NetConnection::onControlMessage(U32 type, U32 sequence, U32 count)
{
   // The first switch checks that a type came from the right end and handles the server's one
   // message; the second acts on those a client may get.
   const bool toServer = isConnectionToServer();
   switch (type)
   {
   case ReadyForNormalGhosts:
      if (toServer || !mGhostsToClient)
         return ReadResult::invalidPacket();
      // An answer to a start that has since been reset is normal, not an error.
      if (sequence != mGhostingSequence)
         return ReadResult();
      Con::callScriptMethod(this, 1, "onGhostAlwaysObjectsReceived");
      Con::printNormal("Ghost Always objects received.");
      // The script just called may have ended the connection.
      if (!mGhostsToClient || isDeleted())
         return ReadResult();
      mGhosting = true;
      for (U32 i = 0; i < mGhostFreeIndex; ++i)
      {
         GhostEntry* entry = mGhostArray[i];
         if (entry->flags & GhostEntry::SentByGhostAlways)
            entry->flags &= ~U32(GhostEntry::SentByGhostAlways | GhostEntry::CreationInFlight);
      }
      return ReadResult();
   case GhostAlwaysDone:
   case EndGhosting:
   case GhostAlwaysStarting:
   case SendNextDownloadRequest:
   case FileDownloadSizeMessage:
      if (!toServer || !mLocalGhostTable)
         return ReadResult::invalidPacket();
      break;
   default:
      return ReadResult::invalidPacket();
   }
   switch (type)
   {
   case GhostAlwaysDone:
      // The client keeps the server's number and returns it in ReadyForNormalGhosts.
      mGhostingSequence = sequence;
      // Null marks the end of the ghost-always objects, queued so that the answer waits for those
      // before it.
      return queueGhostAlways(nullptr);
   case EndGhosting:
      deleteLocalGhosts();
      deleteGhostAlwaysWaiting();
      return ReadResult();
   case GhostAlwaysStarting:
      Con::callScriptFunction(2, "onGhostAlwaysStarted", std::to_string(count).c_str());
      return ReadResult();
   case SendNextDownloadRequest:
      return onDownloadRefused();
   case FileDownloadSizeMessage:
      return onFileSizeMessage(sequence);
   }
   return ReadResult();
}

void NetConnection::deleteLocalGhosts()
{
   // The table is checked again on each round, since deleting a ghost may run code that changes
   // it.
   for (U32 index = 0; index < MaxGhostCount && !mLocalGhosts.empty(); ++index)
   {
      NetObject** slot = localGhostSlot(index, false);
      if (NetObject* ghost = slot ? *slot : nullptr)
      {
         *slot = nullptr;
         ghost->deleteSelf();
      }
   }
   mGhostsActive = 0;
}

void NetConnection::deleteGhostAlwaysWaiting()
{
   std::vector<NetObject*> waiting;
   // Taken out first, so nothing the destructors do can disturb the list being walked. These
   // objects aren't registered yet and can be deleted directly.
   waiting.swap(mGhostAlwaysWaiting);
   for (NetObject* object : waiting)
      delete object;
}

ReadResult NetConnection::queueGhostAlways(NetObject* object)
{
   if (!mLocalGhostTable || mGhostAlwaysWaiting.size() >= MaxGhostAlwaysWaiting)
   {
      delete object;
      return ReadResult::invalidPacket();
   }
   mGhostAlwaysWaiting.push_back(object);
   // Alone in the list means that nothing is waiting for files, so it is tried at once; otherwise
   // it waits until the earlier ones are done. Passing true lets a refusal lead to a file request.
   if (mGhostAlwaysWaiting.size() == 1)
      return registerGhostAlways(true);
   return ReadResult();
}

ReadResult NetConnection::continueGhostAlways()
{
   // With no file saved since the request, another refusal is final and nothing more is fetched.
   return registerGhostAlways(mFilesDownloaded > 0);
}

ReadResult NetConnection::registerGhostAlways(bool filesWereDownloaded)
{
   // Kept because adding an object may run scripts that delete this connection; the id can be
   // looked up without touching it.
   const SimId id = getId();
   while (!mGhostAlwaysWaiting.empty())
   {
      if (filesWereDownloaded)
         ResManager::recordMissingFiles(true);
      // Drops paths noted before this attempt, so those taken below belong to this object.
      discardMissingFiles();
      NetObject* object = mGhostAlwaysWaiting.front();
      // The end mark is reached only when all objects before it are registered, so the server may
      // start normal ghosts.
      if (!object)
      {
         mGhostAlwaysWaiting.erase(mGhostAlwaysWaiting.begin());
         sendControlMessage(ReadyForNormalGhosts, mGhostingSequence);
         ResManager::recordMissingFiles(false);
         return ReadResult();
      }
      // Out of the list while scripts run for it: they may end the connection.
      mGhostAlwaysWaiting.erase(mGhostAlwaysWaiting.begin());
      gFilesWereJustDownloaded = filesWereDownloaded;
      const bool registered = object->addToSimulation();
      gFilesWereJustDownloaded = false;
      if (Sim::findObjectById(id) != this || isDeleted() || !mLocalGhostTable)
      {
         ResManager::recordMissingFiles(false);
         // A registered object has to leave through the simulation, an unregistered one is simply
         // deleted.
         if (registered)
            object->deleteSelf();
         else
            delete object;
         return ReadResult();
      }
      if (registered)
      {
         ResManager::recordMissingFiles(false);
         const S32 index = object->ghostIndex();
         // Two objects for one index break the protocol, and storing the second would lose the
         // first.
         if (resolveGhost(index))
         {
            object->deleteSelf();
            return ReadResult::invalidPacket();
         }
         addObject(object);
         *localGhostSlot(U32(index), true) = object;
         ++mGhostsActive;
         // The next object is on its first attempt, so it may ask for files too.
         filesWereDownloaded = true;
         continue;
      }
      ReadResult refused = refusalOf(object);
      if (!filesWereDownloaded)
      {
         ResManager::recordMissingFiles(false);
         // The error from before the download is the one reported, as it came with the files found
         // missing.
         if (!mSavedError.empty())
            refused = ReadResult::error(mSavedError.c_str());
         delete object;
         return refused;
      }
      Vector<char*> paths;
      ResManager::takeMissingFiles(paths);
      for (char* path : paths)
      {
         if (std::find(mMissingFiles.begin(), mMissingFiles.end(), path) == mMissingFiles.end())
            mMissingFiles.emplace_back(path);
         delete[] path;
      }
      if (mMissingFiles.empty())
      {
         ResManager::recordMissingFiles(false);
         delete object;
         return refused;
      }
      // Fetch the files, then try the object again; should it still fail
      // without files to fetch, this error stands.
      mGhostAlwaysWaiting.insert(mGhostAlwaysWaiting.begin(), object);
      mSavedError = refused.errorText();
      mFilesDownloaded = 0;
      // Comes last: if none of the files may be fetched, requestNextFile goes straight back to
      // continueGhostAlways, which needs the object in the list and the count at 0, so that this
      // second try is the final one.
      return requestNextFile();
   }
   return ReadResult();
}
