// Interning, look-up and growth of the interned-string table.
#include "core/stringTable.h"

#include "core/foldedNameHash.h"
#include "platform/platformAssert.h"
#include "platform/platformString.h"

#include <cstring>

namespace
{
struct HashTable
{
   U8 values[256];
};

// Each byte maps to the low 8 bits of the square of its lower-case form.
constexpr HashTable makeHashTable()
{
   HashTable table{};
   for (U32 c = 0; c < 256; ++c)
   {
      // Folding before squaring gives both cases one value: 'A' (65) becomes 97, 97 * 97 is 9409,
      // and its low byte is 193, the same as for 'a'.
      const U32 folded = (c >= 'A' && c <= 'Z') ? c + 32 : c;
      table.values[c] = U8(folded * folded);
   }
   return table;
}

constexpr HashTable hashTable = makeHashTable();

InternTable* gStringTable = nullptr;

// Cuts a caller's length at the first zero byte, if there is one within it; otherwise the text
// needs no terminator.
size_t boundedLength(const char* text, size_t length)
{
   const void* end = std::memchr(text, 0, length);
   return end ? size_t(static_cast<const char*>(end) - text) : length;
}

InternTable& globalTable()
{
   AssertFatal(gStringTable, "StringTable used before StringTable::startUp or after closeDown");
   return *gStringTable;
}
} // namespace

U32 StringTable::computeHashN(const char* text, size_t length)
{
   U32 hash = 0;
   // Each step shifts the hash left one bit and xors in the byte's table value. For "ab" the hash
   // is 193 after 'a', then 386 ^ 132 = 262, and "AB" gives 262 too.
   for (size_t i = 0; i < length && text[i]; ++i)
      hash = (hash << 1) ^ hashTable.values[U8(text[i])];
   return hash;
}

// The largest size_t stands for no bound, so the loop ends at the terminator.
U32 StringTable::computeHash(const char* text) { return computeHashN(text, size_t(-1)); }

InternTable::InternTable()
   : mBuckets(new Node*[initialBucketCount]()), mBucketCount(initialBucketCount), mEntryCount(0),
     mChunker(DataChunker::defaultBlockSize)
{
}

// Frees the bucket array alone: the nodes lie in memory handed out by mChunker and must not be
// deleted one by one.
InternTable::~InternTable() { delete[] mBuckets; }

InternTable::Node* InternTable::findNode(const char* text, size_t length, U32 hash, bool caseSensitive) const
{
   // Case variants share the hash: it folds letter case as the compare does.
   for (Node* node = mBuckets[hash % mBucketCount]; node; node = node->next)
   {
      // The lengths must agree before the compares run, as both read length characters from each
      // side. Checking the hash first skips most other names without touching their text.
      if (node->hash != hash || node->length != length)
         continue;
      // Names come back mostly in the spelling they were interned in: the
      // byte-wise compare settles those without folding a letter.
      if (std::memcmp(node->text(), text, length) == 0 ||
          (!caseSensitive && compareStringNoCaseN(node->text(), text, length) == 0))
         return node;
   }
   return nullptr;
}

StringEntry InternTable::add(const char* text, size_t length, U32 hash)
{
   static_assert(sizeof(Node) % DataChunker::alignment == 0, "texts must start where the chunker aligns");
   // One block holds node, text and terminator, which is what lets nodeOf step back from an entry
   // to its node. With a 16-byte node, "type" asks for 16 + 4 + 1 = 21 bytes.
   Node* node = static_cast<Node*>(mChunker.allocate(U32(sizeof(Node) + length + 1)));
   char* copy = reinterpret_cast<char*>(node + 1);
   std::memcpy(copy, text, length);
   copy[length] = '\0';
   node->next = nullptr;
   node->hash = hash;
   node->length = U32(length);

   // New nodes go to the chain's tail, so findNode meets the oldest of several case variants
   // first.
   Node** tail = &mBuckets[hash % mBucketCount];
   while (*tail)
      tail = &(*tail)->next;
   *tail = node;

   ++mEntryCount;
   // Growth starts when entries outnumber buckets by more than two to one: with 29 buckets the
   // 59th entry triggers it, and the new count is 4 * 29 - 1 = 115. Nodes are relinked, not moved,
   // so entries already handed out stay valid.
   if (mEntryCount > 2 * mBucketCount)
      rehash(4 * mBucketCount - 1);
   return copy;
}

void InternTable::rehash(U32 newBucketCount)
{
   // Nodes go back in the order they are met, appended at each chain's tail,
   // so entries of one old chain keep their order in the new one and the
   // oldest of several case variants still answers first.
   Node** oldBuckets = mBuckets;
   const U32 oldCount = mBucketCount;
   mBuckets = new Node*[newBucketCount]();
   // Remembering each new chain's last node makes every append a single step instead of a walk.
   Node** tails = new Node*[newBucketCount]();
   mBucketCount = newBucketCount;
   for (U32 i = 0; i < oldCount; ++i)
   {
      Node* node = oldBuckets[i];
      while (node)
      {
         // The old link must be saved before it is cleared, or the rest of the old chain would be
         // lost.
         Node* next = node->next;
         node->next = nullptr;
         const U32 bucket = node->hash % newBucketCount;
         if (tails[bucket])
            tails[bucket]->next = node;
         else
            mBuckets[bucket] = node;
         tails[bucket] = node;
         node = next;
      }
   }
   delete[] tails;
   delete[] oldBuckets;
}

StringEntry InternTable::internN(const char* text, size_t length, bool caseSensitive)
{
   // The cut comes first so that hash, compare and copy all cover the same characters.
   length = boundedLength(text, length);
   const U32 hash = foldedNameHash::hashFolded(text, length);
   // A match returns the stored spelling, not the caller's: after "Foo", interning "foo" without
   // caseSensitive gives "Foo". With caseSensitive it adds a second node to the same chain.
   if (Node* node = findNode(text, length, hash, caseSensitive))
      return node->text();
   return add(text, length, hash);
}

StringEntry InternTable::intern(const char* text, bool caseSensitive)
{
   return internN(text, std::strlen(text), caseSensitive);
}

StringEntry InternTable::findN(const char* text, size_t length, bool caseSensitive) const
{
   length = boundedLength(text, length);
   const Node* node = findNode(text, length, foldedNameHash::hashFolded(text, length), caseSensitive);
   return node ? node->text() : nullptr;
}

StringEntry InternTable::find(const char* text, bool caseSensitive) const
{
   return findN(text, std::strlen(text), caseSensitive);
}

void StringTable::startUp()
{
   // A repeated call keeps the existing table, and with it the entries already handed out.
   if (!gStringTable)
      gStringTable = new InternTable;
}

void StringTable::closeDown()
{
   // Entries of the global table must not be used after this, since their texts live in its
   // storage. Clearing the pointer lets isStarted answer false and startUp build a new table.
   delete gStringTable;
   gStringTable = nullptr;
}

bool StringTable::isStarted() { return gStringTable != nullptr; }

StringEntry StringTable::intern(const char* text, bool caseSensitive) { return globalTable().intern(text, caseSensitive); }

StringEntry StringTable::internN(const char* text, size_t length, bool caseSensitive)
{
   return globalTable().internN(text, length, caseSensitive);
}

StringEntry StringTable::find(const char* text, bool caseSensitive) { return globalTable().find(text, caseSensitive); }

StringEntry StringTable::findN(const char* text, size_t length, bool caseSensitive)
{
   return globalTable().findN(text, length, caseSensitive);
}
