// The global table of tagged texts, the per-connection index tables, the
// event that tells a peer the text of an index, and tagged-text expansion.
#include "net/connection/netStringTable.h"

#include "console/console.h"
#include "console/consoleHooks.h"
#include "core/bitStream.h"
#include "net/connection/netConnection.h"
#include "net/connection/netEvent.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// Tagged texts of scripts are added here.
struct TaggedStringRegistration
{
   // Installed by the constructor of a global, so no explicit setup call is needed. Each text
   // added through the hook takes a code reference, not a script one.
   TaggedStringRegistration() { Con::hooks.addTaggedString = &addNetString; }
} gTaggedStringRegistration;
} // namespace

// Entry 0 is a placeholder that is never live, so the first text gets tag 1 and 0 can mean no
// text.
NetStringTable::NetStringTable() : mEntries(1)
{
}

NetStringTable& NetStringTable::global()
{
   static NetStringTable table;
   return table;
}

U32 NetStringTable::intern(const char* text)
{
   // Null is stored as the empty text, which gets a tag like any other.
   const std::string key(text ? text : "");
   auto found = mIndex.find(key);
   if (found != mIndex.end())
   {
      // Interning one text twice gives the same tag with codeRefs 2, so it takes two releases to
      // let go.
      ++mEntries[found->second].codeRefs;
      return found->second;
   }
   U32 tag;
   if (!mFree.empty())
   {
      tag = mFree.back();
      mFree.pop_back();
   }
   else
   {
      tag = U32(mEntries.size());
      // May move the whole array, which is why the reference to the entry is taken only
      // afterwards.
      mEntries.emplace_back();
   }
   Entry& entry = mEntries[tag];
   entry.text = key;
   entry.codeRefs = 1;
   entry.scriptRefs = 0;
   entry.live = true;
   mIndex.emplace(key, tag);
   return tag;
}

void NetStringTable::holdByCode(U32 tag)
{
   if (isLive(tag))
      ++mEntries[tag].codeRefs;
}

void NetStringTable::holdByScript(U32 tag)
{
   if (isLive(tag))
      ++mEntries[tag].scriptRefs;
}

void NetStringTable::release(U32 tag, bool byScript)
{
   // Tag 0, tags out of range and freed tags are ignored.
   if (!isLive(tag))
      return;
   Entry& entry = mEntries[tag];
   if (byScript)
   {
      if (entry.scriptRefs == 0)
      {
         if (entry.codeRefs != 0)
            Con::printError("removeTaggedString failed!  Ref count is already 0 for string: %s", entry.text.c_str());
         return;
      }
      --entry.scriptRefs;
   }
   else
   {
      if (entry.codeRefs == 0)
         return;
      --entry.codeRefs;
   }
   // Either count alone keeps the entry alive.
   if (entry.codeRefs == 0 && entry.scriptRefs == 0)
      freeEntry(tag);
}

void NetStringTable::freeEntry(U32 tag)
{
   Entry& entry = mEntries[tag];
   // The text is the key in mIndex, so this has to come before the text is emptied.
   mIndex.erase(entry.text);
   // The text goes with its entry, so a peer that keeps sending new texts
   // cannot make the table grow.
   std::string().swap(entry.text);
   entry.live = false;
   mFree.push_back(tag);
}

const char* NetStringTable::textOf(U32 tag) const
{
   // Points into the entry's own string: it lasts no longer than the entry, and an intern that
   // grows mEntries may move it.
   return isLive(tag) ? mEntries[tag].text.c_str() : nullptr;
}

U32 NetStringTable::codeReferences(U32 tag) const
{
   return isLive(tag) ? mEntries[tag].codeRefs : 0;
}

U32 NetStringTable::scriptReferences(U32 tag) const
{
   return isLive(tag) ? mEntries[tag].scriptRefs : 0;
}

void NetStringRef::set(U32 tag)
{
   if (tag == mTag)
      return;
   if (tag)
      NetStringTable::global().holdByCode(tag);
   if (mTag)
      NetStringTable::global().release(mTag, false);
   mTag = tag;
}

// For a new text intern counts 1, set raises it to 2 and the release brings it back to 1. If the
// tag was already held, set does nothing and the release drops just intern's extra reference.
void NetStringRef::adopt(U32 tag)
{
   set(tag);
   if (tag)
      NetStringTable::global().release(tag, false);
}

const char* NetStringRef::text() const
{
   return NetStringTable::global().textOf(mTag);
}

U32 addNetString(const char* text)
{
   return NetStringTable::global().intern(text);
}

const char* netStringText(U32 tag)
{
   return NetStringTable::global().textOf(tag);
}

U32 netStringReferences(U32 tag)
{
   const NetStringTable& table = NetStringTable::global();
   return table.codeReferences(tag) + table.scriptReferences(tag);
}

U32 tagOfTaggedValue(const char* value)
{
   if (!value || !value[0])
      return 0;
   // Parsing stops at the first character that is no digit, so byte 1 followed by "12 hello" gives
   // 12.
   return U32(std::strtoul(value + 1, nullptr, 10));
}

std::string taggedValueText(U32 tag)
{
   return std::string(1, '\x01') + std::to_string(tag);
}

std::string taggedValueWithText(U32 tag)
{
   const char* text = netStringText(tag);
   return text ? taggedValueText(tag) + " " + text : "<NULL>";
}

bool expandTaggedString(U32 tag, S32 argc, const char* const* argv, size_t limit, std::string& result)
{
   const char* text = netStringText(tag);
   if (!text)
   {
      result = "<NULL>";
      return true;
   }
   result = taggedValueText(tag) + " ";
   // The result may pass the limit by one byte, which is how the check after the loop knows it was
   // too long.
   for (const char* at = text; *at && result.size() <= limit; ++at)
   {
      if (*at != '%')
      {
         result += *at;
         continue;
      }
      const char next = at[1];
      // A lone "%" at the end of the text is dropped.
      if (!next)
         break;
      ++at;
      // Other characters after "%" stand for themselves: "%%" gives "%" and "%0" gives "0".
      if (next < '1' || next > '9')
      {
         result += next;
         continue;
      }
      const S32 index = next - '1';
      // A placeholder without an argument leaves nothing behind.
      if (index >= argc)
         continue;
      const char* argument = argv[index];
      // For a tagged argument, byte 1 and the number are skipped: byte 1 with "9 Hello" adds
      // "Hello", and one without a blank adds nothing.
      if (U8(argument[0]) == 1)
      {
         argument = std::strchr(argument, ' ');
         if (!argument)
            continue;
         ++argument;
      }
      // A long argument put in many times stops at the limit, not after it.
      const size_t room = limit + 1 - std::min(result.size(), limit + 1);
      // With a limit of 10 and 8 bytes so far, room is 3, so the result stops at 11 and is then
      // cut to 10.
      result.append(argument, strnlen(argument, room));
   }
   if (result.size() <= limit)
      return true;
   result.resize(limit);
   return false;
}

// ---------------------------------------------------------------------------
// The event that maps a peer's index to a text

class NetStringEvent : public NetEvent
{
   DECLARE_SCRIPT_CLASS(NetStringEvent, NetEvent);

public:
   NetStringEvent() = default;
   // mString holds its own reference, so the text outlives a slot that is remapped while the event
   // waits.
   NetStringEvent(U32 index, U32 tag) : mIndex(index), mString(tag) {}

   void writePayload(NetConnection* connection, BitStream* stream) override
   {
      // Five bits hold 0 to 31, exactly the SlotCount indexes; raising SlotCount needs more bits
      // here and in readPayload.
      stream->writeUnsigned(mIndex, 5);
      stream->writeString8(mString.text() ? mString.text() : "");
   }
   ReadResult readPayload(NetConnection* connection, BitStream* stream) override
   {
      char text[BitStream::StringBufferSize];
      mIndex = stream->readUnsigned(5);
      stream->readString8(text);
      // After a read error the text is not interned, so a broken packet adds nothing to the table.
      if (!stream->hasError())
         mString.adopt(NetStringTable::global().intern(text));
      return ReadResult();
   }
   ReadResult perform(NetConnection* connection) override
   {
      Con::printNormal("Mapping string: %s to index: %u", mString.text() ? mString.text() : "", mIndex);
      // The remote slot takes its own reference, so the mapping stays when this event is
      // destroyed.
      if (ConnectionStringTable* table = connection->stringTable())
         table->setRemoteTag(mIndex, mString.tag());
      return ReadResult();
   }
   void onDeliveryResult(NetConnection* connection, bool delivered) override
   {
      // Without delivery the slot stays unconfirmed, and a connection that is going away is left
      // alone.
      if (!delivered || !connection->isRegistered() || connection->isDeleted())
         return;
      if (ConnectionStringTable* table = connection->stringTable())
         table->confirm(mIndex, mString.tag());
   }
   // The text it keeps in the table until it is performed: the entry's copy
   // and the index's.
   U32 heldBytes() const override
   {
      const char* text = mString.text();
      // A text of 5 characters, where std::string takes 32 bytes, counts 2 * (5 + 32) = 74 on top
      // of BaseHeldBytes.
      return BaseHeldBytes + (text ? 2 * U32(std::strlen(text) + sizeof(std::string)) : 0);
   }

private:
   U32 mIndex = 0;
   NetStringRef mString;
};

DEFINE_NET_EVENT_CLASS(NetStringEvent, AbstractClassRep::NetAnyDirection);

// ---------------------------------------------------------------------------
// Per-connection indexes

ConnectionStringTable::ConnectionStringTable(NetConnection* owner) : mOwner(owner)
{
   // Fresh slots are handed out in order, starting with 0.
   for (U32 i = 0; i < SlotCount; ++i)
      mOrder[i] = i;
}

// Moves the index to the most recent end: touching 0 in 0, 1, ..., 31 gives 1, ..., 31, 0. The
// search has no bound, so the index must be below SlotCount and mOrder must keep each index
// exactly once.
void ConnectionStringTable::touch(U32 index)
{
   U32 at = 0;
   while (mOrder[at] != index)
      ++at;
   for (; at + 1 < SlotCount; ++at)
      mOrder[at] = mOrder[at + 1];
   mOrder[SlotCount - 1] = index;
}

U32 ConnectionStringTable::indexOf(U32 tag) const
{
   for (U32 i = 0; i < SlotCount; ++i)
   {
      if (mSlots[i].tag.tag() == tag)
         return i;
   }
   // Slot 0 gives the same answer, so the result means something only for a tag known to be
   // mapped.
   return 0;
}

U32 ConnectionStringTable::localIndexFor(U32 tag, bool& received)
{
   for (U32 i = 0; i < SlotCount; ++i)
   {
      if (mSlots[i].tag.tag() == tag)
      {
         touch(i);
         // May still be false, when the mapping was posted earlier but its delivery isn't
         // confirmed yet.
         received = mSlots[i].received;
         return i;
      }
   }
   const U32 index = mOrder[0];
   touch(index);
   // Drops the slot's reference to the tag it held, which may free that text if nothing else holds
   // it.
   mSlots[index].tag.set(tag);
   mSlots[index].received = false;
   mOwner->queueEvent(new NetStringEvent(index, tag));
   received = false;
   return index;
}

void ConnectionStringTable::confirm(U32 index, U32 tag)
{
   // The slot may have been remapped while the event was in flight: if slot 3 went from tag 8 to
   // tag 12, a late confirm(3, 8) must not mark 12 as received.
   if (index < SlotCount && mSlots[index].tag.tag() == tag)
      mSlots[index].received = true;
}
