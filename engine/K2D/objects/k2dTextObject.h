// k2dTextObject: a scene object that shows text in world units. It holds a
// list of font sizes of one face; each line is lineHeight world units tall
// whatever the zoom, drawn from the size nearest the pixels a line takes on
// screen. The text is laid out in lines (line feeds and optional word wrap),
// aligned left, centred, right or justified in the object's width, clipped at
// its bounds on request, and the object can fit itself to its text.
#pragma once

#include "K2D/core/k2dSceneObject.h"
#include "core/resourceRef.h"
#include "core/stringTable.h"

#include <string>
#include <vector>

class GFont;
struct EnumNameTable;

class k2dTextObject : public k2dSceneObject
{
   DECLARE_SCRIPT_CLASS(k2dTextObject, k2dSceneObject);

public:
   enum TextAlign : S32
   {
      AlignLeft = 0,
      AlignCenter = 1,
      AlignRight = 2,
      AlignJustify = 3
   };
   static const EnumNameTable& textAlignTable();

   // Sizes a glyph sheet can hold.
   static constexpr S32 SmallestFontSize = 1;
   static constexpr S32 LargestFontSize = 256;

   // One character's place, relative to the object's centre, in world units.
   struct LayoutRecord
   {
      F32 x, y, width, height;
   };

   k2dTextObject();
   ~k2dTextObject() override;
   static void declareFields();

   void copyStateTo(SimObject* target) override;
   void setSize(const Point2F& size) override;
   void integrateObject(F32 sceneTime, F32 elapsed) override;
   void renderObject(const RectF& view, const RectF& clip) override;
   // The "2DTX" block after the scene object's. A stream without one (as
   // written before the block existed) loads, leaving the text object empty.
   bool saveStream(Stream& stream, U32 savePass, U32 serial) override;
   bool loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects, U32 flags) override;

   // --- Text and fonts -----------------------------------------------------
   // Replaces the text; with a font size and word wrap off the object fits
   // itself to it.
   virtual void setText(const std::vector<UTF16>& text);
   virtual void setText(const char* utf8);
   // Inserts the text at the cursor, through setText, and leaves the cursor
   // after what it inserted.
   virtual void insertText(const std::vector<UTF16>& text);
   // The cursor stands before the character of its index (after the last
   // at the text's length). setText puts it at the end; an index past the
   // end, or between the halves of a surrogate pair, is moved back to the
   // nearest place between characters.
   void setCursorIndex(U32 index);
   U32 getCursorIndex() const { return mCursorIndex; }
   const std::vector<UTF16>& getText() const { return mText; }
   // The text as UTF-8 (pairs of surrogates as one character).
   std::string getTextUtf8() const;
   // Makes every size again in the face; false with no size, or when none
   // could be made (the name is then emptied).
   virtual bool setFont(const char* name);
   StringEntry getFontName() const { return mFontName; }
   bool addFontSize(S32 size);
   void removeFontSize(S32 size);
   void removeAllFontSizes();
   U32 getFontSizeCount() const { return U32(mFontSizes.size()); }
   S32 getFontSize(U32 index) const { return mFontSizes[index].size; }
   // The sizes in list order, joined by single blanks.
   std::string getFontSizesText() const;
   // The font for a line of that many pixels: the smallest size reaching
   // it, else the largest; the first for a size of 0 or less. Null without
   // sizes.
   GFont* findFontSize(S32 pixels) const;
   // The size of the font the last draw used, 0 before one drew text.
   S32 getLastRenderFontSize() const { return mLastRenderFontSize; }

   // --- Settings -----------------------------------------------------------
   void setWordWrap(bool wrap);
   bool getWordWrap() const { return mWordWrap; }
   // Rescales the object with the line height (or the width with the aspect
   // ratio) while word wrap is off, once the scene has integrated it.
   void setLineHeight(F32 height);
   F32 getLineHeight() const { return mLineHeight; }
   void setAspectRatio(F32 ratio);
   F32 getAspectRatio() const { return mAspectRatio; }
   void setTextAlign(S32 align);
   S32 getTextAlign() const { return mTextAlign; }
   void setLineSpacing(F32 spacing);
   F32 getLineSpacing() const { return mLineSpacing; }
   void setCharacterSpacing(F32 spacing);
   F32 getCharacterSpacing() const { return mCharacterSpacing; }
   void setHideOverflow(bool hide) { mHideOverflow = hide; }
   bool getHideOverflow() const { return mHideOverflow; }
   void setAutoSize(bool autoSize) { mAutoSize = autoSize; }
   bool getAutoSize() const { return mAutoSize; }
   void setBilinearFilter(bool bilinear) { mBilinearFilter = bilinear; }
   bool getBilinearFilter() const { return mBilinearFilter; }
   void setSnapToInteger(bool snap) { mSnapToInteger = snap; }
   bool getSnapToInteger() const { return mSnapToInteger; }
   void setNoUnicode(bool noUnicode) { mNoUnicode = noUnicode; }
   bool getNoUnicode() const { return mNoUnicode; }
   const ColorF& getCursorColour() const { return mCursorColour; }
   // A line one pixel wide down the left edge of the cursor's place, one
   // line of the font tall, in the cursor colour; nothing while the blink
   // hides it. It draws where renderText would (the object's drawing sets
   // the projection), and nothing here calls it: a text cursor is not shown.
   virtual void renderCursor(GFont& font);

   // --- Layout -------------------------------------------------------------
   // The records of every character and of the end, laid out when something
   // changed since the last layout.
   const std::vector<LayoutRecord>& getLayout();
   // Resizes the object to its text, keeping the edge its alignment names.
   void autoFit();

private:
   struct FontSize
   {
      ResourceRef font;
      S32 size;
   };

   GFont* firstFont() const;
   // Line height and glyph scales for a font (effective height h, h / the
   // font's height, the aspect ratio times that).
   struct Scale
   {
      F32 lineHeight, x, y;
   };
   Scale scaleFor(const GFont& font) const;
   U32 lineCount() const;
   void layoutText();
   void alignLine(U32 start, U32 end);
   void justifyLine(U32 start, U32 end, F32 freeSpace);
   void renderText(GFont& font);
   // Multiplies the size by the factors, skipping an axis whose factor is
   // not finite.
   void rescaleSize(F32 widthFactor, F32 heightFactor);

   std::vector<UTF16> mText;
   StringEntry mFontName;
   std::vector<FontSize> mFontSizes;
   bool mWordWrap = false;
   bool mHideOverflow = true;
   S32 mTextAlign = AlignLeft;
   F32 mLineHeight = 12;
   F32 mAspectRatio = 1;
   F32 mLineSpacing = 0;
   F32 mCharacterSpacing = 0;
   bool mAutoSize = true;
   bool mBilinearFilter = false;
   bool mSnapToInteger = false;
   bool mNoUnicode = false;

   std::vector<LayoutRecord> mLayout;
   bool mLayoutNeeded = true;

   // The text cursor: it blinks whether or not anything draws it.
   U32 mCursorIndex = 0;
   F32 mCursorBlinkTime = 0;
   ColorF mCursorColour = ColorF(0, 0, 0, 1);

   S32 mLastRenderFontSize = 0;
   U32 mTextLastSavePass = 0;
   // What the fields read and written through their guards point at.
   F32 mFieldStandNumber = 0;
   bool mFieldStandFlag = false;
   StringEntry mFieldStandText = nullptr;
   ColorF mFieldStandColour;
};
