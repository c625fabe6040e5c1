// The net string table: texts the network sends by tag, with a count of the
// references held by code and by scripts; an entry and its text go when both
// counts reach 0, and its tag is reused. Tag 0 means no text. Also the
// per-connection table that maps tags to the 32 indexes a peer knows.
#pragma once

#include "platform/types.h"

#include <string>
#include <unordered_map>
#include <vector>

class NetStringTable
{
public:
   NetStringTable();

   // The tag of exactly this text (letter case counts), with one more code
   // reference.
   U32 intern(const char* text);
   void holdByCode(U32 tag);
   void holdByScript(U32 tag);
   // Drops one reference; a script release of a reference never taken prints
   // an error and changes nothing.
   void release(U32 tag, bool byScript);
   // Null unless the entry is live.
   const char* textOf(U32 tag) const;
   U32 codeReferences(U32 tag) const;
   U32 scriptReferences(U32 tag) const;
   U32 liveCount() const { return U32(mIndex.size()); }

   // The one table of the program.
   static NetStringTable& global();

private:
   struct Entry
   {
      std::string text;
      U32 codeRefs = 0;
      U32 scriptRefs = 0;
      bool live = false;
   };
   bool isLive(U32 tag) const { return tag && tag < mEntries.size() && mEntries[tag].live; }
   void freeEntry(U32 tag);

   std::vector<Entry> mEntries;
   // Freed tags, the last freed reused first.
   std::vector<U32> mFree;
   std::unordered_map<std::string, U32> mIndex;
};

// One code reference to a tag, held while the object lives.
class NetStringRef
{
public:
   NetStringRef() = default;
   explicit NetStringRef(U32 tag) { set(tag); }
   NetStringRef(const NetStringRef& other) { set(other.mTag); }
   NetStringRef& operator=(const NetStringRef& other)
   {
      set(other.mTag);
      return *this;
   }
   ~NetStringRef() { set(0); }

   void set(U32 tag);
   // Takes over the reference that intern gave.
   void adopt(U32 tag);
   U32 tag() const { return mTag; }
   const char* text() const;

private:
   U32 mTag = 0;
};

// The id of the text, added with one code reference or given one more.
U32 addNetString(const char* text);
// The text of a live tag, or null; its reference count (0 for none).
const char* netStringText(U32 tag);
U32 netStringReferences(U32 tag);

// The tagged value's tag: the number after its first character (0 when it
// names none).
U32 tagOfTaggedValue(const char* value);
// Byte 1 and the tag in decimal.
std::string taggedValueText(U32 tag);

// 0x01, the tag, a blank and the tag's text as it is, its "%1".."%9" left
// unfilled; "<NULL>" when the tag is not live.
std::string taggedValueWithText(U32 tag);

// 0x01, the tag, a blank and the tag's text with "%1".."%9" replaced by the
// arguments as they are (a tagged argument gives the text after its first
// blank); the whole result is "<NULL>" when the tag is not live. False, with
// the result cut to `limit` bytes, when it would be longer.
bool expandTaggedString(U32 tag, S32 argc, const char* const* argv, size_t limit, std::string& result);

class NetConnection;

// Global tags to the 32 indexes of one connection, least recently used
// replaced first.
class ConnectionStringTable
{
public:
   static const U32 SlotCount = 32;

   explicit ConnectionStringTable(NetConnection* owner);

   // The index holding the tag, mapping it first (and posting the text to the
   // peer) when no slot holds it; `received` tells whether the peer confirmed.
   U32 localIndexFor(U32 tag, bool& received);
   // The index holding the tag, or 0.
   U32 indexOf(U32 tag) const;
   // The receiver's own tag for a peer's index.
   U32 remoteTag(U32 index) const { return index < SlotCount ? mRemote[index].tag() : 0; }
   void setRemoteTag(U32 index, U32 tag)
   {
      if (index < SlotCount)
         mRemote[index].set(tag);
   }
   // The peer got the mapping of the index, if the slot still holds the tag.
   void confirm(U32 index, U32 tag);

private:
   void touch(U32 index);

   struct Slot
   {
      NetStringRef tag;
      bool received = false;
   };
   NetConnection* mOwner;
   Slot mSlots[SlotCount];
   // Slot indexes, least recently used first.
   U32 mOrder[SlotCount];
   NetStringRef mRemote[SlotCount];
};
