// Image maps without a display: the packer's page search and rectangle tree,
// the packing report, the page bitmaps read back, the page dump, and the use
// counting that decides when pages exist. No context exists, so no GL call
// may be made.
#include "K2D/imageMaps/k2dImageMapDatablock.h"
#include "K2D/imageMaps/k2dImageMapPageBuild.h"
#include "console/console.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "dgl/bitmapResources.h"
#include "dgl/textureManager.h"
#include "platform/glBinding.h"
#include "platform/platform.h"
#include "platform/platformPaths.h"
#include "support/consoleCapture.h"
#include "support/folderResources.h"
#include "support/imageSheets.h"
#include "support/scratchFolder.h"
#include "support/simTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace
{
struct Size
{
   S32 width;
   S32 height;
};

// Numbers the frames from 0 in list order. Padding adds one texel on each side of the packed size,
// so a 100 x 50 frame packs as 102 x 52, while its source size stays as given.
std::vector<k2dAcquiredFrame> framesOf(const std::vector<Size>& sizes, bool pad)
{
   std::vector<k2dAcquiredFrame> frames;
   for (size_t i = 0; i < sizes.size(); ++i)
   {
      k2dAcquiredFrame frame;
      frame.frame = S32(i);
      frame.sourceWidth = sizes[i].width;
      frame.sourceHeight = sizes[i].height;
      frame.packedWidth = sizes[i].width + (pad ? 2 : 0);
      frame.packedHeight = sizes[i].height + (pad ? 2 : 0);
      frames.push_back(frame);
   }
   return frames;
}

struct PackingCase
{
   const char* name;
   std::vector<Size> frames;
   bool pad;
   // The longest side a page may have. With 64, each 64 x 64 frame fills a page of its own.
   S32 limit;
   // Chooses between two searches: the same two frames under a limit of 128 give one 64 x 128 page
   // when this is true, and two smaller pages with less waste when it is false.
   bool preferPerf;
   std::vector<k2dPageLayout> pages;
   S64 iterations;
   // Page texels outside every packed rectangle; padding counts as used. For the padded frame, 128
   // x 64 = 8192 less 102 x 52 = 5304 leaves 2888.
   S64 unused;
};

// The expected pages, iterations and unused texels were worked by hand from
// the page search and checked with a separate model of it.
const PackingCase kPackingCases[] = {
   {"two squares, performance", {{64, 64}, {64, 64}}, false, 1024, true, {{128, 64, 2}}, 6, 0},
   {"two squares, space", {{64, 64}, {64, 64}}, false, 1024, false, {{128, 64, 2}}, 6, 0},
   {"four squares at their own size", {{64, 64}, {64, 64}, {64, 64}, {64, 64}}, false, 64, true,
    {{64, 64, 1}, {64, 64, 1}, {64, 64, 1}, {64, 64, 1}}, 4, 0},
   {"performance keeps both frames on a square page", {{32, 64}, {48, 24}}, false, 128, true, {{64, 128, 2}}, 4,
    4992},
   {"space takes the page with fewer unused texels", {{32, 64}, {48, 24}}, false, 128, false,
    {{128, 32, 1}, {32, 64, 1}}, 7, 2944},
   {"one padded frame", {{100, 50}}, true, 1024, true, {{128, 64, 1}}, 4, 2888},
   {"a mix over three pages", {{100, 50}, {30, 20}, {64, 64}, {10, 90}, {5, 5}}, true, 128, true,
    {{128, 128, 3}, {128, 128, 1}, {16, 128, 1}}, 10, 23299},
};

TEST(K2DImageMapPacker, PagesIterationsAndUnusedTexelsFollowThePageSearch)
{
   for (const PackingCase& testCase : kPackingCases)
   {
      SCOPED_TRACE(testCase.name);
      k2dImageMapPacker packer;
      k2dPackResult result;
      ASSERT_TRUE(packer.packFrames(framesOf(testCase.frames, testCase.pad), testCase.limit, testCase.pad,
                                    testCase.preferPerf, result));
      ASSERT_EQ(testCase.pages.size(), result.pages.size());
      S64 total = 0;
      for (size_t i = 0; i < result.pages.size(); ++i)
      {
         EXPECT_EQ(testCase.pages[i].width, result.pages[i].width) << "page " << i;
         EXPECT_EQ(testCase.pages[i].height, result.pages[i].height) << "page " << i;
         EXPECT_EQ(testCase.pages[i].frameCount, result.pages[i].frameCount) << "page " << i;
         total += S64(result.pages[i].width) * result.pages[i].height;
      }
      EXPECT_EQ(testCase.iterations, result.iterations);
      EXPECT_EQ(testCase.unused, result.unusedTexels);
      EXPECT_EQ(total, result.totalTexels);

      // The frame list is in frame order whatever page each frame went to,
      // and each frame lies on its page with its own size.
      ASSERT_EQ(testCase.frames.size(), result.frames.size());
      // Tallies the frames by the page they name, to be held against each page's own frame count
      // at the end.
      std::vector<S32> perPage(result.pages.size(), 0);
      for (size_t i = 0; i < result.frames.size(); ++i)
      {
         const k2dPackedFrame& frame = result.frames[i];
         EXPECT_EQ(S32(i), frame.frame);
         EXPECT_EQ(testCase.frames[i].width, frame.placedWidth);
         EXPECT_EQ(testCase.frames[i].height, frame.placedHeight);
         const k2dPageLayout& page = result.pages[size_t(frame.page)];
         // The placed position already lies past the left and top padding, so only the one texel
         // on the far side has to be added before comparing with the page's edge.
         EXPECT_LE(frame.placedX + frame.placedWidth + (testCase.pad ? 1 : 0), page.width);
         EXPECT_LE(frame.placedY + frame.placedHeight + (testCase.pad ? 1 : 0), page.height);
         // Texture coordinates are fractions of the page: a frame placed at x 64 on a page 128
         // wide starts at 0.5. They span the placed frame without its padding.
         EXPECT_FLOAT_EQ(F32(frame.placedX) * (1.0f / F32(page.width)), frame.texLeft);
         EXPECT_FLOAT_EQ(frame.texLeft + F32(frame.placedWidth) * (1.0f / F32(page.width)), frame.texRight);
         ++perPage[size_t(frame.page)];
      }
      for (size_t i = 0; i < perPage.size(); ++i)
         EXPECT_EQ(result.pages[i].frameCount, perPage[i]);
   }
}

TEST(K2DImageMapPacker, AnExactLeafIsTakenWholeAndSplitsFollowTheLargerRemainder)
{
   k2dPackTree tree;
   tree.start(64, 64);
   // The rectangle is as large as the page, so the root itself, node 0, is taken. No split
   // happens, the tree keeps one node, and even a 1 x 1 rectangle is then refused with -1.
   EXPECT_EQ(0, tree.insert(64, 64));
   EXPECT_EQ(1u, tree.nodeCount());
   EXPECT_EQ(-1, tree.insert(1, 1));

   // Each split is told by where the next rectangles land: the first split
   // child's remainder comes before the second child in the walk.
   struct SplitCase
   {
      const char* name;
      Size page;
      Size first;
      // The remainder beside the first rectangle, then the second child.
      Size next;
      // Tells the two ways of splitting apart. In the first case 100 x 50 less 30 x 40 leaves 70
      // across and 10 down, so a 30 x 50 column is cut off and 30 x 10 lands under the first
      // rectangle at (0, 40). A row split would have put it beside the first, at (30, 0).
      Point2I nextAt;
      Size last;
      Point2I lastAt;
   };
   const SplitCase cases[] = {
      {"wider remainder: a full-height column", {100, 50}, {30, 40}, {30, 10}, {0, 40}, {70, 50}, {30, 0}},
      {"taller remainder: a full-width row", {50, 100}, {40, 30}, {10, 30}, {40, 0}, {50, 70}, {0, 30}},
      {"equal remainders: a row", {60, 50}, {40, 30}, {20, 30}, {40, 0}, {60, 20}, {0, 30}},
   };
   for (const SplitCase& split : cases)
   {
      SCOPED_TRACE(split.name);
      // Starting again throws away the nodes of the case before, so one tree serves all the cases.
      tree.start(split.page.width, split.page.height);
      const S32 leaf = tree.insert(split.first.width, split.first.height);
      ASSERT_GE(leaf, 0);
      EXPECT_EQ(0, tree.node(leaf).x);
      EXPECT_EQ(0, tree.node(leaf).y);
      EXPECT_EQ(split.first.width, tree.node(leaf).width);
      EXPECT_EQ(split.first.height, tree.node(leaf).height);
      const S32 next = tree.insert(split.next.width, split.next.height);
      ASSERT_GE(next, 0);
      EXPECT_EQ(split.nextAt, Point2I(tree.node(next).x, tree.node(next).y));
      const S32 last = tree.insert(split.last.width, split.last.height);
      ASSERT_GE(last, 0);
      EXPECT_EQ(split.lastAt, Point2I(tree.node(last).x, tree.node(last).y));
      // The three rectangles fill the page exactly, for example 1200 + 300 + 3500 = 5000 texels of
      // 100 x 50, so nothing more can go in.
      EXPECT_EQ(-1, tree.insert(1, 1));
   }
}

// The walk as written: first child, then second, no pruning.
struct PlainTree
{
   // A leaf has no children and is either free or used. Once split, a node only leads to its two
   // children, which together cover its whole area.
   struct Node
   {
      S32 x, y, width, height;
      S32 first = -1;
      S32 second = -1;
      bool used = false;
   };
   // Node 0 is the page. Children are appended as a pair and refer to each other by index, since
   // the vector may move its contents as it grows.
   std::vector<Node> nodes;

   // Returns the index of the node that the rectangle fills exactly, or -1 if no free leaf below
   // id is large enough. A refusal leaves the tree as it was.
   S32 insert(S32 id, S32 w, S32 h)
   {
      if (nodes[size_t(id)].first >= 0)
      {
         const S32 found = insert(nodes[size_t(id)].first, w, h);
         return found >= 0 ? found : insert(nodes[size_t(id)].second, w, h);
      }
      // This has to be a copy: the push_back calls below may reallocate the vector, and a
      // reference into it would then dangle.
      const Node node = nodes[size_t(id)];
      if (node.used || node.width < w || node.height < h)
         return -1;
      if (node.width == w && node.height == h)
      {
         nodes[size_t(id)].used = true;
         return id;
      }
      const S32 dw = node.width - w;
      const S32 dh = node.height - h;
      const S32 first = S32(nodes.size());
      // The larger remainder stays in one piece and equal remainders take the row split. The leaf
      // is not an exact fit, so the larger remainder is at least 1 and no child comes out empty. A
      // 40 x 10 rectangle in 256 x 256 leaves 216 and 246, so it cuts a row 256 x 10.
      if (dw > dh)
      {
         nodes.push_back({node.x, node.y, w, node.height});
         nodes.push_back({node.x + w, node.y, dw, node.height});
      }
      else
      {
         nodes.push_back({node.x, node.y, node.width, h});
         nodes.push_back({node.x, node.y + h, node.width, dh});
      }
      nodes[size_t(id)].first = first;
      nodes[size_t(id)].second = first + 1;
      // The first child matches the rectangle in one dimension already, so this call takes it
      // whole or splits once more and then takes it; it cannot fail.
      return insert(first, w, h);
   }
};

TEST(K2DImageMapPacker, ThePrunedTreePlacesEveryFrameWhereThePlainWalkDoes)
{
   // The fixed seed repeats the run, and the generator carries on across the rounds, so each round
   // packs different frames.
   std::mt19937 random(7);
   std::uniform_int_distribution<S32> side(1, 40);
   for (S32 round = 0; round < 4; ++round)
   {
      k2dPackTree pruned;
      PlainTree plain;
      pruned.start(256, 256);
      plain.nodes = {{0, 0, 256, 256}};
      S32 placed = 0;
      // The 300 frames average about 420 texels each, roughly twice the page's 65,536 in total, so
      // the run goes through refusals as well as placements.
      for (S32 i = 0; i < 300; ++i)
      {
         const S32 w = side(random);
         const S32 h = side(random);
         const S32 expected = plain.insert(0, w, h);
         const S32 actual = pruned.insert(w, h);
         // Both trees must refuse the same frames. This stops the test at once, because after one
         // disagreement the trees differ and every later comparison is meaningless.
         ASSERT_EQ(expected < 0, actual < 0) << "frame " << i;
         if (expected < 0)
            continue;
         ++placed;
         // Positions are compared, not node indexes, since the two trees are free to number their
         // nodes differently.
         EXPECT_EQ(plain.nodes[size_t(expected)].x, pruned.node(actual).x) << "frame " << i;
         EXPECT_EQ(plain.nodes[size_t(expected)].y, pruned.node(actual).y) << "frame " << i;
      }
      // Keeps the test from passing on refusals alone, when hardly any position was compared.
      EXPECT_GT(placed, 30);
   }
}

TEST(K2DImageMapPageBuild, APaddedFrameRepeatsItsEdgesAndLeavesTheRestWhite)
{
   const std::unique_ptr<GBitmap> source = ImageSheets::grid(100, 50, 10, 10);
   k2dImageMapPacker packer;
   k2dPackResult packed;
   // The padded frame needs 102 x 52 texels, which goes onto a 128 x 64 page with the frame itself
   // starting at (1, 1).
   ASSERT_TRUE(packer.packFrames(framesOf({{100, 50}}, true), 1024, true, true, packed));
   ASSERT_EQ(1u, packed.pages.size());
   EXPECT_EQ(1, packed.frames[0].placedX);
   EXPECT_EQ(1, packed.frames[0].placedY);
   const auto pages = k2dBuildPageBitmaps(*source, packed.pages, packed.frames, true);
   const GBitmap& page = *pages[0];
   ASSERT_EQ(128u, page.getWidth());
   ASSERT_EQ(64u, page.getHeight());

   // Clamping to the source's last column 99 and last row 49 gives the repeated edge: page column
   // 0 asks for source x -1 and gets column 0, page column 101 asks for 100 and gets 99.
   auto sourceAt = [&](S32 x, S32 y) {
      ColorI colour;
      source->readPixel(U32(std::clamp(x, 0, 99)), U32(std::clamp(y, 0, 49)), colour);
      return colour;
   };
   for (S32 y = 0; y < 64; ++y)
      for (S32 x = 0; x < 128; ++x)
      {
         ColorI texel;
         ASSERT_TRUE(page.readPixel(U32(x), U32(y), texel));
         // Inside the padded rectangle (0..101, 0..51) each texel is the
         // source pixel nearest to it; outside, 0xFF.
         const ColorI expected = x <= 101 && y <= 51 ? sourceAt(x - 1, y - 1) : ColorI(255, 255, 255, 255);
         ASSERT_EQ(expected, texel) << x << "," << y;
      }
}

TEST(K2DImageMapPageBuild, ACellPastTheSourceEdgeCopiesOnlyItsInsidePart)
{
   // A 100 x 64 source whose last two columns of cells (x 96 and the bottom
   // row's y 48) hang 28 and 16 pixels over its edges.
   const std::unique_ptr<GBitmap> source = ImageSheets::grid(100, 64, 4, 4);
   for (const bool pad : {false, true})
   {
      SCOPED_TRACE(pad ? "padded" : "unpadded");
      k2dPackedFrame frame;
      frame.sourceX = 96;
      frame.sourceY = 48;
      frame.sourceWidth = frame.placedWidth = 32;
      frame.sourceHeight = frame.placedHeight = 32;
      // The hand-made frame follows the packer's rule: the placed position is that of the frame's
      // own first texel, with the padding before it.
      frame.placedX = frame.placedY = pad ? 1 : 0;
      const auto pages = k2dBuildPageBitmaps(*source, {{64, 64, 1}}, {frame}, pad);
      const GBitmap& page = *pages[0];
      const S32 p = pad ? 1 : 0;
      for (S32 y = 0; y < 64; ++y)
         for (S32 x = 0; x < 64; ++x)
         {
            // The page texel's source pixel (edges repeated with padding).
            const S32 sx = 96 + std::clamp(x - p, pad ? -1 : -1000, pad ? 32 : 1000);
            const S32 sy = 48 + std::clamp(y - p, pad ? -1 : -1000, pad ? 32 : 1000);
            // The frame covers 32 x 32 texels, or 34 x 34 with the padding round it; the rest of
            // the 64 x 64 page has to stay white.
            const bool onFrame = x < 32 + 2 * p && y < 32 + 2 * p;
            // Brings the padding back onto the cell's own edge: padded page column 0 maps to
            // source x 95 and becomes 96, column 33 maps to 128 and becomes 127.
            const S32 clampedX = std::clamp(sx, 96, 127);
            const S32 clampedY = std::clamp(sy, 48, 79);
            ColorI expected(255, 255, 255, 255);
            // Only columns 96 to 99 and rows 48 to 63 of the cell exist in the source. The rest of
            // the cell stays white, and so does the right and bottom padding, whose nearest cell
            // texels lie outside the source.
            if (onFrame && clampedX < 100 && clampedY < 64)
               source->readPixel(U32(clampedX), U32(clampedY), expected);
            ColorI texel;
            ASSERT_TRUE(page.readPixel(U32(x), U32(y), texel));
            ASSERT_EQ(expected, texel) << x << "," << y;
         }
   }
}

TEST(K2DImageMapPageBuild, PalettedPagesKeepTheSourceColours)
{
   GBitmap source(4, 2, false, GBitmap::Paletted);
   source.palette = std::make_unique<GPalette>();
   source.palette->colors[7] = ColorI(10, 20, 30, 255);
   // One byte per texel, 4 x 2 = 8 bytes, all holding palette index 7. The last texel of the page
   // then reads as that entry's colour only if the palette came along with the indexes.
   std::memset(source.getBits(), 7, 8);
   k2dPackedFrame frame;
   frame.sourceWidth = frame.placedWidth = 4;
   frame.sourceHeight = frame.placedHeight = 2;
   const auto pages = k2dBuildPageBitmaps(source, {{4, 2, 1}}, {frame}, false);
   ColorI texel;
   ASSERT_TRUE(pages[0]->readPixel(3, 1, texel));
   EXPECT_EQ(ColorI(10, 20, 30, 255), texel);
}

// A clock that stands still: the time between two readings is 0, so the packing report's last line
// is the same on every run.
U64 pinnedClock()
{
   return 5'000'000'000ull;
}

// Counts every GL call made through the binding while it lives.
S32 gGLCalls = 0;
// The real entry points while a counter lives. The wrappers forward to it, and the counter's
// destructor puts it back.
GLTable gSavedTable;
// Defines one function per GL entry point with the same signature, which adds to the count and
// passes the call on. The return also compiles for entry points whose result is void.
#define KORVAL_COUNTING_WRAPPER(group, result, name, parameters, arguments) \
   result name##Counting parameters \
   { \
      ++gGLCalls; \
      return gSavedTable.name##Call arguments; \
   }
KORVAL_GL_ALL_ENTRY_POINTS(KORVAL_COUNTING_WRAPPER)
#undef KORVAL_COUNTING_WRAPPER

struct GLCallCounter
{
   // The table must be saved before the wrappers go in, or they would forward to themselves
   // without end. For the same reason only one counter may live at a time: a second would save the
   // first one's wrappers.
   GLCallCounter()
   {
      gSavedTable = gGLTable;
      gGLCalls = 0;
#define KORVAL_INSTALL_COUNTER(group, result, name, parameters, arguments) gGLTable.name##Call = &name##Counting;
      KORVAL_GL_ALL_ENTRY_POINTS(KORVAL_INSTALL_COUNTER)
#undef KORVAL_INSTALL_COUNTER
   }
   ~GLCallCounter() { gGLTable = gSavedTable; }
};

class K2DImageMap : public SimTest
{
protected:
   // The preference, the clock and the sheets are all in place before a test declares its first
   // map, because a map compiles as it is declared.
   void SetUp() override
   {
      SimTest::SetUp();
      mResources.start(mGame.path(), FolderResources::Textures);
      Platform::setClockSource(&pinnedClock);
      // A fixed page limit keeps the expected layouts independent of any display; 1024 is also the
      // limit in several of the packer cases.
      Con::writeIntVariable("$pref::K2D::imageMapFixedMaxTextureSize", 1024);
      // The two sheets the tests share: "pair" cuts into two 64 x 64 cells, and "banner" is a
      // single 100 x 50 frame in FULL mode.
      writeSheet("img/pair.png", *ImageSheets::grid(128, 64, 64, 64));
      writeSheet("img/banner.png", *ImageSheets::grid(100, 50, 10, 10));
      ResManager::addSearchPath(mGame.path().c_str(), false);
   }
   // The simulation closes first, so maps a test left behind go while the resources they use are
   // still running. The preferences, the clock and the writable folders are global and would
   // otherwise carry over into the next test.
   void TearDown() override
   {
      Sim::closeDown();
      Con::writeVariable("$pref::K2D::imageMapFixedMaxTextureSize", "");
      Con::writeVariable("$pref::K2D::imageMapShowPacking", "");
      Con::writeVariable("$pref::K2D::imageMapDumpTextures", "");
      Platform::setClockSource(nullptr);
      ResManager::setWritableDirectories("");
      mResources.stop();
   }
   void writeSheet(const std::string& relative, const GBitmap& sheet)
   {
      mGame.makeFolder("img");
      // A failed assertion here returns from this helper only; it marks the test as failed but
      // does not stop the caller.
      ASSERT_TRUE(ImageSheets::writePng(sheet, mGame.path() + "/" + relative));
   }
   // Declares the map in script, as game code would, so its fields are read and it compiles on the
   // way. The fields argument is script text, each assignment ending in a semicolon. The image is
   // named without its extension. Returns null if no image map of that name exists afterwards.
   k2dImageMapDatablock* makeMap(const char* name, const char* image, const char* fields)
   {
      std::string script = std::string("datablock k2dImageMapDatablock(") + name + ") { imageName = \"" + image +
                           "\"; " + fields + " };";
      Con::evaluateText(script.c_str());
      return dynamic_cast<k2dImageMapDatablock*>(Sim::lookupObject(name));
   }

   // Declared before the resources, so it is destroyed after them and the folder outlives whatever
   // reads from it.
   ScratchFolder mGame;
   FolderResources mResources;
};

TEST_F(K2DImageMap, ThePackingReportListsFramesPagesAndTotals)
{
   Con::writeBoolVariable("$pref::K2D::imageMapShowPacking", true);
   // Has to exist before the map is declared, since the report is printed during that compile.
   OutputCapture capture;
   k2dImageMapDatablock* map = makeMap("Pair", "img/pair", "cellWidth = 64; cellHeight = 64; filterPad = 0;");
   ASSERT_NE(nullptr, map);
   ASSERT_TRUE(map->getIsValid());

   const std::vector<std::string> lines = capture.texts();
   const std::vector<std::string> head = {
      "\n********* Packing ImageMap: 'Pair' *********",
      "Frame Input: 0000 is 0064(w) x 0064(h)",
      "Frame Input: 0001 is 0064(w) x 0064(h)",
   };
   // The figures agree with the packer case of two 64 x 64 squares: one 128 x 64 page, 8192
   // texels, 6 iterations, none unused. The source sheet has 8192 texels too, hence the 100%
   // change.
   const std::vector<std::string> tail = {
      "Texture Page: 0000 is 0128(w) x 0064(h) and contains 0002 frames",
      "Fitted in 0001 texture(s) in 0006 iteration(s) occupying 8192 texel(s) with 0 unused texel(s).",
      "Fit Percentage is therefore 100.00%",
      "Percentage change from original is 100.00%",
      "Total Time Taken: 0.000 sec(s)\n",
   };
   // Three head lines, one output line per frame and five tail lines. The fixed positions used
   // below rely on this count.
   ASSERT_EQ(head.size() + 2 + tail.size(), lines.size());
   EXPECT_EQ(head, std::vector<std::string>(lines.begin(), lines.begin() + 3));
   EXPECT_EQ(tail, std::vector<std::string>(lines.end() - S32(tail.size()), lines.end()));
   // Frames of equal height land in the sort's order: either frame may take (0, 0).
   auto output = [](S32 frame, S32 x) {
      char line[160];
      std::snprintf(line, sizeof(line),
                    "Frame Output: %04d is 0064(w) x 0064(h) - Relocated Src:(%04d,0000) to Dst:(%04d,0000) on "
                    "Page 0000)",
                    frame, frame * 64, x);
      return std::string(line);
   };
   // The output lines come in frame order either way; only the destination x differs. Frame 1
   // always comes from source x 64, whichever half of the page it lands on.
   const bool inOrder = lines[3] == output(0, 0) && lines[4] == output(1, 64);
   const bool swapped = lines[3] == output(0, 64) && lines[4] == output(1, 0);
   EXPECT_TRUE(inOrder || swapped) << lines[3] << "\n" << lines[4];
}

// Lists the dump folder through the shell. A missing folder gives an empty list, because the error
// text of ls is thrown away, so callers cannot tell it from an empty folder.
std::vector<std::string> dumpFiles(const std::string& folder)
{
   std::vector<std::string> names;
   const std::string command = "ls " + folder + "/imageMapDump 2>/dev/null";
   FILE* pipe = popen(command.c_str(), "r");
   char line[256];
   while (pipe && fgets(line, sizeof(line), pipe))
   {
      std::string name(line);
      name.erase(name.find_last_not_of('\n') + 1);
      names.push_back(name);
   }
   if (pipe)
      pclose(pipe);
   return names;
}

TEST_F(K2DImageMap, PagesAreDumpedOnceAndADumpOutsideTheWritableFoldersIsSkipped)
{
   Con::writeBoolVariable("$pref::K2D::imageMapDumpTextures", true);
   k2dImageMapDatablock* map = makeMap("Banner", "img/banner", "imageMode = FULL;");
   ASSERT_NE(nullptr, map);
   const std::string pageName = std::to_string(map->getId()) + "_Page_0.png";
   EXPECT_EQ(std::vector<std::string>{pageName}, dumpFiles(mGame.path()));

   // The dumped texels are the page's: a page built again gives the same.
   GBitmap dumped;
   {
      FileStream in;
      ASSERT_TRUE(in.openFile((mGame.path() + "/imageMapDump/" + pageName).c_str(), File::Read));
      ASSERT_TRUE(dumped.readPng(in));
   }
   std::unique_ptr<GBitmap> source(TextureManager::searchBitmap("img/banner", true));
   ASSERT_NE(nullptr, source);
   // Rebuilds page 0 from the map's own frame record and page size. Padding is on because this map
   // leaves filterPad at its default, unlike the report test, which turns it off.
   std::vector<k2dPackedFrame> frames = {map->getFrameRecord(0)};
   const k2dTexturePage& page = map->getTexturePage(0);
   const auto built = k2dBuildPageBitmaps(*source, {{page.width, page.height, 1}}, frames, true);
   // Size and format are checked first, since the byte comparison below takes its length from the
   // built page and reads that many bytes from both bitmaps.
   ASSERT_EQ(built[0]->getWidth(), dumped.getWidth());
   ASSERT_EQ(built[0]->getHeight(), dumped.getHeight());
   ASSERT_EQ(built[0]->format, dumped.format);
   EXPECT_EQ(0, std::memcmp(built[0]->getBits(), dumped.getBits(),
                            size_t(page.width) * page.height * built[0]->bytesPerPixel));

   // A second compile writes nothing.
   std::remove((mGame.path() + "/imageMapDump/" + pageName).c_str());
   // The first dump was removed just before, so a file written by this compile would show up in
   // the list.
   EXPECT_TRUE(map->compile());
   EXPECT_TRUE(dumpFiles(mGame.path()).empty());

   // Only another folder is writable: the dump is skipped, the compile succeeds.
   mGame.makeFolder("elsewhere");
   ResManager::setWritableDirectories((mGame.path() + "/elsewhere").c_str());
   // A new map is needed here: the first has had its one dump, so its silence would prove nothing
   // about the writable folders.
   k2dImageMapDatablock* refused = makeMap("Refused", "img/banner", "imageMode = FULL;");
   ASSERT_NE(nullptr, refused);
   EXPECT_TRUE(refused->getIsValid());
   EXPECT_EQ(1u, refused->getTexturePageCount());
   EXPECT_TRUE(dumpFiles(mGame.path()).empty());
}

struct UseCase
{
   const char* name;
   const char* fields;
   // '+' acquires, '-' releases.
   const char* sequence;
   bool loadedAfter;
   // Entries in the whole texture manager, not just this map's. Both cells of the pair fit on one
   // page, so a loaded map accounts for exactly one.
   U32 entriesAfter;
};

// In the last case the surplus release must not push the count below zero: from -1 the final
// acquire would only get back to 0, and the pages would stay unloaded.
const UseCase kUseCases[] = {
   {"preloaded, kept after the last release", "preload = 1; allowUnload = 1;", "+-", true, 1},
   {"not preloaded, unloading allowed", "preload = 0; allowUnload = 1;", "+-", false, 0},
   {"not preloaded, unloading not allowed", "preload = 0; allowUnload = 0;", "+-", true, 1},
   {"not preloaded, unused", "preload = 0;", "", false, 0},
   {"two users, one left", "preload = 0; allowUnload = 1;", "++-", true, 1},
   {"released more than acquired", "preload = 0; allowUnload = 1;", "+--+", true, 1},
};

TEST_F(K2DImageMap, PagesExistWhileTheMapIsUsedAndNoGLCallIsMadeWithoutAContext)
{
   GLCallCounter counter;
   // The counter sees what goes through the binding.
   glGetError();
   // Shows that the counter really sees calls; without this, the zero expected at the end could
   // also mean that nothing was being counted.
   ASSERT_EQ(1, gGLCalls);
   gGLCalls = 0;
   for (const UseCase& useCase : kUseCases)
   {
      SCOPED_TRACE(useCase.name);
      // Every case uses the same name, which works because each map is deleted before the next is
      // declared.
      k2dImageMapDatablock* map = makeMap("Used", "img/pair", (std::string("cellWidth = 64; cellHeight = 64; ") +
                                                              useCase.fields).c_str());
      ASSERT_NE(nullptr, map);
      for (const char* step = useCase.sequence; *step; ++step)
         *step == '+' ? map->acquire() : map->release();
      EXPECT_EQ(useCase.loadedAfter, map->getPagesLoaded());
      EXPECT_EQ(useCase.entriesAfter, TextureManager::entryCount());
      if (useCase.loadedAfter)
      {
         const std::string textureName = std::to_string(map->getId()) + "_0";
         const TextureEntry* entry = map->getTexturePage(0).texture.entry();
         ASSERT_NE(nullptr, entry);
         EXPECT_STREQ(textureName.c_str(), entry->name);
         EXPECT_EQ(OwnerRebuiltTexture, entry->kind);
         EXPECT_EQ(1, entry->clamp);
         // No texture was uploaded, so the GL name is still 0. The entry exists all the same,
         // ready for an upload once there is a context.
         EXPECT_EQ(0u, entry->glName);
      }
      map->deleteSelf();
      // Deleting the map frees its pages even in the cases where preload or allowUnload kept them
      // after the last release.
      EXPECT_EQ(0u, TextureManager::entryCount());
   }

   // A map with a user when it compiles builds its pages at once; NONE
   // filtering goes onto the entry for the upload to come.
   k2dImageMapDatablock* sharp = makeMap("Sharp", "img/pair", "cellWidth = 64; cellHeight = 64; filterMode = NONE;");
   ASSERT_NE(nullptr, sharp);
   sharp->bindFrameTexture(0);
   sharp->setTextureWrap(true, false);
   EXPECT_TRUE(sharp->getPagesLoaded());
   EXPECT_EQ(1, sharp->getTexturePage(0).texture.entry()->nearest);
   sharp->applyFilterMode(k2dImageMapDatablock::FilterSmooth);
   EXPECT_EQ(0, sharp->getTexturePage(0).texture.entry()->nearest);
   // Covers everything since the reset: loading, unloading, binding, wrap and filter changes.
   EXPECT_EQ(0, gGLCalls);
}

TEST_F(K2DImageMap, AHolderCountsOneUseAndIsClearedWhenItsMapIsDeleted)
{
   k2dImageMapDatablock* map =
      makeMap("Held", "img/pair", "cellWidth = 64; cellHeight = 64; preload = 0; allowUnload = 1;");
   ASSERT_NE(nullptr, map);
   {
      k2dImageMapRef first;
      k2dImageMapRef second;
      first.set(map);
      second.set(map);
      // Setting the same map again must not count a second time; the total is 2, one for each
      // holder, and not 3.
      first.set(map);
      EXPECT_EQ(2, map->getUseCount());
      EXPECT_EQ(map, first.validMap());
      first.set(nullptr);
      EXPECT_EQ(1, map->getUseCount());
      EXPECT_TRUE(map->getPagesLoaded());
   }
   // The second holder still had the map when the scope ended. Its destructor gave back the last
   // use, and with preload off and unloading allowed the pages went with it.
   EXPECT_EQ(0, map->getUseCount());
   EXPECT_FALSE(map->getPagesLoaded());

   k2dImageMapRef holder;
   holder.set(map);
   // A mode outside the table (scripts can only name the four).
   map->mImageMode = 9;
   // A failed compile leaves the map alive but invalid and without frames. The holder keeps
   // pointing at it through get(), while validMap() gives null, so drawing code can tell the two
   // states apart.
   EXPECT_FALSE(map->compile());
   EXPECT_EQ(1, map->getLastErrorCode());
   EXPECT_EQ(0u, map->getFrameCount());
   EXPECT_EQ(map, holder.get());
   EXPECT_EQ(nullptr, holder.validMap());
   map->deleteSelf();
   // The holder is still in scope when its map goes, so the pointer has to be cleared from the
   // map's side or it would dangle.
   EXPECT_EQ(nullptr, holder.get());
}
} // namespace

namespace
{
TEST_F(K2DImageMap, ALinkMapHoldsItsLinkedMapsPagesAndFollowsTheirCompiles)
{
   const char* unloading = "cellWidth = 64; cellHeight = 64; preload = 0; allowUnload = 1;";
   k2dImageMapDatablock* pair = makeMap("Pair", "img/pair", unloading);
   k2dImageMapDatablock* banner = makeMap("Banner", "img/banner", "imageMode = FULL; preload = 0; allowUnload = 1;");
   ASSERT_NE(nullptr, pair);
   ASSERT_NE(nullptr, banner);
   // Nothing uses the pair yet, so its pages are not built. This makes the later check meaningful:
   // it is the LINK map that loads them.
   EXPECT_FALSE(pair->getPagesLoaded());

   k2dImageMapDatablock* link =
      makeMap("Joined", "", "imageMode = LINK; linkImageMaps = \"Pair Banner\"; preload = 0;");
   ASSERT_NE(nullptr, link);
   ASSERT_TRUE(link->getIsValid());
   // Two cells from the pair and one frame from the banner, joined in the order the names are
   // listed.
   EXPECT_EQ(3u, link->getFrameCount());
   EXPECT_EQ(1, pair->getUseCount());
   EXPECT_TRUE(pair->getPagesLoaded());
   EXPECT_TRUE(banner->getPagesLoaded());
   // The same texture entry is shared, not copied: the LINK map's page 0 is the pair's page and
   // its page 1 the banner's.
   EXPECT_EQ(pair->getTexturePage(0).texture.entry(), link->getTexturePage(0).texture.entry());
   EXPECT_EQ(banner->getTexturePage(0).texture.entry(), link->getTexturePage(1).texture.entry());
   // Frame 2 is the banner's only frame. It lies on page 0 of its own map, and joining shifts that
   // by the pair's one page.
   EXPECT_EQ(1, link->getFrameRecord(2).page);

   // The linked map compiles again with one frame: the LINK map joins anew.
   pair->mImageMode = k2dImageMapDatablock::FullMode;
   EXPECT_TRUE(pair->compile());
   // In FULL mode the pair has one frame, so the total falls to 1 + 1 without anyone compiling the
   // LINK map by hand.
   EXPECT_EQ(2u, link->getFrameCount());
   // Joining anew must give back the old use as well as take the new one; a count of 2 here would
   // keep the pair's pages loaded for good.
   EXPECT_EQ(1, pair->getUseCount());
   EXPECT_EQ(pair->getTexturePage(0).texture.entry(), link->getTexturePage(0).texture.entry());

   // The LINK map goes: its uses go with it and the linked pages unload.
   link->deleteSelf();
   EXPECT_EQ(0, pair->getUseCount());
   EXPECT_FALSE(pair->getPagesLoaded());
   EXPECT_FALSE(banner->getPagesLoaded());
}
} // namespace

namespace
{
// A script object with a single image map field, there to drive the field type's conversion from
// text to pointer and back.
class ImageMapHolder : public SimObject
{
   DECLARE_SCRIPT_CLASS(ImageMapHolder, SimObject);

public:
   static void declareFields()
   {
      Parent::declareFields();
      registerField("imageMap", Typek2dImageMapDatablockPtr, fieldOffset(&ImageMapHolder::imageMap));
   }

   k2dImageMapDatablockPtr imageMap;
};
} // namespace

// Stands between the unnamed namespaces, at global scope; it can still name the class because
// members of an unnamed namespace are visible in the rest of the same source file.
DEFINE_SCRIPT_CLASS(ImageMapHolder);

namespace
{
TEST_F(K2DImageMap, AnImageMapFieldNamesOnlyLiveImageMaps)
{
   k2dImageMapDatablock* map = makeMap("Pair", "img/pair", "cellWidth = 64; cellHeight = 64;");
   // A live datablock of another class, so the name is found and only its type is wrong.
   Con::evaluateText("datablock k2dCollisionMaterialDatablock(Rubber) { friction = 1; };");
   auto* holder = new ImageMapHolder;
   ASSERT_TRUE(holder->addToSimulation());
   // Both helpers go through the object's field table by name, so the registered type's text
   // conversion runs instead of a plain pointer assignment.
   auto assign = [&](const char* text) { holder->assignFieldValue(StringTable::intern("imageMap"), nullptr, text); };
   auto read = [&] { return std::string(holder->lookupFieldValue(StringTable::intern("imageMap"), nullptr)); };

   assign("Pair");
   // The map was assigned by name but reads back as its id.
   EXPECT_EQ(std::to_string(map->getId()), read());
   OutputCapture capture;
   assign("Rubber");
   // A wrong object empties the field instead of leaving the earlier map in it, and the console
   // gets exactly one line about it.
   EXPECT_EQ("", read());
   EXPECT_EQ(std::vector<std::string>{"Object 'Rubber' is not a member of the 'k2dImageMapDatablock' data block class"},
             capture.texts());
   assign("Pair");
   map->deleteSelf();
   // The field lets go of a deleted map by itself and reads as empty, not as a stale id.
   EXPECT_EQ("", read());
}
} // namespace
