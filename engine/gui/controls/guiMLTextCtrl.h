// GuiMLTextCtrl: multi-line rich text in the engine's markup (fonts, colours,
// shadows, pictures that text flows around, margins, clipping, tab stops,
// links and scroll targets), laid out into lines of text runs by reflow.
// Markup is outside input: tags, faces, picture names and numbers are bounded.
#pragma once

#include "audio/audioDataBlockPtr.h"
#include "core/resourceRef.h"
#include "core/unicodeTextBuffer.h"
#include "dgl/textureManager.h"
#include "gui/core/guiControl.h"

#include <deque>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class GFont;

class GuiMLTextCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiMLTextCtrl, GuiControl);

public:
   // A run from '<' to '>' longer than this is no tag.
   static constexpr U32 MaxTagBytes = 1024;
   static constexpr U32 MaxTabStops = 64;
   // Distinct (face, size) fonts one control loads until it sleeps.
   static constexpr U32 MaxFonts = 32;
   // Numbers in tags are held to this magnitude before use.
   static constexpr S32 MaxTagNumber = 65536;
   static constexpr U32 MaxBitmapNameBytes = 255;

   struct MarkupFont
   {
      std::string face;
      S32 size = 0;
      ResourceRef font;
      GFont* get() const;
   };
   struct MarkupBitmap
   {
      std::string name;
      TextureRef texture;
   };
   struct MarkupStyle
   {
      ColorI color;
      ColorI shadowColor;
      ColorI linkColor;
      ColorI linkColorHL;
      Point2I shadowOffset;
      const MarkupFont* font = nullptr;
      bool used = false;
      MarkupStyle* previous = nullptr;
   };
   struct MarkupLink
   {
      bool mouseDown = false;
      U32 textStart = 0;
      U32 len = 0;
      bool noUnderline = false;
      std::string target;
   };
   struct MarkupAtom
   {
      U32 textStart = 0;
      U32 len = 0;
      S32 x = 0;
      S32 y = 0;
      U32 width = 0;
      U32 baseline = 0;
      U32 descent = 0;
      const MarkupStyle* style = nullptr;
      bool isClipped = false;
      MarkupLink* link = nullptr;
   };
   struct MarkupLine
   {
      S32 y = 0;
      S32 height = 0;
      S32 divStyle = 0;
      U32 textStart = 0;
      U32 len = 0;
      std::vector<MarkupAtom> atoms;
   };
   struct MarkupBitmapPlacement
   {
      S32 x = 0;
      S32 y = 0;
      U32 width = 0;
      U32 height = 0;
      const MarkupBitmap* bitmap = nullptr;
   };
   struct MarkupTag
   {
      S32 id = 0;
      S32 y = 0;
   };

   GuiMLTextCtrl();
   ~GuiMLTextCtrl() override;
   static void declareFields();

   bool onAdd() override;
   void onInspectPostApply() override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void onParentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent) override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onPreRender() override;
   const char* getValue() override;
   void setValue(const char* value) override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   bool onKeyDown(const GuiEventInfo& event) override;
   virtual void reflow();

   // The first `byteCount` bytes (cut to "maxChars" at a whole character).
   void setText(const char* text, U32 byteCount);
   void addText(const char* text, U32 byteCount, bool reformat);
   const char* getText() const;
   // True when the position was outside 0..length-1.
   bool setCursorPosition(S32 position);
   void scrollToTag(S32 id);
   void scrollToTop();
   void scrollToBottom();
   void forceReflow();
   void setAlpha(F32 alpha) { mAlpha = alpha; }
   F32 getAlpha() const { return mAlpha; }

   // The text without the markup tags, newlines, tabs and control characters.
   static std::string stripControlChars(const char* source);
   // The characters first..last (inclusive) as the page shows them: the runs
   // laid out, with the line breaks and tabs among them, without markup.
   std::string shownText(U32 first, U32 last) const;

   // The laid-out view, for drawing and tests.
   const std::vector<MarkupLine>& lines() const { return mLines; }
   const std::vector<MarkupBitmapPlacement>& bitmapPlacements() const { return mPlacements; }
   const std::vector<MarkupTag>& tags() const { return mTags; }
   U32 fontCount() const { return U32(mFonts.size()); }
   const UnicodeTextBuffer& textBuffer() const { return mTextBuffer; }
   S32 getCursorPosition() const { return mCursorPosition; }
   bool isSelectionActive() const { return mSelectionActive; }
   U32 selectionStart() const { return mSelectionStart; }
   U32 selectionEnd() const { return mSelectionEnd; }
   bool isDirty() const { return mDirty; }

protected:
   // Character position at a point in the control (the end below every line).
   S32 positionAt(const Point2I& localPoint);
   // The text run under a point in the control, or none.
   const MarkupAtom* atomAt(const Point2I& localPoint);
   // The cursor's rectangle in the control and its colour; false without a view.
   bool cursorRect(RectI& rect, ColorI* colour);
   // Scrolls the parent scroll container to show the cursor.
   void scrollCursorIntoView();
   void selectionToClipboard();
   void clearSelection() { mSelectionActive = false; }
   void playDeniedSound();
   // Frees fonts and bitmaps (on sleep and destruction).
   void releaseResources();
   void emptyView();

   S32 mLineSpacing = 2;
   bool mAllowColorChars = false;
   S32 mMaxChars = -1;
   AudioDataBlockPtr<AudioProfile> mDeniedSound;
   StringEntry mInitialText = nullptr;

   bool mIsEditCtrl = false;
   bool mResizing = false;
   F32 mAlpha = 1.0f;
   bool mDirty = true;
   S32 mCursorPosition = 0;
   UnicodeTextBuffer mTextBuffer;
   bool mSelectionActive = false;
   U32 mSelectionStart = 0;
   U32 mSelectionEnd = 0;
   S32 mVertMoveAnchor = 0;
   bool mVertMoveAnchorValid = false;
   S32 mSelectionAnchor = 0;
   Point2I mSelectionAnchorPoint;
   MarkupLink* mPressedLink = nullptr;
   // A link pressed and released elsewhere keeps drags from selecting.
   bool mLinkBlocksDrag = false;

   // Resources: fonts and bitmaps live until sleep; records never move.
   std::deque<MarkupFont> mFonts;
   std::deque<MarkupBitmap> mBitmaps;
   // Picture names whose look-up failed, kept until the text changes.
   std::unordered_set<std::string> mMissingBitmaps;
   // The view, rebuilt by every reflow.
   std::deque<MarkupStyle> mStyles;
   std::deque<MarkupLink> mLinks;
   std::vector<MarkupLine> mLines;
   std::vector<MarkupBitmapPlacement> mPlacements;
   std::vector<MarkupTag> mTags;

private:
   class Layout;
   friend class Layout;

   // Markup may make the control hold at most MaxFonts; the profile's font always loads.
   const MarkupFont* findFont(const char* face, U32 faceLength, S32 size, bool fromMarkup);
   const MarkupBitmap* findBitmap(const char* name, U32 nameLength);
   void renderLine(const MarkupLine& line, const Point2I& offset);

   mutable std::string mValueCache;
};
