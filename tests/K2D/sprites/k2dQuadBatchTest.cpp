// The quad batch and the sprites that fill it, with every GL call recorded by
// stand-ins on the binding's call pointers: runs split at page and blend
// changes, draw calls of at most 228 quads, the alpha test lifted where the
// blend makes it idle, a full batch flushing itself, the state a flush
// leaves, and the quads static and animated sprites add.
#include "K2D/sprites/k2dAnimatedSprite.h"
#include "K2D/sprites/k2dQuadBatch.h"
#include "K2D/sprites/k2dStaticSprite.h"
#include "K2D/support/k2dSpriteFixture.h"
#include "platform/glBinding.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
struct RecordedCall
{
   std::string name;
   // The one argument that the tests look at, such as an index count, a texture name or a
   // capability; 0 where only the call's name is recorded.
   S64 value = 0;
};
std::vector<RecordedCall>* gCalls = nullptr;

void recordCall(const char* name, S64 value = 0)
{
   if (gCalls)
      gCalls->push_back({name, value});
}

template <class Result>
Result standInResult()
{
   if constexpr (!std::is_void_v<Result>)
      return Result{};
}

// Expands once per entry point into a function such as glEnableRecorded that records its name. The
// group and arguments parameters are unused but must be there to match the list's form.
#define KORVAL_RECORDING_STAND_IN(group, result, name, parameters, arguments) \
   result name##Recorded parameters \
   { \
      recordCall(#name); \
      return standInResult<result>(); \
   }
KORVAL_GL_ALL_ENTRY_POINTS(KORVAL_RECORDING_STAND_IN)
#undef KORVAL_RECORDING_STAND_IN

void drawElementsRecorded(GLenum, GLsizei count, GLenum, const void*)
{
   // The count is in indices, six for each quad, so a single quad is recorded as 6.
   recordCall("glDrawElements", count);
}
void bindTextureRecorded(GLenum, GLuint name)
{
   recordCall("glBindTexture", name);
}
void blendFuncRecorded(GLenum source, GLenum destination)
{
   // Packs both factors into one value, the source in the upper bits and the destination in the
   // lower 16, which the blend enums fit into.
   recordCall("glBlendFunc", S64(source) << 16 | S64(destination));
}

// The alpha test reads as on; switching states is recorded with the state.
GLboolean alphaTestOnRecorded(GLenum capability)
{
   // A fixed answer that doesn't follow the enable and disable calls, and the query itself isn't
   // recorded.
   return capability == GL_ALPHA_TEST;
}
void enableRecorded(GLenum capability)
{
   recordCall("glEnable", capability);
}
void disableRecorded(GLenum capability)
{
   recordCall("glDisable", capability);
}
void shadeModelRecorded(GLenum mode)
{
   recordCall("glShadeModel", mode);
}

// While it lives, every GL call is recorded and does nothing.
class GLCallRecorder
{
public:
   // The table is copied before it is overwritten. Recorders can't overlap: the destructor of
   // either one clears gCalls for both.
   GLCallRecorder() : mSaved(gGLTable)
   {
#define KORVAL_INSTALL_STAND_IN(group, result, name, parameters, arguments) gGLTable.name##Call = &name##Recorded;
      KORVAL_GL_ALL_ENTRY_POINTS(KORVAL_INSTALL_STAND_IN)
#undef KORVAL_INSTALL_STAND_IN
      gGLTable.glDrawElementsCall = &drawElementsRecorded;
      gGLTable.glBindTextureCall = &bindTextureRecorded;
      gGLTable.glBlendFuncCall = &blendFuncRecorded;
      gCalls = &calls;
   }
   // Restores the entire table, including pointers that a test changed itself after constructing
   // the recorder.
   ~GLCallRecorder()
   {
      gGLTable = mSaved;
      gCalls = nullptr;
   }

   // Gives the values in call order, so the size of the result is the number of calls with that
   // name.
   std::vector<S64> values(const char* name) const
   {
      std::vector<S64> found;
      for (const RecordedCall& call : calls)
         if (call.name == name)
            found.push_back(call.value);
      return found;
   }
   std::vector<std::string> names() const
   {
      std::vector<std::string> found;
      for (const RecordedCall& call : calls)
         found.push_back(call.name);
      return found;
   }

   std::vector<RecordedCall> calls;

private:
   GLTable mSaved;
};

const Point2F kCorners[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const k2dQuadBatch::BlendState kAlphaBlend = {true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
const k2dQuadBatch::BlendState kAdditive = {true, GL_ONE, GL_ONE};
const ColorF kWhite(1, 1, 1, 1);
} // namespace

class K2DQuadBatch : public K2DSpriteTest
{
protected:
   void SetUp() override
   {
      K2DSpriteTest::SetUp();
      // Two separate textures, so that a test can change the page between quads.
      for (const char* name : {"pageA", "pageB"})
      {
         auto* bitmap = new GBitmap(4, 4, false, GBitmap::RGBA);
         mPages.emplace_back(TextureManager::installBitmap(name, bitmap, OwnerRebuiltTexture, true));
         ASSERT_TRUE(bool(mPages.back()));
      }
   }
   // Lets go of the texture references while the base fixture is still up.
   void TearDown() override
   {
      mPages.clear();
      K2DSpriteTest::TearDown();
   }
   // Takes 'A' or 'B' only; any other letter would index outside mPages.
   const TextureRef& page(char which) const { return mPages[size_t(which - 'A')]; }

   std::vector<TextureRef> mPages;
};

TEST_F(K2DQuadBatch, TheSharedIndexTableCoversEachQuadWithTwoTriangles)
{
   const U16* indices = k2dQuadBatch::indexTable();
   // Quad n uses 4n + {0, 1, 2, 1, 2, 3}: the two triangles share the edge between vertices 1 and
   // 2, which fits vertices stored in strip order.
   EXPECT_EQ((std::vector<U16>{0, 1, 2, 1, 2, 3}), std::vector<U16>(indices, indices + 6));
   EXPECT_EQ((std::vector<U16>{4, 5, 6, 5, 6, 7}), std::vector<U16>(indices + 6, indices + 12));
   // The last quad of a full draw is number 227, so the table ends with 4 * 227 + 3 = 911.
   EXPECT_EQ(U16(4 * 227 + 3), indices[k2dQuadBatch::QuadsPerDraw * 6 - 1]);
}

TEST_F(K2DQuadBatch, AQuadsVerticesFollowTheStripOrderWithItsColour)
{
   auto batch = std::make_unique<k2dQuadBatch>();
   const Point2F corners[4] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
   // The four numbers are left, top, right and bottom. All differ, so a swapped pair of texture
   // coordinates can't pass unnoticed.
   batch->addQuad(corners, 0.25f, 0.5f, 0.75f, 1.0f, page('A'), kAlphaBlend, ColorF(1, 0, 0, 0.5f));
   const k2dQuadBatch::Vertex* v = batch->getVertices();
   // Corners 0, 3, 1, 2 with (left, top), (left, bottom), (right, top), (right, bottom).
   const F32 expected[4][4] = {{1, 2, 0.25f, 0.5f}, {7, 8, 0.25f, 1.0f}, {3, 4, 0.75f, 0.5f}, {5, 6, 0.75f, 1.0f}};
   for (int i = 0; i < 4; ++i)
   {
      EXPECT_EQ(expected[i][0], v[i].x) << i;
      EXPECT_EQ(expected[i][1], v[i].y) << i;
      EXPECT_EQ(expected[i][2], v[i].u) << i;
      EXPECT_EQ(expected[i][3], v[i].v) << i;
      EXPECT_EQ(0.5f, batch->getColours()[i].alpha) << i;
      EXPECT_EQ(0.0f, batch->getColours()[i].green) << i;
   }
}

TEST_F(K2DQuadBatch, AnEmptyFlushMakesNoCallAndAClearingFlushEmptiesTheBatch)
{
   auto batch = std::make_unique<k2dQuadBatch>();
   {
      // The inner scope ends this recorder before the next one is made.
      GLCallRecorder recorder;
      batch->flush(true);
      EXPECT_TRUE(recorder.calls.empty());
   }
   batch->addQuad(kCorners, 0, 0, 1, 1, page('A'), kAlphaBlend, kWhite);
   GLCallRecorder recorder;
   // Without clearing, the flush draws but keeps the quad, so the clearing flush below draws it a
   // second time. That is where the two draw calls come from.
   batch->flush(false);
   EXPECT_EQ(1u, batch->getQuadCount());
   batch->flush(true);
   EXPECT_EQ(0u, batch->getQuadCount());
   EXPECT_EQ(0u, batch->getRunCount());
   EXPECT_EQ(2u, recorder.values("glDrawElements").size());
   // After a flush: client arrays, texturing and blending off, colour white.
   const std::vector<std::string> names = recorder.names();
   // The last six calls belong to the second flush and show the state it leaves behind.
   const std::vector<std::string> tail(names.end() - 6, names.end());
   EXPECT_EQ((std::vector<std::string>{"glDisableClientState", "glDisableClientState", "glDisableClientState",
                                       "glDisable", "glDisable", "glColor4f"}),
             tail);
   recorder.calls.clear();
   batch->flush(true);
   EXPECT_TRUE(recorder.calls.empty());
}

namespace
{
struct QuadSpec
{
   char page;
   k2dQuadBatch::BlendState blend;
   ColorF colour;
};

struct RunCase
{
   const char* name;
   std::vector<QuadSpec> quads;
   // How often the whole quad list is added, in order.
   U32 repeat;
   U32 runs;
   // The index count expected of each draw call, in order.
   std::vector<S64> drawCounts;
};

// kOffA and kOffB differ in their factors alone, which mustn't split a run while blending is off.
const k2dQuadBatch::BlendState kOffA = {false, GL_ONE, GL_ZERO};
const k2dQuadBatch::BlendState kOffB = {false, GL_SRC_ALPHA, GL_ONE};

// 500 quads on one page stay a single run but need three draws, 228 + 228 + 44. Alternating A and
// B three times gives six runs, since quads are never reordered to join runs of the same page.
const RunCase kRunCases[] = {
   {"pages A A B A",
    {{'A', kAlphaBlend, kWhite}, {'A', kAlphaBlend, kWhite}, {'B', kAlphaBlend, kWhite}, {'A', kAlphaBlend, kWhite}},
    1,
    3,
    {12, 6, 6}},
   {"a blend-factor change", {{'A', kAlphaBlend, kWhite}, {'A', kAdditive, kWhite}}, 1, 2, {6, 6}},
   {"a colour change keeps the run", {{'A', kAlphaBlend, kWhite}, {'A', kAlphaBlend, ColorF(1, 0, 0, 1)}}, 1, 1, {12}},
   {"factors don't matter with blending off", {{'A', kOffA, kWhite}, {'A', kOffB, kWhite}}, 1, 1, {12}},
   {"blending switched off", {{'A', kAlphaBlend, kWhite}, {'A', kOffA, kWhite}}, 1, 2, {6, 6}},
   {"500 quads on one page", {{'A', kAlphaBlend, kWhite}}, 500, 1, {228 * 6, 228 * 6, 44 * 6}},
   {"alternating pages", {{'A', kAlphaBlend, kWhite}, {'B', kAlphaBlend, kWhite}}, 3, 6, {6, 6, 6, 6, 6, 6}},
};
} // namespace

TEST_F(K2DQuadBatch, RunsSplitAtPageAndBlendChangesAndDrawAtMost228Quads)
{
   for (const RunCase& testCase : kRunCases)
   {
      SCOPED_TRACE(testCase.name);
      auto batch = std::make_unique<k2dQuadBatch>();
      for (U32 i = 0; i < testCase.repeat; ++i)
         for (const QuadSpec& quad : testCase.quads)
            batch->addQuad(kCorners, 0, 0, 1, 1, page(quad.page), quad.blend, quad.colour);
      // Read before the clearing flush, which sets the run count back to 0.
      EXPECT_EQ(testCase.runs, batch->getRunCount());
      GLCallRecorder recorder;
      batch->flush(true);
      EXPECT_EQ(testCase.drawCounts, recorder.values("glDrawElements"));
      // One bind per run, not per draw: the 500 quads are one bind and three draws.
      EXPECT_EQ(testCase.runs, recorder.values("glBindTexture").size());
      EXPECT_TRUE(recorder.values("glBegin").empty());
   }
}

TEST_F(K2DQuadBatch, EachRunBindsItsPageAndSetsItsBlendState)
{
   auto batch = std::make_unique<k2dQuadBatch>();
   batch->addQuad(kCorners, 0, 0, 1, 1, page('B'), kAdditive, kWhite);
   batch->addQuad(kCorners, 0, 0, 1, 1, page('A'), kOffA, kWhite);
   GLCallRecorder recorder;
   batch->flush(true);
   EXPECT_EQ((std::vector<S64>{page('B').glName(), page('A').glName()}), recorder.values("glBindTexture"));
   // Only the additive run sets factors; the second run has blending off and leaves them alone.
   EXPECT_EQ((std::vector<S64>{S64(GL_ONE) << 16 | GL_ONE}), recorder.values("glBlendFunc"));
}

// The scene draws with the alpha test on; a run whose blend leaves a pixel
// as it was under a fragment of alpha 0 draws without it, and the test is
// back on after the flush. Colours are flat across each quad.
TEST_F(K2DQuadBatch, TheAlphaTestIsLiftedOnlyForRunsWhoseBlendHidesZeroAlpha)
{
   // With alpha 0 this source contributes nothing and the destination stays whole, so the alpha
   // test has no visible effect. kAlphaBlend behaves the same way: 0 of the source plus 1 of the
   // destination.
   const k2dQuadBatch::BlendState kGlowing = {true, GL_SRC_ALPHA, GL_ONE};
   // The result depends on the source colour and not on its alpha, so a fragment of alpha 0 would
   // still change the pixel. The same holds for kAdditive, which is why both keep the test.
   const k2dQuadBatch::BlendState kMultiplied = {true, GL_DST_COLOR, GL_ZERO};
   const struct
   {
      const char* name;
      bool alphaTestBefore;
      std::vector<k2dQuadBatch::BlendState> runs;
      // The switches of GL_ALPHA_TEST in order. Neighbouring runs that both lift the test share
      // one "off", and the last "on" comes either from a run that needs the test or from the end
      // of the flush.
      std::vector<std::string> alphaTestSwitches;
   } cases[] = {
      {"alpha blend", true, {kAlphaBlend}, {"off", "on"}},
      {"glowing", true, {kGlowing}, {"off", "on"}},
      {"additive keeps it", true, {kAdditive}, {}},
      {"blending off keeps it", true, {kOffA}, {}},
      {"multiplied keeps it", true, {kMultiplied}, {}},
      {"alpha blend, then blending off", true, {kAlphaBlend, kOffA}, {"off", "on"}},
      {"blending off, then alpha blend", true, {kOffA, kAlphaBlend, kGlowing}, {"off", "on"}},
      {"alpha blend around additive", true, {kAlphaBlend, kAdditive, kAlphaBlend}, {"off", "on", "off", "on"}},
      {"no alpha test before", false, {kAlphaBlend, kAdditive}, {}},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      auto batch = std::make_unique<k2dQuadBatch>();
      for (const k2dQuadBatch::BlendState& blend : c.runs)
         batch->addQuad(kCorners, 0, 0, 1, 1, page('A'), blend, kWhite);
      GLCallRecorder recorder;
      if (c.alphaTestBefore)
         gGLTable.glIsEnabledCall = &alphaTestOnRecorded;
      gGLTable.glEnableCall = &enableRecorded;
      gGLTable.glDisableCall = &disableRecorded;
      gGLTable.glShadeModelCall = &shadeModelRecorded;
      batch->flush(true);
      // Filters out the other capabilities, since texturing and blending pass through the same two
      // calls.
      std::vector<std::string> switches;
      for (const RecordedCall& call : recorder.calls)
         if ((call.name == "glEnable" || call.name == "glDisable") && call.value == GL_ALPHA_TEST)
            switches.push_back(call.name == "glEnable" ? "on" : "off");
      EXPECT_EQ(c.alphaTestSwitches, switches);
      // Flat shading is set once per flush and smooth shading is put back, however many runs there
      // are.
      EXPECT_EQ((std::vector<S64>{GL_FLAT, GL_SMOOTH}), recorder.values("glShadeModel"));
   }
}

TEST_F(K2DQuadBatch, TheQuadAfterAFullVertexArrayFlushesTheFirst1023)
{
   auto batch = std::make_unique<k2dQuadBatch>();
   GLCallRecorder recorder;
   for (U32 i = 0; i < k2dQuadBatch::QuadCapacity; ++i)
      batch->addQuad(kCorners, 0, 0, 1, 1, page('A'), kAlphaBlend, kWhite);
   // Filling the batch to its capacity draws nothing yet; the quad that finds no room triggers the
   // flush.
   EXPECT_TRUE(recorder.calls.empty());
   batch->addQuad(kCorners, 0, 0, 1, 1, page('B'), kAlphaBlend, kWhite);
   // 4 * 228 + 111 = 1023 quads of page A. The new quad isn't among them: it opens the emptied
   // batch as its only run.
   EXPECT_EQ((std::vector<S64>{228 * 6, 228 * 6, 228 * 6, 228 * 6, 111 * 6}), recorder.values("glDrawElements"));
   EXPECT_EQ(1u, batch->getQuadCount());
   EXPECT_EQ(1u, batch->getRunCount());
}

TEST_F(K2DQuadBatch, FlushAllDrawsEveryRegisteredBatchAndTheSceneFlushReachesTheSpriteBatch)
{
   k2dQuadBatch& sprites = k2dStaticSprite::quadBatch();
   auto other = std::make_unique<k2dQuadBatch>();
   k2dQuadBatch::registerBatch(other.get());
   // Registered a second time on purpose; a duplicate entry mustn't outlive the batch.
   k2dQuadBatch::registerBatch(other.get());
   sprites.addQuad(kCorners, 0, 0, 1, 1, page('A'), kAlphaBlend, kWhite);
   other->addQuad(kCorners, 0, 0, 1, 1, page('B'), kAlphaBlend, kWhite);
   other->addQuad(kCorners, 0, 0, 1, 1, page('B'), kAlphaBlend, kWhite);
   GLCallRecorder recorder;
   k2dSceneGraph::flushLayers();
   // The sprite batch comes first with one quad, then the other batch with two.
   EXPECT_EQ((std::vector<S64>{6, 12}), recorder.values("glDrawElements"));
   EXPECT_EQ(0u, sprites.getQuadCount());
   EXPECT_EQ(0u, other->getQuadCount());
   // The pointer held by the registry would dangle from here on, so the flush below must no longer
   // reach this batch.
   other.reset();
   recorder.calls.clear();
   k2dQuadBatch::flushAll(true);
   EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(K2DQuadBatch, StaticAndAnimatedSpritesAddTheirFrameWithTheirBlendState)
{
   k2dStaticSprite* sprite = join<k2dStaticSprite>(Point2F(100, 50), Point2F(64, 32));
   ASSERT_TRUE(sprite->setImageMap("IM", 2));
   sprite->setBlendColor(ColorF(1, 0, 0, 0.5f));
   ASSERT_NE(nullptr, makeAnimation("Walk", "animationFrames = \"3 1\";"));
   k2dAnimatedSprite* animated = join<k2dAnimatedSprite>(Point2F(0, 0), Point2F(8, 8));
   ASSERT_TRUE(animated->playAnimation("Walk", false, -1, false));
   animated->setBlendingEnabled(false);
   animated->setBlendColor(ColorF(0, 1, 0, 0.25f));

   // Static and animated sprites share this batch, so their quads follow one another in the order
   // of the render calls.
   k2dQuadBatch& batch = k2dStaticSprite::quadBatch();
   const RectF view(-1000, -1000, 2000, 2000);
   sprite->renderObject(view, view);
   animated->renderObject(view, view);
   ASSERT_EQ(2u, batch.getQuadCount());
   // Both frames could share a page, but one sprite blends and the other doesn't, so the run
   // splits.
   EXPECT_EQ(2u, batch.getRunCount());

   const k2dFrameTexCoords frame2 = map->getFrameTexCoords(2);
   const k2dQuadBatch::Vertex* v = batch.getVertices();
   EXPECT_EQ(sprite->getWorldBox()[0].x, v[0].x);
   EXPECT_EQ(sprite->getWorldBox()[0].y, v[0].y);
   // The centre 100 less half the width of 64.
   EXPECT_EQ(68.0f, v[0].x);
   EXPECT_EQ(frame2.left, v[0].u);
   EXPECT_EQ(frame2.top, v[0].v);
   // Vertex 3 is the right bottom corner in strip order, so vertices 0 and 3 cover all four
   // texture edges.
   EXPECT_EQ(frame2.right, v[3].u);
   EXPECT_EQ(frame2.bottom, v[3].v);
   EXPECT_EQ(0.5f, batch.getColours()[0].alpha);
   // Blending off draws white, whatever the blend colour.
   EXPECT_EQ(map->getFrameTexCoords(3).left, v[4].u);
   // Vertex 4 is the first of the animated sprite's quad; its own blend colour was green with
   // alpha 0.25.
   EXPECT_EQ(1.0f, batch.getColours()[4].alpha);
   EXPECT_EQ(1.0f, batch.getColours()[4].red);

   // A source rectangle replaces the frame's coordinates: texels of its page.
   const RectI rect(32, 8, 16, 16);
   sprite->setSourceRect(&rect);
   sprite->renderObject(view, view);
   const F32 texelX = 1.0f / F32(map->getTexturePage(0).width);
   const F32 texelY = 1.0f / F32(map->getTexturePage(0).height);
   // Vertices 8 to 11 belong to the third quad, added by the second render of the static sprite.
   EXPECT_EQ(32 * texelX, v[8].u);
   EXPECT_EQ(8 * texelY, v[8].v);
   // Written as a sum of two products because the comparison is exact, and 48 * texelX might round
   // differently.
   EXPECT_EQ(32 * texelX + 16 * texelX, v[11].u);
   EXPECT_EQ(8 * texelY + 16 * texelY, v[11].v);

   GLCallRecorder recorder;
   k2dSceneGraph::flushLayers();
   // Blended, unblended, blended: the third quad can't join the first across the run between them,
   // so there are three draws of one quad.
   EXPECT_EQ((std::vector<S64>{6, 6, 6}), recorder.values("glDrawElements"));
}

TEST_F(K2DQuadBatch, ASpriteWithADebugOverlayDrawsItsQuadBeforeTheOverlay)
{
   k2dStaticSprite* sprite = join<k2dStaticSprite>();
   ASSERT_TRUE(sprite->setImageMap("IM", 0));
   EXPECT_TRUE(sprite->drawsThroughQuadBatch());
   // Bit 0 leaves the sprite in the batch, while bit 1 below takes it out.
   sprite->setDebugOn(1u << 0);
   EXPECT_TRUE(sprite->drawsThroughQuadBatch());
   sprite->setDebugOn(1u << 1);
   EXPECT_FALSE(sprite->drawsThroughQuadBatch());

   GLCallRecorder recorder;
   const RectF view(-100, -100, 200, 200);
   sprite->renderObject(view, view);
   // The quad has been drawn during renderObject instead of waiting for the scene's flush;
   // otherwise it would land on top of the overlay.
   EXPECT_EQ(0u, k2dStaticSprite::quadBatch().getQuadCount());
   EXPECT_EQ(std::vector<S64>{6}, recorder.values("glDrawElements"));
}
