// The interned-string table: one shared copy of every identifier, field,
// class, namespace, variable and path part, so the engine compares names by
// pointer. Names are interned without letter case; paths keep their spelling
// (intern them case-sensitively).
#pragma once

#include "core/dataChunker.h"
#include "platform/types.h"

// The table's copy of a text; two entries are equal exactly when the pointers are.
typedef const char* StringEntry;

// One table of interned texts. The engine uses the global one behind
// StringTable; separate tables exist for tests and tools.
class InternTable
{
public:
   static const U32 initialBucketCount = 29;

   InternTable();
   ~InternTable();
   InternTable(const InternTable&) = delete;
   InternTable& operator=(const InternTable&) = delete;

   // The shared copy of text, added when absent. Without caseSensitive any
   // entry equal when ASCII letter case is ignored answers (the oldest first).
   StringEntry intern(const char* text, bool caseSensitive = false);
   // The same for the first length characters of text (fewer when it ends sooner).
   StringEntry internN(const char* text, size_t length, bool caseSensitive = false);
   // The existing entry equal to text, or null; never adds one.
   StringEntry find(const char* text, bool caseSensitive = false) const;
   StringEntry findN(const char* text, size_t length, bool caseSensitive = false) const;

   U32 bucketCount() const { return mBucketCount; }
   U32 entryCount() const { return mEntryCount; }

   // What an entry of any table keeps beside its text: its length and its
   // foldedNameHash::hashFolded value, read without touching the text.
   static U32 lengthOf(StringEntry entry) { return nodeOf(entry)->length; }
   static U32 foldedHashOf(StringEntry entry) { return nodeOf(entry)->hash; }

private:
   // Buckets are chosen by the word-wise folded name hash, not by
   // computeHash: that one gives numbered names ("Item1" .. "Item99999") a
   // few thousand values between them, and chains grew dozens deep.
   // An entry and its text in one allocation, the text right behind the
   // node. The node keeps the text's hash and length, so a chain is walked
   // without reading the texts of other names, and growth never hashes again.
   struct Node
   {
      Node* next;
      U32 hash;
      U32 length;
      const char* text() const { return reinterpret_cast<const char*>(this + 1); }
   };
   static const Node* nodeOf(StringEntry entry) { return reinterpret_cast<const Node*>(entry) - 1; }

   Node* findNode(const char* text, size_t length, U32 hash, bool caseSensitive) const;
   StringEntry add(const char* text, size_t length, U32 hash);
   void rehash(U32 newBucketCount);

   Node** mBuckets;
   U32 mBucketCount;
   U32 mEntryCount;
   DataChunker mChunker;
};

// The global table, alive from startUp (early in library start-up) to closeDown.
class StringTable
{
public:
   static void startUp();
   static void closeDown();
   static bool isStarted();

   static StringEntry intern(const char* text, bool caseSensitive = false);
   static StringEntry internN(const char* text, size_t length, bool caseSensitive = false);
   static StringEntry find(const char* text, bool caseSensitive = false);
   static StringEntry findN(const char* text, size_t length, bool caseSensitive = false);

   // The engine's shift-and-xor name hash, ASCII letter case folded (the field
   // dictionary and the profiler place names by it).
   static U32 computeHash(const char* text);
   // The same over at most length characters.
   static U32 computeHashN(const char* text, size_t length);
};
