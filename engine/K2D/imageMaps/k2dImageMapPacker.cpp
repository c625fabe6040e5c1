// The packer's page-size search, its rectangle tree and the placement of
// frames on pages.
#include "K2D/imageMaps/k2dImageMapPacker.h"

#include "core/bitHelpers.h"

#include <algorithm>
#include <cstdlib>

// The whole page becomes one free leaf. Ids from the previous page are void after this, while the
// vector keeps its capacity, so repeated trials seldom allocate.
void k2dPackTree::start(S32 width, S32 height)
{
   mNodes.clear();
   Node root;
   root.width = root.freeWidth = width;
   root.height = root.freeHeight = height;
   mNodes.push_back(root);
   mRoot = 0;
}

// Puts keep where id hangs in the tree. The bypassed nodes stay in mNodes, so ids already handed
// out still work with node().
void k2dPackTree::splice(S32 id, S32 keep)
{
   const S32 parent = mNodes[size_t(id)].parent;
   mNodes[size_t(keep)].parent = parent;
   if (parent < 0)
   {
      mRoot = keep;
      return;
   }
   Node& above = mNodes[size_t(parent)];
   (above.firstChild == id ? above.firstChild : above.secondChild) = keep;
}

// Recomputes the free extents from a changed node towards the root. Width and height are maximized
// separately and may come from different leaves: free leaves of 100x10 and 10x100 report 100x100,
// though neither holds 50x50.
void k2dPackTree::refreshUpwards(S32 id)
{
   while (id >= 0)
   {
      Node& node = mNodes[size_t(id)];
      const S32 parent = node.parent;
      if (node.firstChild < 0)
      {
         // A used leaf reports 0, which keeps insert out of it as long as requested sizes are
         // above zero.
         node.freeWidth = node.used ? 0 : node.width;
         node.freeHeight = node.used ? 0 : node.height;
         id = parent;
         continue;
      }
      const Node& first = mNodes[size_t(node.firstChild)];
      const Node& second = mNodes[size_t(node.secondChild)];
      const S32 freeWidth = std::max(first.freeWidth, second.freeWidth);
      const S32 freeHeight = std::max(first.freeHeight, second.freeHeight);
      // A child with no free leaf left gives nothing to any later walk: the
      // node gives way to its other child, in the same place of the walk.
      const bool firstFull = first.freeWidth == 0;
      // When both children are full nothing is spliced here; the node itself drops to 0 and its
      // parent bypasses it. This has to run before the early return, since a child can fill up
      // without changing the maximum.
      if (firstFull != (second.freeWidth == 0))
         splice(id, firstFull ? node.secondChild : node.firstChild);
      // Nothing above changes once a node keeps its values.
      if (freeWidth == node.freeWidth && freeHeight == node.freeHeight)
         return;
      node.freeWidth = freeWidth;
      node.freeHeight = freeHeight;
      id = parent;
   }
}

// Returns the id of a leaf of exactly the asked size, now marked used, or -1 with the tree
// unchanged. The search goes depth first and prefers first children.
S32 k2dPackTree::insert(S32 width, S32 height)
{
   // A node enters the walk only when some free leaf below it is wide enough
   // and some is tall enough: the others would find nothing.
   auto canHold = [&](S32 id) {
      const Node& node = mNodes[size_t(id)];
      return node.freeWidth >= width && node.freeHeight >= height;
   };
   mStack.clear();
   if (canHold(mRoot))
      mStack.push_back(mRoot);
   while (!mStack.empty())
   {
      S32 id = mStack.back();
      mStack.pop_back();
      // Down the first children that can hold it, keeping the second ones for later.
      while (mNodes[size_t(id)].firstChild >= 0)
      {
         const Node& node = mNodes[size_t(id)];
         const bool first = canHold(node.firstChild);
         const bool second = canHold(node.secondChild);
         if (first && second)
            mStack.push_back(node.secondChild);
         // This happens when the node's free width and free height come from different leaves. The
         // search goes on with the second children kept on the stack.
         if (!first && !second)
         {
            id = -1;
            break;
         }
         id = first ? node.firstChild : node.secondChild;
      }
      if (id < 0)
         continue;
      const Node& node = mNodes[size_t(id)];
      if (node.width == width && node.height == height)
      {
         mNodes[size_t(id)].used = true;
         refreshUpwards(id);
         return id;
      }
      // Split the leaf; its first child always takes the rectangle.
      const S32 dw = node.width - width;
      const S32 dh = node.height - height;
      // The children are filled in as locals because node refers into mNodes, and the push_back
      // calls below may move that storage.
      Node first;
      Node second;
      first.x = node.x;
      first.y = node.y;
      // The cut goes across the side with more slack. Placing 20x50 in a 64x64 leaf leaves 44 and
      // 14, so the first child is 20x64; the next round cuts that into 20x50, an exact match, and
      // 20x14.
      if (dw > dh)
      {
         first.width = width;
         first.height = node.height;
         second.x = node.x + width;
         second.y = node.y;
         second.width = dw;
         second.height = node.height;
      }
      else
      {
         first.width = node.width;
         first.height = height;
         second.x = node.x;
         second.y = node.y + height;
         second.width = node.width;
         second.height = dh;
      }
      first.parent = second.parent = id;
      first.freeWidth = first.width;
      first.freeHeight = first.height;
      second.freeWidth = second.width;
      second.freeHeight = second.height;
      const S32 firstId = S32(mNodes.size());
      mNodes.push_back(first);
      mNodes.push_back(second);
      mNodes[size_t(id)].firstChild = firstId;
      mNodes[size_t(id)].secondChild = firstId + 1;
      refreshUpwards(id);
      // The first child is sure to take the rectangle, so the other branches waiting on the stack
      // are no longer needed.
      mStack.clear();
      mStack.push_back(firstId);
   }
   return -1;
}

bool k2dImageMapPacker::packFrames(std::vector<k2dAcquiredFrame> frames, S32 limit, bool filterPad, bool preferPerf,
                                   k2dPackResult& result)
{
   result = k2dPackResult();
   S32 pageIndex = 0;
   while (!frames.empty())
   {
      const size_t before = frames.size();
      const k2dPageLayout page = packTexturePage(frames, limit, filterPad, preferPerf, pageIndex, result);
      // A page that took no frame means the remaining ones can't be placed within the limit;
      // without this test the loop would never end. The result then holds only the earlier pages.
      if (frames.size() == before)
         return false;
      // The sum needs 64 bits: eight pages of 16384x16384 come to 2147483648 texels, one more than
      // an S32 holds.
      result.totalTexels += S64(page.width) * page.height;
      result.pages.push_back(page);
      ++pageIndex;
   }
   // Frames were recorded in packing order; sorting by number lets them be looked up by position.
   if (result.frames.size() > 1)
      std::sort(result.frames.begin(), result.frames.end(),
                [](const k2dPackedFrame& a, const k2dPackedFrame& b) { return a.frame < b.frame; });
   return true;
}

// Tries page sizes, halving the width after each trial and doubling the height when the page is
// too small. Four 60x60 frames with a limit of 256 are tried at 256x64, 128x128 and 64x256; all
// fit with equal waste, so the square page wins.
k2dPageLayout k2dImageMapPacker::packTexturePage(std::vector<k2dAcquiredFrame>& frames, S32 limit, bool filterPad,
                                                 bool preferPerf, S32 pageIndex, k2dPackResult& result)
{
   if (frames.size() > 1)
      std::sort(frames.begin(), frames.end(), [](const k2dAcquiredFrame& a, const k2dAcquiredFrame& b) {
         return a.packedHeight > b.packedHeight;
      });

   S64 height = nextPowerOfTwo(U32(frames.back().packedHeight));
   S64 width = limit;
   S64 area = 0;
   S64 widest = 0;
   for (const k2dAcquiredFrame& frame : frames)
   {
      area += S64(frame.packedWidth) * frame.packedHeight;
      widest = std::max<S64>(widest, frame.packedWidth);
   }

   // These sizes stand when no trial runs, as when the frames' area exceeds the largest page. That
   // page is then filled as far as possible and the rest goes to the next one.
   S64 bestWidth = limit;
   S64 bestHeight = limit;
   S32 bestFitted = 0;
   S64 bestUnused = S64(limit) * limit;
   S64 bestSquareness = limit;
   S32 trials = 0;
   S64 lastHeight = height - 1;
   S64 minimumWidth = 0;
   do
   {
      ++result.iterations;
      if (width * height < area)
      {
         // In a do-while loop, continue jumps to the condition, so a height past the limit ends
         // the search.
         height *= 2;
         continue;
      }
      if (height != lastHeight)
      {
         minimumWidth = minimumPageWidth(frames, S32(height));
         lastHeight = height;
      }
      if (width < minimumWidth || minimumWidth > limit)
      {
         height *= 2;
         continue;
      }
      S32 fitted = 0;
      S64 unused = 0;
      trialPack(frames, S32(width), S32(height), fitted, unused);
      const S64 squareness = std::llabs(width - height);
      bool take = trials == 0;
      // With preferPerf the number of fitted frames comes first, and at equal numbers either a
      // squarer page or less waste is enough. Otherwise waste comes first, and squareness or the
      // frame count settles ties.
      if (!take && preferPerf)
         take = fitted > bestFitted || (fitted == bestFitted && squareness < bestSquareness) ||
                (fitted == bestFitted && unused < bestUnused);
      else if (!take)
         take = unused < bestUnused || (unused == bestUnused && squareness < bestSquareness) ||
                (unused == bestUnused && fitted > bestFitted);
      ++trials;
      if (take)
      {
         bestWidth = width;
         bestHeight = height;
         bestFitted = fitted;
         bestUnused = unused;
         bestSquareness = squareness;
      }
      width /= 2;
   } while (height <= limit && width >= widest);

   k2dPageLayout page;
   page.width = S32(bestWidth);
   page.height = S32(bestHeight);
   page.frameCount = placeFramesOnPage(frames, page.width, page.height, filterPad, pageIndex, result);
   return page;
}

S64 k2dImageMapPacker::minimumPageWidth(const std::vector<k2dAcquiredFrame>& frames, S32 height) const
{
   size_t index = frames.size() - 1;
   S64 width = frames[index].packedWidth;
   // Frames are sorted tallest first, so this starts with the two shortest. If even they can't be
   // stacked, no pair can, and the result is the sum of all widths; otherwise it is just the
   // shortest frame's width. The list must not be empty.
   while (index > 0 && S64(frames[index - 1].packedHeight) + frames[index].packedHeight > height)
   {
      --index;
      width += frames[index].packedWidth;
   }
   return width;
}

void k2dImageMapPacker::trialPack(const std::vector<k2dAcquiredFrame>& frames, S32 width, S32 height, S32& fitted,
                                  S64& unused)
{
   mTree.start(width, height);
   unused = S64(width) * height;
   fitted = 0;
   // Runs from the shortest frame up, the same order as placeFramesOnPage, so the trial's count
   // holds for the real placement. A miss doesn't end the trial, since a later, narrower frame may
   // still fit.
   for (size_t i = frames.size(); i-- > 0;)
   {
      const k2dAcquiredFrame& frame = frames[i];
      if (mTree.insert(frame.packedWidth, frame.packedHeight) < 0)
         continue;
      unused -= S64(frame.packedWidth) * frame.packedHeight;
      ++fitted;
   }
}

S32 k2dImageMapPacker::placeFramesOnPage(std::vector<k2dAcquiredFrame>& frames, S32 width, S32 height,
                                         bool filterPad, S32 pageIndex, k2dPackResult& result)
{
   mTree.start(width, height);
   S64 unused = S64(width) * height;
   mLeftovers.clear();
   const F32 reciprocalWidth = 1.0f / F32(width);
   const F32 reciprocalHeight = 1.0f / F32(height);
   S32 placed = 0;
   while (!frames.empty())
   {
      const k2dAcquiredFrame frame = frames.back();
      frames.pop_back();
      const S32 id = mTree.insert(frame.packedWidth, frame.packedHeight);
      if (id < 0)
      {
         mLeftovers.push_back(frame);
         continue;
      }
      unused -= S64(frame.packedWidth) * frame.packedHeight;
      const k2dPackTree::Node& node = mTree.node(id);
      k2dPackedFrame out;
      out.frame = frame.frame;
      out.page = pageIndex;
      out.sourceX = frame.sourceX;
      out.sourceY = frame.sourceY;
      out.sourceWidth = frame.sourceWidth;
      out.sourceHeight = frame.sourceHeight;
      // The packed size includes one border texel per side when padding is on. A 34 wide node at x
      // 0 on a 64 wide page gives placedX 1, placedWidth 32, texLeft 0.015625 and texRight
      // 0.515625.
      const S32 pad = filterPad ? 1 : 0;
      out.placedX = node.x + pad;
      out.placedY = node.y + pad;
      out.placedWidth = node.width - 2 * pad;
      out.placedHeight = node.height - 2 * pad;
      out.texLeft = F32(out.placedX) * reciprocalWidth;
      out.texTop = F32(out.placedY) * reciprocalHeight;
      out.texWidth = F32(out.placedWidth) * reciprocalWidth;
      out.texHeight = F32(out.placedHeight) * reciprocalHeight;
      out.texRight = out.texLeft + out.texWidth;
      out.texBottom = out.texTop + out.texHeight;
      result.frames.push_back(out);
      ++placed;
   }
   // The last leftover first, so the list is tallest first again.
   for (size_t i = mLeftovers.size(); i-- > 0;)
      frames.push_back(mLeftovers[i]);
   result.unusedTexels += unused;
   return placed;
}
