// The sprites' blocks through the scene objects' stream chain: each after the
// object's "2DSO" block, byte for byte where the layout is fixed, read back
// into fresh objects, written once per save pass, and refused with their
// messages when the tag, the version or the length is wrong.
#include "K2D/core/k2dLoadedObjects.h"
#include "K2D/sprites/k2dAnimatedSprite.h"
#include "K2D/sprites/k2dChunkedSprite.h"
#include "K2D/sprites/k2dScroller.h"
#include "K2D/sprites/k2dStaticSprite.h"
#include "K2D/support/k2dSpriteFixture.h"
#include "core/memStream.h"
#include "math/mathScalar.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// What an object's saveStream writes in a new pass, with serial 1.
std::vector<U8> saved(k2dSceneObject& object, U32 savePass)
{
   // The zeroed buffer gives the object 4096 bytes of room, and cutting it to stream.tell()
   // afterwards leaves only what was written. A skipped save therefore comes back as an empty
   // vector, while saveStream is still expected to return true.
   std::vector<U8> buffer(4096, 0);
   MemStream stream(U32(buffer.size()), buffer.data());
   EXPECT_TRUE(object.saveStream(stream, savePass, 1));
   buffer.resize(stream.tell());
   return buffer;
}

// The scene object's own block of the object, written alone.
std::vector<U8> objectBlock(k2dSceneObject& object, U32 savePass)
{
   std::vector<U8> buffer(4096, 0);
   MemStream stream(U32(buffer.size()), buffer.data());
   // The qualified call bypasses virtual dispatch, so even a sprite writes only its base block
   // here. That gives the tests a head to compare with, or to put hand-made sprite bytes after.
   EXPECT_TRUE(object.k2dSceneObject::saveStream(stream, savePass, 1));
   buffer.resize(stream.tell());
   return buffer;
}

// Taking the bytes by value gives the stream a private, writable copy to point at, so one saved
// vector can be loaded several times. The stream is opened for reading only, and the closing 1 is
// the same number the save helpers pass.
bool load(k2dSceneObject& object, k2dSceneGraph* scene, std::vector<U8> bytes)
{
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   k2dLoadedObjects loaded;
   return object.loadStream(stream, scene, loaded, 1);
}

// The head is copied and the copy extended, so a caller can join the same head with one block
// after another, as the loops over bad blocks do.
std::vector<U8> joined(std::vector<U8> head, const std::vector<U8>& tail)
{
   head.insert(head.end(), tail.begin(), tail.end());
   return head;
}
} // namespace

class K2DSpriteStream : public K2DSpriteTest
{
protected:
   // An object writes nothing in a pass it has already written in, so each save that should
   // produce bytes needs a number of its own. The first call returns 101, and the count starts
   // again for each test because each gets a new fixture.
   U32 nextPass() { return ++mPass; }
   U32 mPass = 100;
};

TEST_F(K2DSpriteStream, AStaticSpriteWritesItsMapFrameAndOptionAfterItsObjectBlock)
{
   k2dStaticSprite* sprite = join<k2dStaticSprite>();
   ASSERT_TRUE(sprite->setImageMap("IM", 2));
   const std::vector<U8> whole = saved(*sprite, nextPass());
   const std::vector<U8> head = objectBlock(*sprite, nextPass());
   // In order: the tag "2DSS", version 4 as a little-endian U32, 1 for a map being present, the
   // name length 2 with "IM", frame 2 as four bytes, and 0 for no source rectangle.
   const std::vector<U8> block = {0x32, 0x44, 0x53, 0x53, 0x04, 0x00, 0x00, 0x00, 0x01,
                                  0x02, 0x49, 0x4D, 0x02, 0x00, 0x00, 0x00, 0x00};
   EXPECT_EQ(joined(head, block), whole);

   // A second save in the same pass writes nothing, the sprite's block included.
   const U32 pass = nextPass();
   EXPECT_FALSE(saved(*sprite, pass).empty());
   // The empty result also shows that the sprite does not append its own block when the object's
   // block was skipped. A block without its head could not be read back.
   EXPECT_TRUE(saved(*sprite, pass).empty());
}

TEST_F(K2DSpriteStream, AStaticSpriteComesBackWithItsMapFrameAndRectangle)
{
   k2dStaticSprite* sprite = join<k2dStaticSprite>(Point2F(5, 6), Point2F(20, 10));
   ASSERT_TRUE(sprite->setImageMap("IM", 3));
   const RectI rect(4, 8, 12, 16);
   sprite->setSourceRect(&rect);
   const std::vector<U8> bytes = saved(*sprite, nextPass());
   // The rectangle is stored as text, position before extent, and closes the block, so it can be
   // checked at the end of the bytes without decoding the rest. The size check before it keeps the
   // iterator arithmetic inside the vector.
   const std::string rectText = "4 8 12 16";
   ASSERT_GE(bytes.size(), rectText.size());
   EXPECT_EQ(rectText, std::string(bytes.end() - S32(rectText.size()), bytes.end()));

   k2dStaticSprite* copy = join<k2dStaticSprite>();
   ASSERT_TRUE(load(*copy, scene, bytes));
   EXPECT_STREQ("IM", copy->getImageMap()->getName());
   EXPECT_EQ(3, copy->getFrame());
   EXPECT_TRUE(copy->getUseSourceRect());
   EXPECT_EQ(rect.point, copy->getSourceRect().point);
   EXPECT_EQ(rect.extent, copy->getSourceRect().extent);
   // The position comes from the object's block and the map from the sprite's, so this load proves
   // that both were read in sequence.
   EXPECT_EQ(Point2F(5, 6), copy->getPhysics().getPosition());
}

TEST_F(K2DSpriteStream, AVersion3BlockLoadsWithoutTheRectangleOption)
{
   k2dStaticSprite* source = join<k2dStaticSprite>();
   const std::vector<U8> head = objectBlock(*source, nextPass());
   // A version 3 block ends with the four bytes of the frame; the option byte that closes a
   // version 4 block is absent.
   const std::vector<U8> version3 = {'2', 'D', 'S', 'S', 3, 0, 0, 0, 1, 2, 'I', 'M', 1, 0, 0, 0};
   k2dStaticSprite* sprite = join<k2dStaticSprite>();
   const RectI rect(1, 1, 2, 2);
   // The rectangle is set before loading so that the last check means something: a block that says
   // nothing about the option must leave it on instead of resetting it.
   sprite->setSourceRect(&rect);
   ASSERT_TRUE(load(*sprite, scene, joined(head, version3)));
   EXPECT_STREQ("IM", sprite->getImageMap()->getName());
   EXPECT_EQ(1, sprite->getFrame());
   EXPECT_TRUE(sprite->getUseSourceRect());
}

TEST_F(K2DSpriteStream, BadSpriteBlocksFailWithTheirMessagesAndLeaveTheSpriteAsItWas)
{
   k2dStaticSprite* source = join<k2dStaticSprite>();
   const std::vector<U8> head = objectBlock(*source, nextPass());
   struct BadBlock
   {
      const char* name;
      std::vector<U8> bytes;
      const char* message;
   };
   // Each block follows a valid object block, so the failure comes from the sprite's own reading.
   // The third promises a name of 40 characters and holds two; the fourth has two of the frame's
   // four bytes.
   const BadBlock blocks[] = {
      {"wrong tag", {'2', 'D', 'S', 'X', 4, 0, 0, 0, 0, 0}, "k2dStaticSprite::loadStream() - Invalid Stream Header ID!"},
      {"unknown version",
       {'2', 'D', 'S', 'S', 5, 0, 0, 0, 0, 0},
       "k2dStaticSprite::loadStream() - Could not find handler for Version 5!"},
      {"name longer than the block", {'2', 'D', 'S', 'S', 4, 0, 0, 0, 1, 40, 'I', 'M'},
       "k2dStaticSprite::loadStream() - Invalid stream contents!"},
      {"frame cut short", {'2', 'D', 'S', 'S', 4, 0, 0, 0, 1, 2, 'I', 'M', 1, 0},
       "k2dStaticSprite::loadStream() - Invalid stream contents!"},
   };
   for (const BadBlock& bad : blocks)
   {
      SCOPED_TRACE(bad.name);
      k2dStaticSprite* sprite = join<k2dStaticSprite>();
      // Frame 2 is a known state that none of the blocks carries, so a loader that assigned fields
      // before finding the error would show up in the checks below.
      ASSERT_TRUE(sprite->setImageMap("IM", 2));
      // Capturing starts after the setup, and comparing with a whole vector demands exactly one
      // message from the load, not merely that the expected one is among them.
      OutputCapture capture;
      EXPECT_FALSE(load(*sprite, scene, joined(head, bad.bytes)));
      EXPECT_EQ(std::vector<std::string>{bad.message}, capture.texts());
      EXPECT_EQ(2, sprite->getFrame());
      EXPECT_FALSE(sprite->getUseSourceRect());
   }
}

TEST_F(K2DSpriteStream, AnAnimatedSpriteReloadsPlayingItsAnimation)
{
   ASSERT_NE(nullptr, makeAnimation("Walk", "animationFrames = \"1 2\";"));
   k2dAnimatedSprite* sprite = join<k2dAnimatedSprite>();
   ASSERT_TRUE(sprite->playAnimation("Walk", false, -1, false));
   const std::vector<U8> bytes = saved(*sprite, nextPass());
   // Two blocks are nested here: "2DAS" version 4 with one byte, then the controller's "2DAC"
   // version 1. The controller's first byte is 0 because the animation is unfinished, so further
   // data and the length-prefixed name "Walk" follow.
   const std::vector<U8> tail = {'2', 'D', 'A', 'S', 4, 0, 0, 0, 0, '2', 'D', 'A', 'C', 1, 0, 0, 0, 0, 0,
                                 4, 'W', 'a', 'l', 'k'};
   EXPECT_EQ(joined(objectBlock(*sprite, nextPass()), tail), bytes);

   k2dAnimatedSprite* copy = join<k2dAnimatedSprite>();
   ASSERT_TRUE(load(*copy, scene, bytes));
   EXPECT_STREQ("Walk", copy->getController().getAnimationName());
   EXPECT_FALSE(copy->getController().isFinished());
   EXPECT_FALSE(copy->getEndReported());

   // A sprite that never played saves a finished controller and reloads so.
   k2dAnimatedSprite* idle = join<k2dAnimatedSprite>();
   const std::vector<U8> idleBytes = saved(*idle, nextPass());
   // With the controller's finished byte at 1 the block stops there, without a name. The byte
   // after the "2DAS" version is 1 as well, where the playing sprite had 0.
   const std::vector<U8> idleTail = {'2', 'D', 'A', 'S', 4, 0, 0, 0, 1, '2', 'D', 'A', 'C', 1, 0, 0, 0, 1};
   EXPECT_EQ(joined(objectBlock(*idle, nextPass()), idleTail), idleBytes);
   k2dAnimatedSprite* idleCopy = join<k2dAnimatedSprite>();
   ASSERT_TRUE(load(*idleCopy, scene, idleBytes));
   EXPECT_TRUE(idleCopy->getController().isFinished());
   EXPECT_TRUE(idleCopy->getEndReported());
}

TEST_F(K2DSpriteStream, AChunkedSpriteKeepsItsImageAndRepeatsAndAFileCannotExceedTheRepeatBound)
{
   Con::evaluateText("datablock k2dChunkedImageDatablock(Wide) { imageName = \"img/wide\"; };");
   k2dChunkedSprite* sprite = join<k2dChunkedSprite>();
   ASSERT_TRUE(sprite->setChunkedImage("Wide"));
   sprite->setRepeat(4, 2);
   const std::vector<U8> bytes = saved(*sprite, nextPass());
   // After the tag and version come 1 for an image being present, the name with its length, then
   // the two repeats as little-endian U32s, 4 and 2.
   const std::vector<U8> tail = {'2', 'D', 'C', 'S', 1, 0, 0, 0, 1, 4, 'W', 'i', 'd', 'e', 4, 0, 0, 0, 2, 0, 0, 0};
   const std::vector<U8> head = objectBlock(*sprite, nextPass());
   EXPECT_EQ(joined(head, tail), bytes);

   k2dChunkedSprite* copy = join<k2dChunkedSprite>();
   ASSERT_TRUE(load(*copy, scene, bytes));
   EXPECT_EQ(sprite->getChunkedImage(), copy->getChunkedImage());
   EXPECT_EQ(4, copy->getRepeatX());
   EXPECT_EQ(2, copy->getRepeatY());

   // Counts from a crafted file go through setRepeat's bounds.
   const std::vector<U8> crafted = {'2', 'D', 'C', 'S', 1, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0};
   OutputCapture capture;
   ASSERT_TRUE(load(*copy, scene, joined(head, crafted)));
   EXPECT_EQ(k2dChunkedSprite::MaxRepeat, copy->getRepeatX());
   EXPECT_EQ(1, copy->getRepeatY());
   // The order is part of the check: the lower bound is reported before the upper one, although
   // the X count that is too large stands first in the bytes.
   EXPECT_EQ((std::vector<std::string>{"k2dChunkedSprite::setRepeat() - Repeats cannot be less than one!",
                                       "k2dChunkedSprite::setRepeat() - Repeats cannot be more than 1024!"}),
             capture.texts());
}

class K2DScrollerTest : public K2DSpriteStream
{
protected:
   void SetUp() override
   {
      // The base fixture must be set up first, since the datablock is declared and looked up in
      // the simulation it prepares.
      K2DSpriteStream::SetUp();
      Con::evaluateText("datablock k2dImageMapDatablock(Sky) { imageName = \"img/cells\"; imageMode = FULL; };");
      // The script's result is not checked where it runs, so the lookup proves that the datablock
      // exists. A fatal failure in SetUp keeps the test body from running.
      ASSERT_NE(nullptr, Sim::lookupObject("Sky"));
   }
   k2dScroller* scroller(const Point2F& size = Point2F(100, 100))
   {
      k2dScroller* object = join<k2dScroller>(Point2F(0, 0), size);
      // EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand in
      // a function that returns a pointer.
      EXPECT_TRUE(object->setImageMap("Sky"));
      return object;
   }
};

TEST_F(K2DScrollerTest, AScrollerWritesItsRepeatsSpeedsAndMapAfterItsObjectBlock)
{
   k2dScroller* source = scroller();
   source->setRepeat(2, 1);
   source->setScroll(30, -5);
   source->setScrollPosition(25, 50);
   // Four little-endian floats follow the version: 2, 1, 30 and -5, for the repeats and then the
   // speeds. Then come 1 and "Sky" for the map and 0 for no rectangle. The scroll position set
   // above appears nowhere.
   const std::vector<U8> block = {'2', 'D', 'S', 'C', 5, 0, 0, 0,    0,   0,   0,   0x40, 0, 0,   0x80,
                                  0x3F, 0, 0, 0xF0, 0x41, 0, 0, 0xA0, 0xC0, 1, 3, 'S', 'k', 'y',  0};
   // C++ does not fix which of the two saves runs first; it makes no difference because each takes
   // its own pass number.
   EXPECT_EQ(joined(objectBlock(*source, nextPass()), block), saved(*source, nextPass()));

   // With a rectangle, read back into a fresh scroller; the offsets stay
   // behind.
   const RectI rect(4, 8, 16, 12);
   source->setSourceRect(&rect);
   k2dScroller* copy = join<k2dScroller>(Point2F(0, 0), Point2F(100, 100));
   ASSERT_TRUE(load(*copy, scene, saved(*source, nextPass())));
   EXPECT_STREQ("Sky", copy->getImageMap()->getName());
   EXPECT_EQ(2.0f, copy->getRepeatX());
   EXPECT_EQ(-5.0f, copy->getScrollY());
   EXPECT_TRUE(copy->getUseSourceRect());
   EXPECT_EQ(rect, copy->getSourceRect());
   EXPECT_EQ(0.0f, copy->getScrollPositionX());
}

TEST_F(K2DScrollerTest, AVersion4BlockLoadsAndBadBlocksChangeNothing)
{
   const std::vector<U8> head = objectBlock(*join<k2dScroller>(), nextPass());
   // The floats are 3, 1, 0 and 0, followed by the map. Version 4 ends with the map's name and has
   // no rectangle byte.
   const std::vector<U8> version4 = {'2', 'D', 'S', 'C', 4, 0, 0, 0, 0, 0, 0x40, 0x40, 0, 0, 0x80, 0x3F,
                                     0,   0,   0,   0,   0, 0, 0, 0, 1, 3, 'S',  'k',  'y'};
   k2dScroller* loaded = join<k2dScroller>();
   ASSERT_TRUE(load(*loaded, scene, joined(head, version4)));
   EXPECT_EQ(3.0f, loaded->getRepeatX());
   EXPECT_STREQ("Sky", loaded->getImageMap()->getName());
   EXPECT_FALSE(loaded->getUseSourceRect());

   struct BadBlock
   {
      const char* name;
      std::vector<U8> bytes;
      const char* message;
   };
   // The last two blocks hold a complete X repeat of 3 before they break off: one inside the
   // second float, the other in a rectangle text that claims 30 characters and has one. The target
   // staying at 1 shows that nothing is applied until the whole block has been read.
   const BadBlock blocks[] = {
      {"unknown version", {'2', 'D', 'S', 'C', 6, 0, 0, 0}, "k2dScroller::loadStream() - Could not find handler for Version 6!"},
      {"floats cut short", {'2', 'D', 'S', 'C', 5, 0, 0, 0, 0, 0, 0x40, 0x40, 0, 0},
       "k2dScroller::loadStream() - Invalid stream contents!"},
      {"rectangle longer than the block",
       {'2', 'D', 'S', 'C', 5, 0, 0, 0, 0, 0, 0x40, 0x40, 0, 0, 0x40, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 30, '1'},
       "k2dScroller::loadStream() - Invalid stream contents!"},
   };
   for (const BadBlock& bad : blocks)
   {
      SCOPED_TRACE(bad.name);
      k2dScroller* target = scroller();
      OutputCapture capture;
      EXPECT_FALSE(load(*target, scene, joined(head, bad.bytes)));
      EXPECT_EQ(std::vector<std::string>{bad.message}, capture.texts());
      EXPECT_EQ(1.0f, target->getRepeatX());
   }
}

TEST_F(K2DScrollerTest, CloneWithBehaviorsKeepsTheOffsetsAndCopiesThroughTheBlockHoldNone)
{
   k2dScroller* source = scroller(Point2F(100, 50));
   source->setRepeat(2, 3);
   source->setScrollPosition(10, 5);
   const F32 offsetX = source->getScrollPositionX();
   const F32 offsetY = source->getScrollPositionY();
   // The setter takes world units but the getter returns repeats: 10 * 2 / 100 is 0.2 across, and
   // 5 * 3 / 50 is 0.3 down.
   EXPECT_NEAR(0.2f, offsetX, 1e-6f);
   EXPECT_NEAR(0.3f, offsetY, 1e-6f);
   auto* clone = dynamic_cast<k2dScroller*>(source->cloneWithBehaviors(false));
   ASSERT_NE(nullptr, clone);
   EXPECT_EQ(offsetX, clone->getScrollPositionX());
   EXPECT_EQ(offsetY, clone->getScrollPositionY());
   EXPECT_EQ(3.0f, clone->getRepeatY());
   // This copy goes through the stream block, which carries the repeats but not the offsets, so it
   // has 3 repeats and starts at offset 0.
   auto* streamed = dynamic_cast<k2dScroller*>(source->clone(false));
   ASSERT_NE(nullptr, streamed);
   EXPECT_EQ(0.0f, streamed->getScrollPositionX());
   EXPECT_EQ(3.0f, streamed->getRepeatY());
}

TEST_F(K2DScrollerTest, AnAxisIsClampedOnlyWhenRepeatedOnceStillAndAtOffsetZero)
{
   struct Case
   {
      F32 repeat;
      F32 speed;
      F32 position;
      bool clamped;
   };
   // The values apply to Y. A repeat of 1.00005 still counts as one, so the comparison has a
   // tolerance. Position 25 on a height of 100 is offset 0.25 and prevents clamping, while 100 is
   // one whole repeat, which wraps to 0 and clamps again.
   const Case cases[] = {
      {1, 0, 0, true},     {1.00005f, 0, 0, true}, {2, 0, 0, false},
      {1, 5, 0, false},    {1, -5, 0, false},      {1, 0, 25, false},
      {1, 0, 100, true},   {0.5f, 0, 0, false},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.repeat << " " << c.speed << " " << c.position);
      k2dScroller* object = scroller();
      object->setRepeat(1, c.repeat);
      object->setScroll(0, c.speed);
      object->setScrollPositionY(c.position);
      // X keeps one repeat, no speed and offset 0 in every case, so it must stay clamped whatever
      // Y does: the axes are judged separately.
      EXPECT_TRUE(object->clampsX());
      EXPECT_EQ(c.clamped, object->clampsY());
   }
}

TEST_F(K2DScrollerTest, InterpolationAcrossAWrapMovesOnSmoothly)
{
   k2dScroller* object = scroller();
   // 0.3 of a repeat a tick, from 0.8: the second tick crosses the wrap.
   object->setScroll(0.3f / (k2dSceneGraph::TickSeconds * 0.01f), 0);
   // On a width of 100 with one repeat, 80 units are an offset of 0.8, the value that visible
   // starts from.
   object->setScrollPositionX(80);
   F32 visible = 0.8f;
   for (int tick = 0; tick < 6; ++tick)
   {
      scene->processTick();
      // Delta is the part of the tick still to go: 1 draws the state before the tick and 0 the
      // state after it. The first frame of each tick should therefore match the last frame of the
      // tick before.
      for (F32 delta : {1.0f, 0.75f, 0.5f, 0.25f, 0.0f})
      {
         object->interpolateTick(delta);
         const F32 now = fmodFloat(object->getDrawnOffsetX(), 1.0f);
         // A floating-point remainder keeps the sign of its dividend, so a negative offset is
         // moved up into the range from 0 to 1 before comparing.
         const F32 wrappedNow = now < 0 ? now + 1.0f : now;
         // Adding 1 before the remainder measures the forward distance across a wrap: from 0.95 to
         // 0.025 gives 0.075, not -0.925. A step back by 0.1 would come out as 0.9 and fail the
         // limit below.
         const F32 step = fmodFloat(wrappedNow - visible + 1.0f, 1.0f);
         // A tick of 0.3 drawn in quarters moves 0.075 a frame; the small addition allows for
         // float rounding.
         EXPECT_LE(step, 0.3f / 4 + 1e-4f) << "tick " << tick << " delta " << delta;
         visible = wrappedNow;
      }
   }
   EXPECT_GE(object->getScrollPositionX(), 0.0f);
   EXPECT_LT(object->getScrollPositionX(), 2.0f);
}
