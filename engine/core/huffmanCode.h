// The fixed Huffman code of bit-stream strings: built once, from a built-in
// table of how often each byte occurs in game text, into a code word per byte
// value and the tree that turns code bits back into bytes.
#pragma once

#include "platform/types.h"

class HuffmanCode
{
public:
   enum
   {
      LeafCount = 256,
      // Node 0 is the root; the build appends one node for each of the 255
      // merges of 256 leaves after it.
      NodeCount = 256,
      // Codes up to this long are found with one table look-up.
      ShortcutBits = 10,
   };

   struct Leaf
   {
      U32 weight;
      U32 codeLength;
      // Bit d of the code is the branch taken at depth d (bit 0 first).
      U32 code;
   };

   struct Node
   {
      U32 weight;
      // An inner node's index, or -(leaf + 1) for a leaf; [1] is the 1 branch.
      S32 child[2];
   };

   // The process-wide code, built on first use.
   static const HuffmanCode& get();

   const Leaf& leaf(U8 byte) const { return mLeaves[byte]; }
   const Node& node(U32 index) const { return mNodes[index]; }
   U32 longestCode() const { return mLongestCode; }

   // Follows `bits` (bit 0 first) from the root to a leaf: stores its byte and
   // returns how many bits the path took. The first ShortcutBits steps come
   // from a table, so common characters cost no walk.
   U32 decode(U32 bits, U8* byte) const
   {
      const Shortcut& shortcut = mShortcuts[bits & ((1u << ShortcutBits) - 1)];
      if (KORVAL_LIKELY(shortcut.length != 0))
      {
         *byte = U8(shortcut.item);
         return shortcut.length;
      }
      S32 item = shortcut.item;
      U32 depth = ShortcutBits;
      do
         item = mNodes[item].child[(bits >> depth++) & 1];
      while (item >= 0);
      *byte = U8(-item - 1);
      return depth;
   }

private:
   // Where the first ShortcutBits bits of a path lead: a leaf's byte and code
   // length, or (length 0) the inner node reached after them.
   struct Shortcut
   {
      U16 item;
      U16 length;
   };

   HuffmanCode();
   void assignCodes(S32 item, U32 code, U32 depth);
   void buildShortcuts();

   Leaf mLeaves[LeafCount];
   Node mNodes[NodeCount];
   Shortcut mShortcuts[1u << ShortcutBits];
   U32 mLongestCode;
};
