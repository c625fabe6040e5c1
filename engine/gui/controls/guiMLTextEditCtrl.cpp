// The markup editor: insertion bounded by "maxChars" (in bytes, cut at a
// whole character), removal, the keys (clipboard, Tab, Return, Escape,
// caret movement keeping the column on Up and Down) and the steady caret.
#include "gui/controls/guiMLTextEditCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/unicode.h"
#include "dgl/dgl.h"
#include "gui/core/guiControlProfile.h"
#include "gui/core/guiEventInfo.h"
#include "platform/applicationServices.h"
#include "platform/clipboard.h"
#include "platform/gameInterface.h"
#include "platform/keyCodes.h"

#include <algorithm>
#include <cstring>
#include <string>

// Turns keys into edits of the markup source. onKeyDown sorts a key by its modifiers and passes it
// to the clipboard, deletion, caret movement or typeCharacter. Text changes end in insertText and
// removeRange, which alter mTextBuffer, adjust mCursorPosition and set mDirty so that the lines
// are laid out again. Typing and pasting call removeSelection first, so new text replaces the
// selection and can use its room under "maxChars".
DEFINE_SCRIPT_CLASS(GuiMLTextEditCtrl);

GuiMLTextEditCtrl::GuiMLTextEditCtrl()
{
   // The base class reads this flag: a mouse press then leaves links alone, and copying takes the
   // markup source instead of the text shown.
   mIsEditCtrl = true;
   mActive = true;
   mVertMoveAnchorValid = false;
}

void GuiMLTextEditCtrl::declareFields()
{
   Parent::declareFields();
   registerField("escapeCommand", TypeString, fieldOffset(&GuiMLTextEditCtrl::mEscapeCommand));
}

void GuiMLTextEditCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Point2I extent = newExtent;
   // The control is at least as tall as its parent, so a click below a short text still lands in
   // it.
   if (const GuiControl* parent = getParent())
      extent.y = std::max(extent.y, parent->getExtent().y);
   Parent::resize(newPosition, extent);
}

void GuiMLTextEditCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   Parent::renderControl(offset, updateRect);
   if (!isCanvasFirstResponder())
      return;
   RectI caret;
   // The result can be ignored: with no lines laid out, cursorRect still fills in the origin and
   // the profile font's height, so an empty text shows a caret.
   cursorRect(caret, nullptr);
   const Point2I top = offset + caret.point;
   DGL::drawLineXY(top.x, top.y, top.x, top.y + caret.extent.y, getProfile()->mCursorColor);
}

// ---------------------------------------------------------------------------
// Editing

void GuiMLTextEditCtrl::insertText(const char* text, U32 byteCount, U32 position)
{
   // With mMaxChars 10 and 5 bytes of text, room is 10 - 1 - 5 = 4. With 7 bytes it is 2, so a
   // three-byte character is refused whole. The sum is signed because a text already over the
   // limit makes it negative.
   if (mMaxChars > 0)
   {
      // "maxChars" counts bytes; what is left of it (less the terminator)
      // takes whole characters only, and none when the text already fills it.
      const S64 room = S64(mMaxChars) - 1 - S64(std::strlen(getText()));
      if (S64(byteCount) > room)
         byteCount = room > 0 ? wholeUtf8PrefixLength(text, U32(room)) : 0;
   }
   const std::string inserted(text, byteCount);
   const UnicodeTextBuffer units(inserted.c_str());
   if (units.length() == 0)
   {
      // The sound means that there was text but none of it fitted; empty input stays silent.
      if (*text)
         playDeniedSound();
      return;
   }
   mTextBuffer.insertBuffer(position, units);
   mMissingBitmaps.clear();
   // A cursor at the insertion point moves too, which puts it after typed text: inserting 3 units
   // at 5 takes it from 5 to 8. The step counts buffer units, not bytes.
   if (mCursorPosition >= S32(position))
      mCursorPosition += S32(units.length());
   mDirty = true;
}

void GuiMLTextEditCtrl::removeRange(U32 start, U32 end)
{
   // The end is exclusive and must not be below start, because the unsigned difference would wrap.
   mTextBuffer.removeRange(start, end - start);
   mMissingBitmaps.clear();
   if (mCursorPosition > S32(start))
      mCursorPosition = S32(start);
   mDirty = true;
}

void GuiMLTextEditCtrl::removeSelection()
{
   if (!mSelectionActive)
      return;
   mSelectionActive = false;
   // mSelectionEnd is the last selected character, hence the + 1: a selection of 3 to 5 removes
   // the range 3 to 6.
   removeRange(mSelectionStart, mSelectionEnd + 1);
   mCursorPosition = S32(mSelectionStart);
}

void GuiMLTextEditCtrl::copySelection(bool cut)
{
   if (!mSelectionActive)
      return;
   // Has to come before the removal, since it reads the selected text from the buffer.
   selectionToClipboard();
   if (cut)
      removeSelection();
   else
   {
      mCursorPosition = S32(mSelectionEnd + 1);
      mSelectionActive = false;
   }
}

const GuiMLTextCtrl::MarkupLine* GuiMLTextEditCtrl::cursorLine() const
{
   const MarkupLine* found = nullptr;
   for (const MarkupLine& line : mLines)
   {
      found = &line;
      if (line.textStart + line.len >= U32(mCursorPosition))
         break;
   }
   return found;
}

// ---------------------------------------------------------------------------
// Keys

bool GuiMLTextEditCtrl::typeCharacter(const GuiEventInfo& event)
{
   // Tested before removeSelection, so that a key without a character can't delete the selected
   // text.
   if (!event.ascii)
      return Parent::onKeyDown(event);
   removeSelection();
   char bytes[4];
   const U32 count = oneUTF32toUTF8(event.ascii, bytes);
   bytes[count] = 0;
   insertText(bytes, count, U32(mCursorPosition));
   mVertMoveAnchorValid = false;
   return true;
}

bool GuiMLTextEditCtrl::handleCursorKey(U8 keyCode)
{
   mSelectionActive = false;
   const S32 length = S32(mTextBuffer.length());
   switch (keyCode)
   {
   case KeyCode::Home:
   case KeyCode::End:
      mVertMoveAnchorValid = false;
      if (const MarkupLine* line = cursorLine())
      {
         // Home goes to the first run, which may start after tags that open the line.
         if (keyCode == KeyCode::End)
            mCursorPosition = S32(line->textStart + line->len);
         else
            mCursorPosition = S32(line->atoms.empty() ? line->textStart : line->atoms.front().textStart);
      }
      break;
   case KeyCode::Left:
      mVertMoveAnchorValid = false;
      if (mCursorPosition > 0)
         --mCursorPosition;
      break;
   case KeyCode::Right:
      mVertMoveAnchorValid = false;
      if (mCursorPosition < length)
         ++mCursorPosition;
      break;
   default:
   {
      const MarkupLine* line = cursorLine();
      if (!line)
         return true;
      const bool up = keyCode == KeyCode::Up;
      if ((up && line == &mLines.front()) || (!up && line == &mLines.back()))
         return true;
      // The column is taken once and kept over a series of Up and Down moves, so passing through a
      // short line doesn't lose it.
      if (!mVertMoveAnchorValid)
      {
         RectI caret;
         cursorRect(caret, nullptr);
         mVertMoveAnchor = caret.point.x;
         mVertMoveAnchorValid = true;
      }
      // Read from the line before positionAt, which may reflow and rebuild mLines; line must not
      // be used after that call.
      const S32 y = up ? line->y - 1 : line->y + line->height + 1;
      const S32 position = positionAt(Point2I(mVertMoveAnchor, y));
      mCursorPosition = std::clamp(position, 0, length);
      if (mCursorPosition != position)
         mVertMoveAnchorValid = false;
      break;
   }
   }
   invalidate();
   scrollCursorIntoView();
   return true;
}

bool GuiMLTextEditCtrl::onKeyDown(const GuiEventInfo& event)
{
   invalidate();
   const bool ctrl = (event.modifier & InputModifier::Control) != 0;
   const bool shift = (event.modifier & InputModifier::Shift) != 0;
   const U8 key = event.keyCode;
   if (ctrl)
   {
      if (key == KeyCode::A + ('c' - 'a') || key == KeyCode::A + ('x' - 'a'))
      {
         copySelection(key == KeyCode::A + ('x' - 'a'));
         return true;
      }
      if (key == KeyCode::A + ('v' - 'a'))
      {
         const std::string pasted = Game ? Game->services().clipboard().readText() : std::string();
         // An empty clipboard leaves before removeSelection, so the selection survives.
         if (pasted.empty())
            return true;
         removeSelection();
         insertText(pasted.c_str(), U32(pasted.size()), U32(mCursorPosition));
         return true;
      }
      return typeCharacter(event);
   }
   if (shift)
      return key == KeyCode::Tab ? Parent::onKeyDown(event) : typeCharacter(event);
   if (event.modifier)
      return typeCharacter(event);
   switch (key)
   {
   case KeyCode::Backspace:
   case KeyCode::Delete:
      if (mSelectionActive)
         removeSelection();
      else if (key == KeyCode::Backspace && mCursorPosition > 0)
         removeRange(U32(mCursorPosition - 1), U32(mCursorPosition));
      else if (key == KeyCode::Delete && mCursorPosition < S32(mTextBuffer.length()))
         removeRange(U32(mCursorPosition), U32(mCursorPosition + 1));
      invalidate();
      return true;
   case KeyCode::Tab:
   case KeyCode::Return:
      removeSelection();
      insertText(key == KeyCode::Tab ? "\t" : "\n", 1, U32(mCursorPosition));
      return true;
   case KeyCode::Escape:
      if (mEscapeCommand && *mEscapeCommand)
      {
         Con::evaluateText(mEscapeCommand);
         return true;
      }
      return Parent::onKeyDown(event);
   case KeyCode::Home:
   case KeyCode::End:
   case KeyCode::Left:
   case KeyCode::Right:
   case KeyCode::Up:
   case KeyCode::Down:
      return handleCursorKey(key);
   default:
      return typeCharacter(event);
   }
}
