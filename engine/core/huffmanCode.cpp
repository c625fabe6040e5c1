// Builds the string code from the character frequencies of game text. Both
// ends of a connection must build the identical tree, so the merge order
// (ties included) is fixed by the scan below.
#include "core/huffmanCode.h"

namespace
{
// Turns byte counts into leaf weights, then repeatedly merges the two lightest items into a new
// node until one is left. That last node is copied to index 0 as the root, which both later passes
// start from: assignCodes gives each leaf its code and length, and buildShortcuts tabulates where
// short bit patterns lead. Throughout, one signed number names either a leaf (negative) or an
// inner node.
struct ByteCount
{
   U8 byte;
   U32 count;
};

// Byte values not listed never occurred in the sample text.
const ByteCount kByteCounts[] = {
   {0x09, 329},  {0x0A, 21},   {0x20, 2809}, {0x21, 68},   {0x23, 27},   {0x25, 58},   {0x26, 3},
   {0x27, 62},   {0x28, 4},    {0x29, 7},    {0x2C, 15},   {0x2D, 65},   {0x2E, 554},  {0x2F, 3},
   {0x30, 394},  {0x31, 404},  {0x32, 189},  {0x33, 117},  {0x34, 30},   {0x35, 51},   {0x36, 27},
   {0x37, 15},   {0x38, 34},   {0x39, 32},   {0x3A, 80},   {0x3B, 1},    {0x3C, 142},  {0x3D, 3},
   {0x3E, 142},  {0x3F, 39},   {0x41, 144},  {0x42, 125},  {0x43, 44},   {0x44, 122},  {0x45, 275},
   {0x46, 70},   {0x47, 135},  {0x48, 61},   {0x49, 127},  {0x4A, 8},    {0x4B, 12},   {0x4C, 113},
   {0x4D, 246},  {0x4E, 122},  {0x4F, 36},   {0x50, 185},  {0x51, 1},    {0x52, 149},  {0x53, 309},
   {0x54, 335},  {0x55, 12},   {0x56, 11},   {0x57, 14},   {0x58, 54},   {0x59, 151},  {0x5C, 2},
   {0x5F, 211},  {0x61, 2090}, {0x62, 344},  {0x63, 736},  {0x64, 993},  {0x65, 2872}, {0x66, 701},
   {0x67, 605},  {0x68, 646},  {0x69, 1552}, {0x6A, 328},  {0x6B, 305},  {0x6C, 1240}, {0x6D, 735},
   {0x6E, 1533}, {0x6F, 1713}, {0x70, 562},  {0x71, 3},    {0x72, 1775}, {0x73, 1149}, {0x74, 1469},
   {0x75, 979},  {0x76, 407},  {0x77, 553},  {0x78, 59},   {0x79, 279},  {0x7A, 31},   {0x7E, 68},
};
} // namespace

const HuffmanCode& HuffmanCode::get()
{
   static const HuffmanCode code;
   return code;
}

HuffmanCode::HuffmanCode() : mLongestCode(0)
{
   // Every byte gets weight count + 1, so bytes never seen still have a code.
   for (U32 i = 0; i < LeafCount; ++i)
      mLeaves[i] = Leaf{1, 0, 0};
   // Adds to the starting 1, so a space weighs 2810.
   for (const ByteCount& entry : kByteCounts)
      mLeaves[entry.byte].weight += entry.count;

   S32 items[LeafCount];
   U32 itemCount = LeafCount;
   // The extra 1 keeps byte 0 (-1) apart from node index 0; a space is -33.
   for (U32 i = 0; i < LeafCount; ++i)
      items[i] = -S32(i + 1);
   auto weightOf = [this](S32 item) { return item < 0 ? mLeaves[-item - 1].weight : mNodes[item].weight; };

   // Index 0 is kept for the root, so merges fill 1 to 255.
   U32 nodeCount = 1;
   while (itemCount > 1)
   {
      U32 smallest = 0, second = 0;
      U32 smallestWeight = ~0u, secondWeight = ~0u;
      for (U32 i = 0; i < itemCount; ++i)
      {
         const U32 weight = weightOf(items[i]);
         // Strict comparisons let the earlier position win a tie: in the first pass, bytes 0 and 1
         // both weigh 1 and become smallest and second. Using <= would change the tree and so the
         // codes.
         if (weight < smallestWeight)
         {
            // The former smallest is now the runner-up and must be saved before it is overwritten.
            second = smallest;
            secondWeight = smallestWeight;
            smallest = i;
            smallestWeight = weight;
         }
         else if (weight < secondWeight)
         {
            second = i;
            secondWeight = weight;
         }
      }

      Node& merged = mNodes[nodeCount];
      merged.weight = smallestWeight + secondWeight;
      merged.child[0] = items[smallest];
      merged.child[1] = items[second];

      const U32 earlier = smallest < second ? smallest : second;
      const U32 later = smallest < second ? second : smallest;
      // The merged node takes the earlier slot and the last item fills the later one. This
      // placement decides later ties, so it is part of the code's definition.
      items[earlier] = S32(nodeCount++);
      if (later != itemCount - 1)
         items[later] = items[itemCount - 1];
      --itemCount;
   }

   // One item is left, node 255; its children are inner nodes or leaves that keep their own
   // indices, so a plain copy makes it the root.
   mNodes[0] = mNodes[items[0]];
   assignCodes(0, 0, 0);
   buildShortcuts();
}

void HuffmanCode::buildShortcuts()
{
   for (U32 bits = 0; bits < (1u << ShortcutBits); ++bits)
   {
      S32 item = 0;
      U32 depth = 0;
      // Stops early at a leaf, so all patterns sharing a short code's low bits get the same entry.
      while (item >= 0 && depth < ShortcutBits)
         item = mNodes[item].child[(bits >> depth++) & 1];
      // Length 0 can mark an unfinished path because the root is an inner node, which puts every
      // leaf at depth 1 or more.
      mShortcuts[bits] = item < 0 ? Shortcut{U16(-item - 1), U16(depth)} : Shortcut{U16(item), 0};
   }
}

void HuffmanCode::assignCodes(S32 item, U32 code, U32 depth)
{
   if (item < 0)
   {
      Leaf& leaf = mLeaves[-item - 1];
      leaf.code = code;
      leaf.codeLength = depth;
      if (depth > mLongestCode)
         mLongestCode = depth;
      return;
   }
   assignCodes(mNodes[item].child[0], code, depth + 1);
   // Branches taken as 1, 0, 1 set bits 0 and 2, giving code 5 with length 3.
   assignCodes(mNodes[item].child[1], code | (1u << depth), depth + 1);
}
