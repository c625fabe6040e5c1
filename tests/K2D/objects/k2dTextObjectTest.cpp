// Text objects: the font chosen for a line's pixels, the layout records of
// lines, tabs, wrapping and the four alignments, fitting the object to its
// text, and the "2DTX" block with its refusals. Every width comes from the
// engine's own fonts (the pinned DejaVu faces), never from written numbers.
#include "K2D/core/k2dLoadedObjects.h"
#include "K2D/objects/k2dTextObject.h"
#include "K2D/objects/k2dTrigger.h"
#include "K2D/support/k2dSceneTest.h"
#include "core/memStream.h"
#include "core/resManager.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "platform/platformPaths.h"
#include "support/consoleCapture.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

class K2DTextObject : public K2DSceneTest
{
protected:
   void SetUp() override
   {
      mPreviousDirectory = Platform::getWorkingDirectory();
      Platform::setWorkingDirectory(mGame.path().c_str());
      ResManager::startUp();
      registerFontResourceType();
      TextureManager::resetForTests();
      TextureManager::create();
      K2DSceneTest::SetUp();
   }
   void TearDown() override
   {
      K2DSceneTest::TearDown();
      // Fonts write their cache files from their sheets as they go.
      ResManager::closeDown();
      TextureManager::destroy();
      TextureManager::resetForTests();
      Platform::setWorkingDirectory(mPreviousDirectory.c_str());
   }

   // A text object in the scene with one face and its sizes.
   k2dTextObject* makeText(const std::vector<S32>& sizes, const char* face = "DejaVu Sans")
   {
      k2dTextObject* text = join<k2dTextObject>();
      text->setFont(face);
      for (S32 size : sizes)
         EXPECT_TRUE(text->addFontSize(size));
      return text;
   }

   // Unit scales: each line as tall as the first font's height.
   k2dTextObject* unitText(const char* content, S32 align, bool wrap, F32 width)
   {
      k2dTextObject* text = makeText({16});
      font = text->findFontSize(0);
      text->setTextAlign(align);
      text->setLineHeight(F32(font->getHeight()));
      text->setWordWrap(wrap);
      text->setText(content);
      text->k2dSceneObject::setSize(Point2F(width, 3 * F32(font->getHeight())));
      return text;
   }

   F32 advance(char c) const { return F32(font->lookupGlyph(UTF16(U8(c))).xIncrement); }
   F32 width(const std::string& text) const
   {
      F32 sum = 0;
      for (char c : text)
         sum += advance(c);
      return sum;
   }

   ScratchFolder mGame;
   std::string mPreviousDirectory;
   GFont* font = nullptr;
};

TEST_F(K2DTextObject, PicksTheSmallestSizeReachingALineElseTheLargest)
{
   k2dTextObject* text = makeText({8, 16, 32});
   const S32 cases[][2] = {{20, 32}, {12, 16}, {40, 32}, {16, 16}, {9, 16}, {1, 8}, {0, 8}, {-4, 8}};
   for (const auto& c : cases)
      EXPECT_EQ(U32(c[1]), text->findFontSize(c[0])->getSize()) << c[0];
   text->removeFontSize(8);
   EXPECT_EQ("32 16", text->getFontSizesText());
   EXPECT_EQ(32u, text->findFontSize(0)->getSize());
   EXPECT_EQ(16u, text->findFontSize(12)->getSize());
   text->removeAllFontSizes();
   EXPECT_EQ(nullptr, text->findFontSize(12));
}

TEST_F(K2DTextObject, LaysOutLinesAndTabsFromTheFontsAdvances)
{
   const F32 tolerance = 0.001f;
   k2dTextObject* text = unitText("ab\ncd\te", k2dTextObject::AlignLeft, false, 200);
   const F32 line = F32(font->getHeight());
   const auto& records = text->getLayout();
   ASSERT_EQ(9u, records.size());
   EXPECT_NEAR(-100, records[0].x, tolerance);
   EXPECT_NEAR(-1.5f * line, records[0].y, tolerance);
   EXPECT_NEAR(-100 + advance('a'), records[1].x, tolerance);
   EXPECT_NEAR(advance('b'), records[1].width, tolerance);
   // The second line starts at the left, a line height lower.
   EXPECT_NEAR(-100, records[3].x, tolerance);
   EXPECT_NEAR(-0.5f * line, records[3].y, tolerance);
   // A tab is three spaces wide, in its record too.
   EXPECT_NEAR(3 * advance(' '), records[5].width, tolerance);
   EXPECT_NEAR(records[5].x + 3 * advance(' '), records[6].x, tolerance);
   // The end record closes the last line.
   EXPECT_NEAR(records[6].x + advance('e'), records[7].x, tolerance);
}

TEST_F(K2DTextObject, ShiftsEachLineByItsAlignment)
{
   const F32 tolerance = 0.001f;
   struct Case
   {
      S32 align;
      // Where the line "ab" starts, from the half width and the line's width.
      F32 halfWidthFactor, lineWidthFactor;
   };
   const Case cases[] = {
      {k2dTextObject::AlignLeft, -1, 0},
      {k2dTextObject::AlignCenter, 0, -0.5f},
      {k2dTextObject::AlignRight, 1, -1},
      // Justify leaves the last line where it was laid out.
      {k2dTextObject::AlignJustify, -1, 0},
   };
   for (const Case& c : cases)
   {
      k2dTextObject* text = unitText("ab", c.align, false, 100);
      const auto& records = text->getLayout();
      EXPECT_NEAR(50 * c.halfWidthFactor + width("ab") * c.lineWidthFactor, records[0].x, tolerance) << c.align;
      EXPECT_NEAR(records[0].x + width("ab"), records[2].x, tolerance) << c.align;
   }
}

TEST_F(K2DTextObject, WrapsAtTheObjectsWidthAndJustifiesAllButTheLastLine)
{
   const F32 tolerance = 0.01f;
   font = makeText({16})->findFontSize(0);
   // "aa bb" fits, "aa bb cc" does not: the line breaks at the second space.
   const F32 objectWidth = width("aa bb") + advance(' ') + width("cc") - 1;
   const F32 half = objectWidth / 2;
   k2dTextObject* wrapped = unitText("aa bb cc", k2dTextObject::AlignLeft, true, objectWidth);
   const F32 line = F32(font->getHeight());
   {
      const auto& records = wrapped->getLayout();
      EXPECT_NEAR(-half, records[6].x, tolerance);
      EXPECT_NEAR(records[0].y + line, records[6].y, tolerance);
      // Left: the first line keeps its advances.
      EXPECT_NEAR(-half + width("aa "), records[3].x, tolerance);
   }
   k2dTextObject* justified = unitText("aa bb cc", k2dTextObject::AlignJustify, true, objectWidth);
   {
      const auto& records = justified->getLayout();
      // The free space goes to the space, so "bb" ends at the right edge.
      EXPECT_NEAR(half, records[4].x + records[4].width, tolerance);
      EXPECT_NEAR(-half, records[0].x, tolerance);
      EXPECT_NEAR(-half + advance('a'), records[1].x, tolerance);
      // The paragraph's last line stays at the left.
      EXPECT_NEAR(-half, records[6].x, tolerance);
      EXPECT_NEAR(-half + advance('c'), records[7].x, tolerance);
   }
   // A first word too long for the width breaks where the next character
   // would cross the edge; justified without spaces, its line reaches the
   // right edge too.
   const F32 narrow = width("abcd") + 1;
   k2dTextObject* broken = unitText("abcdefgh", k2dTextObject::AlignJustify, true, narrow);
   {
      const auto& records = broken->getLayout();
      const F32 narrowHalf = narrow / 2;
      U32 second = 1;
      while (second < 8 && records[second].y == records[0].y)
         ++second;
      ASSERT_LT(second, 8u);
      EXPECT_NEAR(-narrowHalf, records[second].x, tolerance);
      const U32 lastOfLine = second - 2;
      EXPECT_NEAR(narrowHalf, records[lastOfLine].x + records[lastOfLine].width, tolerance);
   }
   // A line ending at a line feed, and a line wider than the object, are
   // not stretched.
   k2dTextObject* paragraph = unitText("aa bb\ncc", k2dTextObject::AlignJustify, true, 1000);
   EXPECT_NEAR(-500 + width("aa "), paragraph->getLayout()[3].x, tolerance);
   k2dTextObject* overfull = unitText("a\tbbbbbbbbbb cc", k2dTextObject::AlignJustify, true, width("bbbb"));
   {
      const auto& records = overfull->getLayout();
      EXPECT_NEAR(records[1].x + 3 * advance(' '), records[2].x, tolerance);
      EXPECT_NEAR(records[2].x + width("bbbbbbbbb"), records[11].x, tolerance);
   }
}

TEST_F(K2DTextObject, InsertsAtTheCursorAndLeavesItAfterWhatItInserted)
{
   const auto units = [](const std::u16string& text) { return std::vector<UTF16>(text.begin(), text.end()); };
   struct Case
   {
      const char* what;
      std::u16string text;
      // Where the cursor is asked to stand; -1 leaves it where setText put it.
      S64 cursor;
      U32 cursorStood;
      std::u16string inserted;
      std::u16string result;
      U32 cursorAfter;
   };
   const std::u16string face = u"a\U0001F600b";
   const Case cases[] = {
      {"at the end setText leaves", u"abc", -1, 3, u"de", u"abcde", 5},
      {"at the start", u"abc", 0, 0, u"x", u"xabc", 1},
      {"inside", u"abc", 1, 1, u"XY", u"aXYbc", 3},
      {"past the end", u"abc", 99, 3, u"!", u"abc!", 4},
      {"between a pair's halves", face, 2, 1, u"x", u"ax\U0001F600b", 2},
      {"after a pair", face, 3, 3, u"x", u"a\U0001F600xb", 4},
      {"nothing into nothing", u"", 5, 0, u"", u"", 0},
   };
   k2dTextObject* text = makeText({16});
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      text->setText(units(c.text));
      EXPECT_EQ(U32(c.text.size()), text->getCursorIndex());
      if (c.cursor >= 0)
         text->setCursorIndex(U32(c.cursor));
      EXPECT_EQ(c.cursorStood, text->getCursorIndex());
      text->insertText(units(c.inserted));
      EXPECT_EQ(units(c.result), text->getText());
      EXPECT_EQ(c.cursorAfter, text->getCursorIndex());
      EXPECT_EQ(c.result.size() + 2, text->getLayout().size());
   }

   // The insertion is a new text: the object fits itself to it.
   text->setText("ab");
   const F32 before = text->getPhysics().getSize().x;
   text->setCursorIndex(1);
   text->insertText(units(u"WWW"));
   EXPECT_GT(text->getPhysics().getSize().x, before);
   EXPECT_EQ("aWWWb", text->getTextUtf8());
}

TEST_F(K2DTextObject, FitsItselfToItsTextKeepingTheEdgeOfItsAlignment)
{
   const F32 tolerance = 0.001f;
   struct Case
   {
      S32 align;
      // The point kept, in half sizes from the centre.
      F32 keptX, keptY;
   };
   const Case cases[] = {
      {k2dTextObject::AlignLeft, -1, -1},
      {k2dTextObject::AlignCenter, 0, -1},
      {k2dTextObject::AlignRight, 1, -1},
      {k2dTextObject::AlignJustify, -1, -1},
   };
   for (const Case& c : cases)
   {
      k2dTextObject* text = makeText({16});
      font = text->findFontSize(0);
      text->setAspectRatio(2);
      text->setPosition(Point2F(40, 60));
      text->k2dSceneObject::setSize(Point2F(10, 10));
      text->setTextAlign(c.align);
      text->setText("ab\na\tb\n");
      const Point2F size = text->getPhysics().getSize();
      const F32 scale = 12.0f / F32(font->getHeight());
      EXPECT_NEAR(width("a") + 3 * advance(' ') + width("b"), size.x / (2 * scale), tolerance);
      EXPECT_NEAR(36, size.y, tolerance);
      const Point2F position = text->getPhysics().getPosition();
      EXPECT_NEAR(40 + 5 * c.keptX, position.x + size.x / 2 * c.keptX, tolerance) << c.align;
      EXPECT_NEAR(60 + 5 * c.keptY, position.y + size.y / 2 * c.keptY, tolerance) << c.align;
      EXPECT_TRUE(text->getAutoSize());
   }
   // With no font size the object keeps its size.
   k2dTextObject* plain = join<k2dTextObject>();
   plain->setText("abc");
   EXPECT_NEAR(10, plain->getPhysics().getSize().x, tolerance);
}

namespace
{
std::vector<U8> savedObject(k2dSceneObject& object, U32 pass)
{
   std::vector<U8> bytes(8192, 0);
   MemStream stream(U32(bytes.size()), bytes.data());
   EXPECT_TRUE(object.saveStream(stream, pass, 1));
   bytes.resize(stream.tell());
   return bytes;
}

size_t tagOffset(const std::vector<U8>& bytes, const char* tag)
{
   auto at = std::search(bytes.begin(), bytes.end(), tag, tag + 4);
   EXPECT_NE(bytes.end(), at);
   return size_t(at - bytes.begin());
}

void putU32(std::vector<U8>& bytes, size_t at, U32 value)
{
   for (U32 i = 0; i < 4; ++i)
      bytes[at + i] = U8(value >> (8 * i));
}
} // namespace

TEST_F(K2DTextObject, StreamsItsTextBlockAndRefusesOneThatDoesNotFit)
{
   k2dTextObject* source = makeText({16, 8}, "DejaVu Sans Mono");
   source->setTextAlign(k2dTextObject::AlignRight);
   source->setText("\xC3\xA9t\xC3\xA9 \xF0\x9D\x84\x9E");
   source->setLineSpacing(0.25f);
   source->setSnapToInteger(true);
   const std::vector<U8> bytes = savedObject(*source, 20);
   const size_t tag = tagOffset(bytes, "2DTX");
   EXPECT_EQ(1, bytes[tag + 4]);

   auto loadInto = [&](k2dSceneObject& target, std::vector<U8> data) {
      MemStream stream(U32(data.size()), data.data(), true, false);
      return target.loadStream(stream, scene, k2dLoadedObjects(), 1);
   };
   k2dTextObject* loaded = join<k2dTextObject>();
   ASSERT_TRUE(loadInto(*loaded, bytes));
   EXPECT_EQ(source->getText(), loaded->getText());
   // One character beyond the first 65,536 is two units.
   EXPECT_EQ(6u, loaded->getText().size());
   EXPECT_STREQ("DejaVu Sans Mono", loaded->getFontName());
   EXPECT_EQ("16 8", loaded->getFontSizesText());
   EXPECT_EQ(k2dTextObject::AlignRight, loaded->getTextAlign());
   EXPECT_FLOAT_EQ(0.25f, loaded->getLineSpacing());
   EXPECT_TRUE(loaded->getSnapToInteger());
   EXPECT_FLOAT_EQ(source->getPhysics().getSize().x, loaded->getPhysics().getSize().x);

   // Lengths beyond the bytes left, and every cut of the block after its tag.
   const size_t textLength = tag + 8;
   const size_t sizeCount = textLength + 4 + 10 + 1 + 16;
   std::vector<std::vector<U8>> refused;
   std::vector<U8> longText = bytes;
   putU32(longText, textLength, 1000);
   refused.push_back(longText);
   std::vector<U8> manySizes = bytes;
   ASSERT_EQ(2, manySizes[sizeCount]);
   putU32(manySizes, sizeCount, 0x40000000);
   refused.push_back(manySizes);
   for (size_t cut = tag + 4; cut < bytes.size(); ++cut)
      refused.emplace_back(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut));
   for (const std::vector<U8>& data : refused)
   {
      k2dTextObject* target = makeText({12});
      target->setText("kept");
      OutputCapture capture;
      EXPECT_FALSE(loadInto(*target, data)) << data.size();
      EXPECT_EQ("kept", target->getTextUtf8());
      EXPECT_EQ("12", target->getFontSizesText());
      target->deleteSelf();
   }

   // A stream with no text block, followed by another object's, loads both.
   k2dTextObject* bare = makeText({16});
   bare->setText("old");
   k2dTrigger* trigger = join<k2dTrigger>();
   trigger->setStayCallback(true);
   std::vector<U8> both = savedObject(*static_cast<k2dSceneObject*>(bare), 30);
   both.resize(tagOffset(both, "2DTX"));
   const std::vector<U8> triggerBytes = savedObject(*trigger, 30);
   both.insert(both.end(), triggerBytes.begin(), triggerBytes.end());
   MemStream stream(U32(both.size()), both.data(), true, false);
   k2dTextObject* emptyText = join<k2dTextObject>();
   k2dTrigger* secondTrigger = join<k2dTrigger>();
   EXPECT_TRUE(emptyText->loadStream(stream, scene, k2dLoadedObjects(), 1));
   EXPECT_TRUE(emptyText->getText().empty());
   EXPECT_TRUE(secondTrigger->loadStream(stream, scene, k2dLoadedObjects(), 1));
   EXPECT_TRUE(secondTrigger->getStayCallback());
}
