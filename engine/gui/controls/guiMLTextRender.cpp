// The markup control's drawing (styles, shadows, alpha, links, selection),
// hit tests and cursor geometry, mouse selection and link clicks, Ctrl+C of
// the text shown, and the services that scroll its parent scroll container.
#include "gui/controls/guiMLTextCtrl.h"

#include "console/console.h"
#include "core/unicode.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/core/guiControlProfile.h"
#include "gui/core/guiEventInfo.h"
#include "platform/applicationServices.h"
#include "platform/gameInterface.h"
#include "platform/clipboard.h"
#include "platform/keyCodes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
   const UTF16 Ellipsis[] = {'.', '.', '.', 0};

   // The first rectangle is taken by value, so whatever intersectWith does to it stays in here.
   bool overlaps(RectI a, const RectI& b)
   {
      return a.intersectWith(b);
   }

   ColorI withAlpha(ColorI colour, F32 alpha)
   {
      // Clamped because setAlpha accepts any number and an out-of-range float has no defined
      // conversion to U8. An alpha of 200 at opacity 0.5 gives 100; at 2.0 the product 400 is held
      // to 255.
      colour.alpha = U8(std::clamp(F32(colour.alpha) * alpha, 0.0f, 255.0f));
      return colour;
   }
} // namespace

// ---------------------------------------------------------------------------
// Drawing

void GuiMLTextCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   Parent::renderControl(offset, updateRect);
   // Pictures are drawn first and without a tint, so text comes out on top of them.
   DGL::resetDrawModulation();
   for (const MarkupBitmapPlacement& placement : mPlacements)
   {
      const RectI bounds(offset.x + placement.x, offset.y + placement.y, S32(placement.width),
                         S32(placement.height));
      if (overlaps(bounds, updateRect))
         DGL::blitTextureAt(placement.bitmap->texture.entry(), bounds.point, 0);
   }
   // Lines run top to bottom: only those meeting the update rectangle are walked.
   const S32 top = updateRect.point.y - offset.y;
   const S32 bottom = top + updateRect.extent.y;
   // The binary search relies on line bottoms never decreasing. With offset.y -100 and an update
   // rectangle from 0 to 50, top is 100 and bottom 150: a line at 80 with height 20 ends at 100
   // and is skipped, one at 140 is drawn, and one at 160 ends the loop.
   auto line = std::partition_point(mLines.begin(), mLines.end(),
                                     [top](const MarkupLine& each) { return each.y + each.height <= top; });
   for (; line != mLines.end() && line->y < bottom; ++line)
      if (overlaps(RectI(offset.x, offset.y + line->y, mExtent.x, line->height), updateRect))
         renderLine(*line, offset);
   // renderLine leaves its last text colour set as the modulation, which would otherwise tint
   // whatever is drawn next.
   DGL::resetDrawModulation();
}

void GuiMLTextCtrl::renderLine(const MarkupLine& line, const Point2I& offset)
{
   const GuiControlProfile* profile = getProfile();
   if (line.divStyle)
      DGL::fillRect(RectI(offset.x, offset.y + line.y, mExtent.x, line.height), profile->mFillColorHL);
   const ColorI* colourTable = mAllowColorChars ? profile->mFontColors : nullptr;
   for (const MarkupAtom& atom : line.atoms)
   {
      GFont* font = atom.style->font->get();
      const UTF16* text = mTextBuffer.utf16Text() + atom.textStart;
      const U32 atomEnd = atom.textStart + atom.len;
      // Draws the characters from..to (end exclusive) of the run, in selected or normal colours.
      // Positions count from the start of the whole text, so atom.textStart is subtracted when
      // measuring inside the run.
      const auto drawPiece = [&](U32 from, U32 to, bool selected) {
         // An empty piece draws nothing, except at the end of a clipped run: a run clipped down to
         // no characters still shows its dots.
         if (from >= to && !(atom.isClipped && to == atomEnd))
            return;
         const Point2I pen(offset.x + atom.x + S32(font->textWidthWideN(text, from - atom.textStart)),
                           offset.y + atom.y);
         const UTF16* piece = mTextBuffer.utf16Text() + from;
         const U32 count = to - from;
         const bool dots = atom.isClipped && to == atomEnd;
         ColorI colour = atom.style->color;
         if (atom.link)
            colour = atom.link->mouseDown ? atom.style->linkColorHL : atom.style->linkColor;
         const auto drawText = [&](const Point2I& at, const ColorI& textColour) {
            DGL::setModulationColor(textColour);
            const U32 advance = DGL::drawTextWide(font, at, piece, count, colourTable);
            if (dots)
            {
               DGL::setModulationColor(textColour);
               DGL::drawTextWide(font, Point2I(at.x + S32(advance), at.y), Ellipsis, 3, colourTable);
            }
         };
         if (selected)
         {
            const S32 width = S32(font->textWidthWideN(piece, count));
            // The highlight takes the height of the whole line, not of the run, so runs in fonts
            // of different sizes get an even band. Selected text has no shadow and ignores mAlpha.
            DGL::fillRect(RectI(pen.x, offset.y + line.y, width + 1, line.height + 1), profile->mFillColorHL);
            drawText(pen, profile->mFontColorHL);
         }
         else
         {
            if (atom.style->shadowOffset != Point2I(0, 0))
               drawText(pen + atom.style->shadowOffset, withAlpha(atom.style->shadowColor, mAlpha));
            // Changes colour itself, not a copy, because the underline below uses it and has to
            // fade with the text.
            colour = withAlpha(colour, mAlpha);
            drawText(pen, colour);
         }
         if (atom.link && !atom.link->noUnderline && count)
         {
            const S32 y = pen.y + S32(atom.baseline) + 2;
            const S32 width = S32(font->inkWidthWideN(piece, count));
            DGL::drawLineXY(pen.x, y, pen.x + width, y, selected ? profile->mFontColorHL : colour);
         }
      };
      if (mSelectionActive && mSelectionEnd >= atom.textStart && mSelectionStart < atomEnd)
      {
         // Cuts the run into the parts before, inside and after the selection, whose end is
         // inclusive. A run of 10 to 19 with 12 to 14 selected gives the pieces 10-12, 12-15 and
         // 15-20, ends exclusive; empty pieces drop out in drawPiece.
         const U32 from = std::max(atom.textStart, mSelectionStart);
         const U32 to = std::min(mSelectionEnd + 1, atomEnd);
         drawPiece(atom.textStart, from, false);
         drawPiece(from, to, true);
         drawPiece(to, atomEnd, false);
      }
      else
         drawPiece(atom.textStart, atomEnd, false);
   }
}

// ---------------------------------------------------------------------------
// Hit tests and the cursor

const GuiMLTextCtrl::MarkupAtom* GuiMLTextCtrl::atomAt(const Point2I& localPoint)
{
   // Hit tests need a current layout. The reflow rebuilds the lines, so atom pointers from an
   // earlier call must not be kept across this one.
   if (mDirty)
      reflow();
   for (const MarkupLine& line : mLines)
   {
      if (line.y > localPoint.y)
         return nullptr;
      if (localPoint.y >= line.y + line.height)
         continue;
      for (const MarkupAtom& atom : line.atoms)
      {
         // Runs go left to right, so a point left of this run and past the one before lies in a
         // gap, such as the space beside a picture. With runs at 0-50 and 80-120, x = 60 hits
         // nothing.
         if (localPoint.x < atom.x)
            return nullptr;
         if (localPoint.x < atom.x + S32(atom.width))
            return &atom;
      }
   }
   return nullptr;
}

// Walks the lines as atomAt does but always gives a position: a point above a line gives the
// line's start, one in a gap the start of the next run, and one right of the last run the line's
// end.
S32 GuiMLTextCtrl::positionAt(const Point2I& localPoint)
{
   if (mDirty)
      reflow();
   for (const MarkupLine& line : mLines)
   {
      if (localPoint.y < line.y)
         return S32(line.textStart);
      if (localPoint.y >= line.y + line.height)
         continue;
      for (const MarkupAtom& atom : line.atoms)
      {
         if (localPoint.x < atom.x)
            return S32(atom.textStart);
         if (localPoint.x < atom.x + S32(atom.width))
         {
            GFont* font = atom.style->font->get();
            return S32(atom.textStart + font->findWrapIndex(mTextBuffer.utf16Text() + atom.textStart, atom.len,
                                                            U32(localPoint.x - atom.x), false));
         }
      }
      return S32(line.textStart + line.len);
   }
   // Below every line: the end of the text.
   return S32(mTextBuffer.length());
}

bool GuiMLTextCtrl::cursorRect(RectI& rect, ColorI* colour)
{
   GuiControlProfile* profile = getProfile();
   GFont* profileFont = profile ? profile->getFont() : nullptr;
   S32 x = 0;
   S32 y = 0;
   // These defaults stand when nothing is laid out: a caret at the origin, as tall as the
   // profile's font, or of no height without a profile or font.
   S32 height = profileFont ? S32(profileFont->getHeight()) : 0;
   if (colour && profile)
      *colour = profile->mCursorColor;
   const MarkupLine* line = nullptr;
   for (const MarkupLine& candidate : mLines)
   {
      line = &candidate;
      // A position at the very end of a line belongs to that line, not to the next. The last line
      // serves a cursor beyond every line end.
      if (candidate.textStart + candidate.len >= U32(mCursorPosition))
         break;
   }
   if (line)
   {
      y = line->y;
      height = line->height;
      for (const MarkupAtom& atom : line->atoms)
      {
         const S32 cursor = mCursorPosition;
         // The cursor lies in source text that no run shows, such as a tag, so it is drawn where
         // the next run begins.
         if (cursor < S32(atom.textStart))
         {
            x = atom.x;
            break;
         }
         if (cursor <= S32(atom.textStart + atom.len))
         {
            x = atom.x + S32(atom.style->font->get()->textWidthWideN(mTextBuffer.utf16Text() + atom.textStart,
                                                                       U32(cursor) - atom.textStart));
            if (colour)
               *colour = atom.style->color;
            break;
         }
         // Kept in case no further run follows: the caret then stands at the right edge of the
         // last one.
         x = atom.x + S32(atom.width);
      }
   }
   rect = RectI(x, y, 1, height);
   return line != nullptr;
}

// ---------------------------------------------------------------------------
// Scrolling the parent

void GuiMLTextCtrl::scrollCursorIntoView()
{
   // The cast gives null both without a parent and with a parent of another kind; there is nothing
   // to scroll then.
   auto* scroll = dynamic_cast<GuiScrollCtrl*>(getParent());
   RectI rect;
   if (!scroll || !cursorRect(rect, nullptr))
      return;
   scroll->revealRect(rect.point.x, rect.point.y, 1, rect.extent.y);
}

void GuiMLTextCtrl::scrollToTag(S32 id)
{
   auto* scroll = dynamic_cast<GuiScrollCtrl*>(getParent());
   if (!scroll)
      return;
   // Searches the tags of the last layout without a reflow, so a tag in text not yet laid out
   // isn't found. Of several tags with the same id, the first wins.
   for (const MarkupTag& tag : mTags)
      if (tag.id == id)
      {
         scroll->revealRect(0, tag.y, 1, 1);
         return;
      }
   Con::printWarning("GuiMLTextCtrl::scrollToTag - tag id %d not found!", id);
}

void GuiMLTextCtrl::scrollToTop()
{
   if (auto* scroll = dynamic_cast<GuiScrollCtrl*>(getParent()))
      scroll->revealRect(0, 0, 0, 0);
}

void GuiMLTextCtrl::scrollToBottom()
{
   if (auto* scroll = dynamic_cast<GuiScrollCtrl*>(getParent()))
      scroll->revealRect(0, mExtent.y + mPosition.y, 1, 1);
}

// ---------------------------------------------------------------------------
// Mouse and keys

void GuiMLTextCtrl::onMouseDown(const GuiEventInfo& event)
{
   if (!mActive)
      return;
   const Point2I local = toLocalCoords(event.mousePoint);
   const MarkupAtom* atom = atomAt(local);
   if (atom && !mIsEditCtrl)
   {
      lockMouse();
      // A run without a link stores null here, which also lets drags select again.
      mPressedLink = atom->link;
      mLinkBlocksDrag = mPressedLink != nullptr;
      if (mPressedLink)
         mPressedLink->mouseDown = true;
   }
   setFirstResponder();
   // Setting the first responder may leave the control unregistered; the press then ends here.
   if (!isRegistered())
      return;
   lockMouse();
   clearSelection();
   mSelectionAnchor = std::clamp(positionAt(local), 0, S32(mTextBuffer.length()));
   // Kept in the event's own coordinates, because onMouseUp compares it with another event point
   // to tell a click from a drag.
   mSelectionAnchorPoint = event.mousePoint;
   mVertMoveAnchorValid = false;
   invalidate();
}

void GuiMLTextCtrl::onMouseDragged(const GuiEventInfo& event)
{
   if (!mActive || !holdsMouseLock())
      return;
   const Point2I local = toLocalCoords(event.mousePoint);
   if (mLinkBlocksDrag)
   {
      if (mPressedLink)
      {
         const MarkupAtom* atom = atomAt(local);
         mPressedLink->mouseDown = atom && atom->link == mPressedLink;
      }
      invalidate();
      return;
   }
   const S32 position = std::clamp(positionAt(local), 0, S32(mTextBuffer.length()));
   // Equal positions select nothing and need their own case: the inclusive end is one less than
   // the higher position, which would wrap at 0. With the anchor at 5, dragging to 9 selects 5 to
   // 8 and dragging to 2 selects 2 to 4.
   if (position == mSelectionAnchor)
      clearSelection();
   else
   {
      mSelectionActive = true;
      mSelectionStart = U32(std::min(position, mSelectionAnchor));
      mSelectionEnd = U32(std::max(position, mSelectionAnchor) - 1);
   }
   mCursorPosition = position;
   mDirty = true;
   invalidate();
}

void GuiMLTextCtrl::onMouseUp(const GuiEventInfo& event)
{
   if (!mActive || !holdsMouseLock())
      return;
   unlockMouse();
   const Point2I local = toLocalCoords(event.mousePoint);
   const MarkupAtom* atom = atomAt(local);
   // Links are compared rather than atoms, since one link can cover several runs and the release
   // may fall on another of them.
   if (mPressedLink && mPressedLink->mouseDown && atom && atom->link == mPressedLink)
   {
      mPressedLink->mouseDown = false;
      // Copied because the link belongs to the view, and the script could have that rebuilt or
      // freed while the string is still in use. The press state is cleared before the call for the
      // same reason.
      const std::string target = mPressedLink->target;
      mPressedLink = nullptr;
      mLinkBlocksDrag = false;
      invalidate();
      // The script may delete the control.
      Con::callScriptMethod(this, 2, "onURL", target.c_str());
      return;
   }
   if (mPressedLink)
      mPressedLink->mouseDown = false;
   const Point2I moved = event.mousePoint - mSelectionAnchorPoint;
   // A release less than 3 pixels from the press counts as a click and drops the selection: a move
   // of (2, 2) is about 2.83 and clears it, (3, 0) keeps it.
   if (std::sqrt(F32(moved.x) * F32(moved.x) + F32(moved.y) * F32(moved.y)) < 3.0f)
      clearSelection();
   mCursorPosition = std::clamp(positionAt(local), 0, S32(mTextBuffer.length()));
   mVertMoveAnchorValid = false;
   invalidate();
}

std::string GuiMLTextCtrl::shownText(U32 first, U32 last) const
{
   const UTF16* text = mTextBuffer.utf16Text();
   const U32 length = mTextBuffer.length();
   // The empty text has to leave here, because length - 1 below would wrap.
   if (length == 0 || first >= length)
      return std::string();
   last = std::min(last, length - 1);
   // The runs in the order of the text; what lies between them is markup,
   // the text a clipped run hides, or line breaks and tabs.
   std::vector<const MarkupAtom*> runs;
   for (const MarkupLine& line : mLines)
      for (const MarkupAtom& atom : line.atoms)
         if (atom.len > 0)
            runs.push_back(&atom);
   std::vector<UTF16> shown;
   size_t run = 0;
   for (U32 i = first; i <= last;)
   {
      // Both i and run only move forward, so the runs are passed over once for the whole range.
      while (run < runs.size() && runs[run]->textStart + runs[run]->len <= i)
         ++run;
      if (run < runs.size() && runs[run]->textStart <= i)
      {
         // The end is past i in either case, so the loop always advances; it also stops the copy
         // at the last character asked for.
         const U32 end = std::min(runs[run]->textStart + runs[run]->len, last + 1);
         shown.insert(shown.end(), text + i, text + end);
         i = end;
         continue;
      }
      // In "ab<br>cd" the runs are 0-1 and 6-7. At 2 the tag adds a line break, 3 to 5 fall
      // outside the runs and add nothing, and the result is "ab", a line break and "cd". Other
      // tags vanish the same way, one character at a time.
      const UTF16 c = text[i];
      if (c == '\n' || c == '\t')
         shown.push_back(c);
      // Outside the runs a '<' always begins a tag.
      else if (c == '<' && i + 3 < length && (text[i + 1] | 0x20) == 'b' && (text[i + 2] | 0x20) == 'r' &&
               text[i + 3] == '>')
         shown.push_back('\n');
      ++i;
   }
   // The converter gets no length, so the text needs its own terminator.
   shown.push_back(0);
   char* utf8 = convertUTF16toUTF8_create(shown.data());
   std::string out = utf8 ? utf8 : "";
   delete[] utf8;
   return out;
}

void GuiMLTextCtrl::selectionToClipboard()
{
   if (!mSelectionActive || !Game)
      return;
   // What the page shows; the editable variant copies the markup it edits.
   std::string text;
   if (mIsEditCtrl)
   {
      // The inclusive end makes the length end + 1 - start: 3 for a selection of 3 to 5. The
      // returned buffer belongs to this method, which frees it after the copy.
      char* source = mTextBuffer.newUtf8Substring(mSelectionStart, mSelectionEnd + 1 - mSelectionStart);
      text = source;
      delete[] source;
   }
   else
      text = shownText(mSelectionStart, mSelectionEnd);
   Game->services().clipboard().writeText(text.c_str());
}

bool GuiMLTextCtrl::onKeyDown(const GuiEventInfo& event)
{
   if ((event.modifier & InputModifier::Control) && event.keyCode == KeyCode::A + ('c' - 'a'))
   {
      // Ctrl+C counts as handled even with nothing selected, so it doesn't reach the parent class.
      if (mSelectionActive)
      {
         selectionToClipboard();
         invalidate();
      }
      return true;
   }
   return Parent::onKeyDown(event);
}
