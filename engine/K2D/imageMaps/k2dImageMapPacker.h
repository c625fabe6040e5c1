// The image map packer: the frames cut from a source bitmap are packed into
// power-of-two pages no larger than a limit, each page's size found by a
// search over heights that double and widths that halve, and the frames
// placed in a rectangle tree whose every split gives two children. It works
// on plain records and knows nothing of bitmaps or textures.
#pragma once

#include "platform/types.h"

#include <vector>

// One frame as cut from the source bitmap.
struct k2dAcquiredFrame
{
   S32 frame = 0;
   S32 sourceX = 0;
   S32 sourceY = 0;
   S32 sourceWidth = 0;
   S32 sourceHeight = 0;
   S32 originalX = 0;
   S32 originalY = 0;
   // The source size, plus 2 each way with filter padding.
   S32 packedWidth = 0;
   S32 packedHeight = 0;
};

// One frame as placed on its page.
struct k2dPackedFrame
{
   S32 frame = 0;
   S32 page = 0;
   S32 sourceX = 0;
   S32 sourceY = 0;
   S32 sourceWidth = 0;
   S32 sourceHeight = 0;
   // The frame's own texels on the page, without the padding.
   S32 placedX = 0;
   S32 placedY = 0;
   S32 placedWidth = 0;
   S32 placedHeight = 0;
   F32 texLeft = 0;
   F32 texTop = 0;
   F32 texRight = 0;
   F32 texBottom = 0;
   F32 texWidth = 0;
   F32 texHeight = 0;
};

// The size of one page and how many frames it holds.
struct k2dPageLayout
{
   S32 width = 0;
   S32 height = 0;
   S32 frameCount = 0;
};

// The rectangle tree of one page: nodes in one pool addressed by index, the
// children of a node made together. Each node keeps the widest and the
// tallest free leaf below it, so a search skips the subtrees that cannot
// take a frame, and a node one of whose children is full gives way to the
// other child; the leaf a search finds is the one the plain walk (first
// child, then second, over the whole tree) finds.
class k2dPackTree
{
public:
   struct Node
   {
      S32 x = 0;
      S32 y = 0;
      S32 width = 0;
      S32 height = 0;
      S32 firstChild = -1;
      S32 secondChild = -1;
      S32 parent = -1;
      bool used = false;
      S32 freeWidth = 0;
      S32 freeHeight = 0;
   };

   // Empties the pool and makes the root (0, 0, width, height).
   void start(S32 width, S32 height);
   // The id of the leaf that now holds a width x height rectangle, or -1.
   S32 insert(S32 width, S32 height);
   const Node& node(S32 id) const { return mNodes[size_t(id)]; }
   size_t nodeCount() const { return mNodes.size(); }

private:
   void refreshUpwards(S32 id);
   // The node id leaves the tree; keep, one of its children, takes its place.
   void splice(S32 id, S32 keep);

   std::vector<Node> mNodes;
   std::vector<S32> mStack;
   S32 mRoot = 0;
};

struct k2dPackResult
{
   // Ordered by frame number.
   std::vector<k2dPackedFrame> frames;
   std::vector<k2dPageLayout> pages;
   S64 iterations = 0;
   S64 totalTexels = 0;
   S64 unusedTexels = 0;
};

class k2dImageMapPacker
{
public:
   // Packs every frame onto pages of at most limit x limit (limit a power of
   // two that every packed frame fits). False only when a frame fits no page,
   // which validation rules out.
   bool packFrames(std::vector<k2dAcquiredFrame> frames, S32 limit, bool filterPad, bool preferPerf,
                   k2dPackResult& result);

private:
   k2dPageLayout packTexturePage(std::vector<k2dAcquiredFrame>& frames, S32 limit, bool filterPad, bool preferPerf,
                                 S32 pageIndex, k2dPackResult& result);
   S64 minimumPageWidth(const std::vector<k2dAcquiredFrame>& frames, S32 height) const;
   void trialPack(const std::vector<k2dAcquiredFrame>& frames, S32 width, S32 height, S32& fitted, S64& unused);
   S32 placeFramesOnPage(std::vector<k2dAcquiredFrame>& frames, S32 width, S32 height, bool filterPad,
                         S32 pageIndex, k2dPackResult& result);

   k2dPackTree mTree;
   std::vector<k2dAcquiredFrame> mLeftovers;
};
