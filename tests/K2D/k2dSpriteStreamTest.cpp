// The sprites' blocks through the scene objects' stream chain: each after the
// object's "2DSO" block, byte for byte where the layout is fixed, read back
// into fresh objects, written once per save pass, and refused with their
// messages when the tag, the version or the length is wrong.
#include "K2D/core/k2dLoadedObjects.h"
#include "K2D/sprites/k2dAnimatedSprite.h"
#include "K2D/sprites/k2dChunkedSprite.h"
#include "K2D/sprites/k2dStaticSprite.h"
#include "core/memStream.h"
#include "k2dSpriteFixture.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// What an object's saveStream writes in a new pass, with serial 1.
std::vector<U8> saved(k2dSceneObject& object, U32 savePass)
{
   // The buffer starts zeroed at 4096 bytes, and tell() then gives the length written, so the
   // resize leaves just the stream's bytes. An object already saved in this pass still returns
   // true but writes nothing, which comes back as an empty vector.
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
   // The qualified name bypasses virtual dispatch, so the derived class adds no block of its own.
   // The pass must be one the object has not been saved in yet, or the result is empty and cannot
   // serve as a head for comparison.
   EXPECT_TRUE(object.k2dSceneObject::saveStream(stream, savePass, 1));
   buffer.resize(stream.tell());
   return buffer;
}

// Reads the bytes back with the same serial, 1, that saved() writes. The vector is taken by value
// because MemStream wants a mutable pointer, so the caller's bytes stay usable for another load.
bool load(k2dSceneObject& object, k2dSceneGraph* scene, std::vector<U8> bytes)
{
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   k2dLoadedObjects loaded;
   return object.loadStream(stream, scene, loaded, 1);
}

// Puts a hand-written sprite block behind a real object block, the order in which loadStream reads
// them.
std::vector<U8> joined(std::vector<U8> head, const std::vector<U8>& tail)
{
   head.insert(head.end(), tail.begin(), tail.end());
   return head;
}
} // namespace

class K2DSpriteStream : public K2DSpriteTest
{
protected:
   // Each call gives a pass number not used before in the test, starting at 101. Saving one object
   // twice, whole and as its object block alone, needs two different passes, since a repeated pass
   // writes nothing.
   U32 nextPass() { return ++mPass; }
   U32 mPass = 100;
};

TEST_F(K2DSpriteStream, AStaticSpriteWritesItsMapFrameAndOptionAfterItsObjectBlock)
{
   k2dStaticSprite* sprite = join<k2dStaticSprite>();
   ASSERT_TRUE(sprite->setImageMap("IM", 2));
   const std::vector<U8> whole = saved(*sprite, nextPass());
   const std::vector<U8> head = objectBlock(*sprite, nextPass());
   // The tag "2DSS", version 4 as a little-endian U32, 1 for a map being set, the name's length 2
   // and "IM", frame 2 as a U32, then 0 for no source rectangle: 17 bytes.
   const std::vector<U8> block = {0x32, 0x44, 0x53, 0x53, 0x04, 0x00, 0x00, 0x00, 0x01,
                                  0x02, 0x49, 0x4D, 0x02, 0x00, 0x00, 0x00, 0x00};
   EXPECT_EQ(joined(head, block), whole);

   // A second save in the same pass writes nothing, the sprite's block included.
   const U32 pass = nextPass();
   // The pass is held in a variable so that both saves share it. saved() also expects saveStream
   // to return true, so the empty second save counts as a success and not as an error.
   EXPECT_FALSE(saved(*sprite, pass).empty());
   EXPECT_TRUE(saved(*sprite, pass).empty());
}

TEST_F(K2DSpriteStream, AStaticSpriteComesBackWithItsMapFrameAndRectangle)
{
   k2dStaticSprite* sprite = join<k2dStaticSprite>(Point2F(5, 6), Point2F(20, 10));
   ASSERT_TRUE(sprite->setImageMap("IM", 3));
   const RectI rect(4, 8, 12, 16);
   sprite->setSourceRect(&rect);
   const std::vector<U8> bytes = saved(*sprite, nextPass());
   // The rectangle is stored as text, position before extent, and ends the block. Comparing the
   // last nine bytes is enough to pin that form without spelling out the rest of the stream.
   const std::string rectText = "4 8 12 16";
   ASSERT_GE(bytes.size(), rectText.size());
   EXPECT_EQ(rectText, std::string(bytes.end() - S32(rectText.size()), bytes.end()));

   // The copy is made without the position, map or rectangle of the source, so what is checked
   // below has to come from the stream. The position comes from the object block, the rest from
   // the sprite's block.
   k2dStaticSprite* copy = join<k2dStaticSprite>();
   ASSERT_TRUE(load(*copy, scene, bytes));
   EXPECT_STREQ("IM", copy->getImageMap()->getName());
   EXPECT_EQ(3, copy->getFrame());
   EXPECT_TRUE(copy->getUseSourceRect());
   EXPECT_EQ(rect.point, copy->getSourceRect().point);
   EXPECT_EQ(rect.extent, copy->getSourceRect().extent);
   EXPECT_EQ(Point2F(5, 6), copy->getPhysics().getPosition());
}

TEST_F(K2DSpriteStream, AVersion3BlockLoadsWithoutTheRectangleOption)
{
   k2dStaticSprite* source = join<k2dStaticSprite>();
   // The source only supplies a valid object block. The version 3 block behind it stops after the
   // frame, with no option byte, so a loader that looked for one would run out of bytes.
   const std::vector<U8> head = objectBlock(*source, nextPass());
   const std::vector<U8> version3 = {'2', 'D', 'S', 'S', 3, 0, 0, 0, 1, 2, 'I', 'M', 1, 0, 0, 0};
   k2dStaticSprite* sprite = join<k2dStaticSprite>();
   const RectI rect(1, 1, 2, 2);
   // Set before the load so that the last check has something to lose: a version 3 block says
   // nothing about the rectangle, and the option must still be on afterwards.
   sprite->setSourceRect(&rect);
   ASSERT_TRUE(load(*sprite, scene, joined(head, version3)));
   EXPECT_STREQ("IM", sprite->getImageMap()->getName());
   EXPECT_EQ(1, sprite->getFrame());
   EXPECT_TRUE(sprite->getUseSourceRect());
}

TEST_F(K2DSpriteStream, BadSpriteBlocksFailWithTheirMessagesAndLeaveTheSpriteAsItWas)
{
   k2dStaticSprite* source = join<k2dStaticSprite>();
   // A valid head gets the load past the object block, so each failure comes from the sprite's own
   // block.
   const std::vector<U8> head = objectBlock(*source, nextPass());
   struct BadBlock
   {
      const char* name;
      std::vector<U8> bytes;
      const char* message;
   };
   // The last two blocks have the right tag and version but run out of bytes: one announces a 40
   // character name with 2 characters left, the other holds 2 of the frame's 4 bytes.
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
      // Frame 2 differs from the 1 that begins the cut frame, so a partly read frame that was
      // applied would show in the check below.
      ASSERT_TRUE(sprite->setImageMap("IM", 2));
      // The capture starts after the sprite is set up and is compared whole, so a bad block must
      // give its one message and no other.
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
   // The sprite's block "2DAS", version 4, holds the end-reported flag, here 0. The controller's
   // own block "2DAC", version 1, follows it; its first byte after the version is the finished
   // flag, also 0, and the length-prefixed animation name comes last.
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
   // Both flags are 1 here, and the controller's block stops right after its finished flag: a
   // finished controller writes no animation name. The flags come back as isFinished() and
   // getEndReported().
   const std::vector<U8> idleTail = {'2', 'D', 'A', 'S', 4, 0, 0, 0, 1, '2', 'D', 'A', 'C', 1, 0, 0, 0, 1};
   EXPECT_EQ(joined(objectBlock(*idle, nextPass()), idleTail), idleBytes);
   k2dAnimatedSprite* idleCopy = join<k2dAnimatedSprite>();
   ASSERT_TRUE(load(*idleCopy, scene, idleBytes));
   EXPECT_TRUE(idleCopy->getController().isFinished());
   EXPECT_TRUE(idleCopy->getEndReported());
}

TEST_F(K2DSpriteStream, AChunkedSpriteKeepsItsImageAndRepeatsAndAFileCannotExceedTheRepeatBound)
{
   // The datablock has to be registered before the sprite uses it, because both setChunkedImage
   // and the stream refer to it by name.
   Con::evaluateText("datablock k2dChunkedImageDatablock(Wide) { imageName = \"img/wide\"; };");
   k2dChunkedSprite* sprite = join<k2dChunkedSprite>();
   ASSERT_TRUE(sprite->setChunkedImage("Wide"));
   sprite->setRepeat(4, 2);
   const std::vector<U8> bytes = saved(*sprite, nextPass());
   // After the tag and version 1 come 1 for an image being set, the length 4 and "Wide", then the
   // repeats 4 and 2 as little-endian U32s.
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
   // The crafted block has no image, an X repeat of 0x7FFFFFFF (2147483647) and a Y repeat of 0.
   // The load still succeeds, with the counts clamped to 1024 and 1 in place of the copy's earlier
   // 4 and 2. The messages are compared in order: the lower bound is reported first, although the
   // count that breaks it comes second in the stream.
   OutputCapture capture;
   ASSERT_TRUE(load(*copy, scene, joined(head, crafted)));
   EXPECT_EQ(k2dChunkedSprite::MaxRepeat, copy->getRepeatX());
   EXPECT_EQ(1, copy->getRepeatY());
   EXPECT_EQ((std::vector<std::string>{"k2dChunkedSprite::setRepeat() - Repeats cannot be less than one!",
                                       "k2dChunkedSprite::setRepeat() - Repeats cannot be more than 1024!"}),
             capture.texts());
}
