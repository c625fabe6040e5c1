// The text object's layout: one record per character (and one for the end of
// the text) relative to the object's centre, lines broken at line feeds and,
// with word wrap, at the object's width, then each line aligned; and the
// fitting of the object to its text. Both measure with the first font size.
#include "K2D/objects/k2dTextObject.h"

#include "dgl/gFont.h"

#include <algorithm>
#include <cmath>

namespace
{
bool isBlank(UTF16 character)
{
   return character == ' ' || character == '\t' || character == '\n' || character == 0;
}

F32 advanceOf(GFont& font, UTF16 character)
{
   return F32(font.lookupGlyph(character).xIncrement);
}
} // namespace

k2dTextObject::Scale k2dTextObject::scaleFor(const GFont& font) const
{
   Scale scale;
   scale.lineHeight = mLineHeight > 0 ? mLineHeight : getPhysics().getSize().y / F32(lineCount());
   scale.y = scale.lineHeight / F32(font.getHeight());
   scale.x = mAspectRatio * scale.y;
   return scale;
}

U32 k2dTextObject::lineCount() const
{
   return 1 + U32(std::count(mText.begin(), mText.end(), UTF16('\n')));
}

const std::vector<k2dTextObject::LayoutRecord>& k2dTextObject::getLayout()
{
   if (mLayoutNeeded && firstFont())
      layoutText();
   return mLayout;
}

void k2dTextObject::layoutText()
{
   GFont& font = *firstFont();
   const Scale scale = scaleFor(font);
   const Point2F half = getPhysics().getSize() * 0.5f;
   const U32 length = U32(mText.size());
   mLayout.resize(length + 2);
   const F32 spaceAdvance = advanceOf(font, ' ');
   F32 x = -half.x;
   F32 y = -half.y;
   U32 lineStart = 0;
   bool firstWord = true;
   auto newLine = [&]() {
      y += mLineSpacing * scale.y + mLineHeight;
      x = -half.x;
      firstWord = true;
   };
   auto breakLine = [&](U32 at) {
      alignLine(lineStart, at);
      lineStart = at + 1;
      newLine();
   };

   for (U32 i = 0; i < length; ++i)
   {
      const UTF16 character = mText[i];
      LayoutRecord& record = mLayout[i];
      record = LayoutRecord{x, y, 0, mLineHeight};
      if (isBlank(character))
         firstWord = false;
      if (character == '\t')
      {
         // A tab's record is as wide as its advance, so that a line ending
         // in one has its true right edge.
         record.width = 3 * spaceAdvance * scale.x;
         x += record.width;
         continue;
      }
      if (character == '\n')
      {
         breakLine(i);
         continue;
      }
      const F32 advance = advanceOf(font, character);
      record.width = advance * scale.x;
      if (mWordWrap && character == ' ')
      {
         // The whole next word, up to the next blank or the end.
         F32 wordWidth = 0;
         for (U32 j = i + 1; j < length && !isBlank(mText[j]); ++j)
            wordWidth += advanceOf(font, mText[j]);
         if (x + (spaceAdvance + wordWidth) * scale.x > half.x)
            breakLine(i);
         else
            x += scale.x * (mCharacterSpacing + spaceAdvance);
      }
      else if (mWordWrap && firstWord && i + 1 < length && !isBlank(mText[i + 1]))
      {
         if (x + scale.x * (advance + advanceOf(font, mText[i + 1])) > half.x)
            breakLine(i);
         else
            x += scale.x * (mCharacterSpacing + advance);
      }
      else
         x += scale.x * (mCharacterSpacing + advance);
   }
   mLayout[length] = LayoutRecord{x, y, 0, mLineHeight};
   mLayout[length + 1] = LayoutRecord{x, y, 0, mLineHeight};
   alignLine(lineStart, length + 1);
   mLayoutNeeded = false;
}

void k2dTextObject::alignLine(U32 start, U32 end)
{
   const F32 width = getPhysics().getSize().x;
   const F32 half = width * 0.5f;
   const F32 left = mLayout[start].x;
   // A line with no character (a line feed at its start) ends where it starts.
   const F32 right = end > start ? mLayout[end - 1].x + mLayout[end - 1].width : left;
   const F32 freeSpace = width - (right - left);
   F32 shift = 0;
   switch (mTextAlign)
   {
   case AlignLeft:
      shift = -half - left;
      break;
   case AlignCenter:
      shift = freeSpace / 2 - half - left;
      break;
   case AlignRight:
      shift = half - right;
      break;
   default:
      justifyLine(start, end, freeSpace);
      return;
   }
   for (U32 i = start; i <= end; ++i)
      mLayout[i].x += shift;
}

void k2dTextObject::justifyLine(U32 start, U32 end, F32 freeSpace)
{
   // The last line of the text or of a paragraph keeps its place, and so
   // does a line wider than the object.
   const U32 length = U32(mText.size());
   if (end >= length || mText[end] == '\n' || mText[end] == 0 || freeSpace < 0)
      return;
   const U32 spaces = U32(std::count(mText.begin() + start, mText.begin() + end, UTF16(' ')));
   if (spaces >= 1)
   {
      const F32 gap = freeSpace / F32(spaces);
      F32 sum = 0;
      for (U32 j = start + 1; j < end; ++j)
      {
         mLayout[j].x += sum;
         if (mText[j] == ' ')
         {
            sum += gap;
            mLayout[j - 1].width += sum;
         }
      }
      return;
   }
   if (end < start + 2)
      return;
   const F32 gap = freeSpace / F32(end - start - 1);
   for (U32 j = start + 1; j < end; ++j)
   {
      mLayout[j - 1].width += gap;
      mLayout[j].x += F32(j - start) * gap;
   }
}

void k2dTextObject::autoFit()
{
   GFont* font = firstFont();
   if (!font || mWordWrap)
      return;
   const Scale scale = scaleFor(*font);
   const F32 spaceAdvance = advanceOf(*font, ' ');
   F32 widest = 0;
   F32 line = 0;
   for (UTF16 character : mText)
   {
      if (character == '\n')
      {
         widest = std::max(widest, line);
         line = 0;
      }
      else
         line += character == '\t' ? 3 * spaceAdvance : advanceOf(*font, character);
   }
   widest = std::max(widest, line);
   const Point2F size(widest * mAspectRatio * scale.y, F32(lineCount()) * (mLineSpacing + mLineHeight));
   // A size that is no number would reach the spatial container.
   if (!std::isfinite(size.x) || !std::isfinite(size.y))
      return;

   const Point2F change = size - getPhysics().getSize();
   Point2F position = getPhysics().getPosition();
   switch (mTextAlign)
   {
   case AlignCenter:
      position.y += change.y / 2;
      break;
   case AlignRight:
      position.x -= change.x / 2;
      position.y += change.y / 2;
      break;
   default:
      position = position + change * 0.5f;
      break;
   }
   k2dSceneObject::setSize(size);
   setPosition(position);
   updateSpatialConfig(true);
   mAutoSize = true;
   mLayoutNeeded = true;
}
