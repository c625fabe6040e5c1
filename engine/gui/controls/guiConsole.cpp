// The console view's log reading and drawing, the console edit's completion
// and scroll keys, and the expression watch.
#include "gui/controls/guiConsole.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simSet.h"
#include "core/unicode.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/containers/guiScrollCtrl.h"
#include "input/actionMap.h"
#include "platform/keyCodes.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Shows the console log as a one-column grid, edits the command line below it and watches the
// value of a script expression. The log is shared, so the view copies what it needs between lock
// and unlock and does its measuring and drawing afterwards. Before a draw it measures the lines
// added since the last pass, resizes itself and follows the end if it was already there. The watch
// evaluates its expression before drawing, and rendering uses the stored result.
DEFINE_SCRIPT_CLASS(GuiConsole);
DEFINE_SCRIPT_CLASS(GuiConsoleEditCtrl);
DEFINE_SCRIPT_CLASS(GuiConsoleTextCtrl);

// ---------------------------------------------------------------------------
// GuiConsole

GuiConsole::GuiConsole()
{
   mExtent = Point2I(64, 64);
   mCellSize = Point2I(1, 1);
   mSize = Point2I(1, 0);
}

void GuiConsole::onPreRender()
{
   GFont* font = mFont.as<GFont>();
   if (!font)
      return;
   // Held to at least 1, because the next line divides by it.
   const S32 cellHeight = std::max(mCellSize.y, 1);
   const S32 sized = mExtent.y / cellHeight;

   // Under the lock: the count, the running numbers and the texts of the
   // lines not measured yet. Nothing else happens while it is held.
   const ConsoleLogLine* lines = nullptr;
   U32 count = 0;
   Con::lockLogBuffer(lines, count);
   const U64 oldest = Con::oldestLogLineNumber();
   const U64 added = Con::logLinesAdded();
   // Both tests are needed: once a full log drops an old line for each new one, its count stays
   // the same and only the running total shows the change.
   if (S32(count) == sized && added == mLinesSeen)
   {
      Con::unlockLogBuffer();
      return;
   }
   // Later passes go on where the last one stopped, but not before the oldest line still held: if
   // 120 was next and the log now starts at 150, measuring starts at 150.
   U64 from = mMeasuredOnce ? std::max(mNextToMeasure, oldest) : oldest + U64(sized);
   // A view not sized yet measures everything rather than nothing.
   if (!mMeasuredOnce && from >= oldest + count && mCellSize.y < S32(font->getHeight()))
      from = oldest;
   std::vector<std::string> fresh;
   // Running numbers stay with a line while its index shifts as old lines drop out, so the index
   // is the number less the oldest.
   for (U64 number = from; number < oldest + count; ++number)
      fresh.emplace_back(lines[number - oldest].text ? lines[number - oldest].text : "");
   Con::unlockLogBuffer();
   mMeasuredOnce = true;
   mNextToMeasure = std::max(from, oldest + count);
   mLinesSeen = added;

   GuiScrollCtrl* scroller = dynamic_cast<GuiScrollCtrl*>(getParent());
   // Worked out before the resize below, which changes the extent this compares with. A reader who
   // has scrolled up is then not pulled down by new lines.
   const bool atBottom =
      scroller && scroller->getContentPosition().y + scroller->getContentExtent().y >= mPosition.y + mExtent.y;
   S32 widest = 0;
   // The 6 pixels leave 3 on either side of the text, matching the offset in drawCell.
   for (const std::string& text : fresh)
      widest = std::max(widest, S32(font->textWidth(text.c_str())) + 6);
   // The column only grows, so it doesn't shrink again when a long line leaves the log. The row
   // height is taken from the font at the same time.
   if (widest > mCellSize.x)
   {
      mCellSize.x = widest;
      mCellSize.y = S32(font->getHeight());
   }
   setGridSize(1, S32(count));
   resize(mPosition, Point2I(mCellSize.x, S32(count) * mCellSize.y));
   if (atBottom && count > 0)
      scrollCellVisible(Point2I(0, S32(count) - 1));
}

void GuiConsole::drawCell(const Point2I& offset, const Point2I& cell, bool selected, bool mouseOver)
{
   GFont* font = mFont.as<GFont>();
   if (!font)
      return;
   // Only this row's level and text are copied under the lock.
   const ConsoleLogLine* lines = nullptr;
   U32 count = 0;
   Con::lockLogBuffer(lines, count);
   // The log can change between the sizing pass and this draw, so the row is checked against the
   // current count under the same lock that covers the copy.
   if (cell.y < 0 || U32(cell.y) >= count)
   {
      Con::unlockLogBuffer();
      return;
   }
   const ConsoleLogLevel level = lines[cell.y].level;
   const std::string text = lines[cell.y].text ? lines[cell.y].text : "";
   Con::unlockLogBuffer();

   GuiControlProfile* profile = getProfile();
   const ColorI& colour = level == ConsoleLogWarning ? profile->mFontColorHL
                          : level == ConsoleLogError ? profile->mFontColorNA
                                                            : profile->mFontColor;
   DGL::setModulationColor(colour);
   DGL::drawTextUtf8(font, Point2I(offset.x + 3, offset.y), text.c_str(), profile->mFontColors);
}

// ---------------------------------------------------------------------------
// GuiConsoleEditCtrl

GuiConsoleEditCtrl::GuiConsoleEditCtrl()
{
   mSinkAllKeyEvents = true;
}

void GuiConsoleEditCtrl::declareFields()
{
   Parent::declareFields();
   registerField("useSiblingScroller", TypeBool, fieldOffset(&GuiConsoleEditCtrl::mUseSiblingScroller));
}

bool GuiConsoleEditCtrl::onKeyDown(const GuiEventInfo& event)
{
   invalidate();
   // The keys the global map binds work over the command line too, so the
   // key that opened the console closes it instead of typing its character.
   if (ActionMap::globalBindsKey(event.keyCode, event.modifier))
      return false;
   if (event.keyCode == KeyCode::Tab)
   {
      completeAtCursor((event.modifier & InputModifier::Shift) == 0);
      return true;
   }
   if ((event.keyCode == KeyCode::PageUp || event.keyCode == KeyCode::PageDown) && mUseSiblingScroller)
   {
      if (GuiScrollCtrl* scroller = findSiblingScroller())
         return scroller->onKeyDown(event);
      // No scroller was found, so the option is switched off and later page keys go straight to
      // the parent without another search.
      mUseSiblingScroller = false;
   }
   return Parent::onKeyDown(event);
}

GuiScrollCtrl* GuiConsoleEditCtrl::findSiblingScroller()
{
   // Saves walking the group on each page key.
   if (GuiScrollCtrl* cached = mSiblingScroller.getAs<GuiScrollCtrl>())
      return cached;
   SimSet* group = getGroup();
   if (!group)
      return nullptr;
   // The walk goes into nested sets too, so the scroller may sit deeper in the group; the first
   // one met is used.
   for (NestedSetIterator walk(group); SimObject* object = walk.current(); walk.advance())
      if (GuiScrollCtrl* scroller = dynamic_cast<GuiScrollCtrl*>(object))
      {
         mSiblingScroller = scroller;
         return scroller;
      }
   return nullptr;
}

void GuiConsoleEditCtrl::completeAtCursor(bool forward)
{
   // Completion works on UTF-8 bytes; the cursor goes over in bytes and
   // comes back in units. A text too long for the buffer stays as it is.
   const char* text = mTextBuffer.utf8Text();
   const size_t length = std::strlen(text);
   // The extra byte is for the terminator.
   if (length + 1 > CompletionCapacity)
      return;
   std::vector<char> buffer(CompletionCapacity, 0);
   std::memcpy(buffer.data(), text, length);
   // Converts the cursor by measuring the text before it: after a single "é", cursor 1 becomes 2
   // bytes.
   const S32 cursorBytes = S32(std::strlen(mTextBuffer.substring(0, U32(mCursorPos)).utf8Text()));
   const S32 newCursorBytes = Con::completeText(buffer.data(), cursorBytes, S32(CompletionCapacity), forward);

   UnicodeTextBuffer completed(buffer.data());
   // The way back decodes the bytes before the new cursor and counts units: 4 bytes of "éab" give
   // 3. A negative position counts as 0.
   S32 cursor = S32(UnicodeTextBuffer(std::string(buffer.data(), size_t(std::max(newCursorBytes, 0))).c_str())
                       .length());
   if (S32(completed.length()) > mMaxLength)
      completed = completed.substring(0, U32(std::max(mMaxLength, 0)));
   setWideText(completed.utf16Text());
   // The cursor was worked out before the text was cut to mMaxLength, so it may lie beyond the
   // end.
   mCursorPos = std::clamp(cursor, 0, S32(mTextBuffer.length()));
}

// ---------------------------------------------------------------------------
// GuiConsoleTextCtrl

void GuiConsoleTextCtrl::declareFields()
{
   Parent::declareFields();
   registerField("expression", TypeCaseString, fieldOffset(&GuiConsoleTextCtrl::mExpression));
}

void GuiConsoleTextCtrl::setExpression(const char* expression)
{
   // Interned, so the expression stays valid after the caller's string is gone; null turns the
   // watch off.
   mExpression = expression ? StringTable::intern(expression, true) : nullptr;
   if (GuiControlProfile* profile = getProfile())
   {
      profile->addUser();
      mFont = profile->getFontResource();
      profile->removeUser();
   }
   invalidate();
}

bool GuiConsoleTextCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   mFont = getProfile()->getFontResource();
   return true;
}

void GuiConsoleTextCtrl::onSleep()
{
   Parent::onSleep();
   mFont.release();
}

void GuiConsoleTextCtrl::onPreRender()
{
   if (!mExpression || !*mExpression)
      return;
   // The statement's value is the one it leaves in $temp.
   Con::evaluateFormatted("$temp = %s;", mExpression);
   // The expression is script that runs before each draw and may remove this control.
   if (!isRegistered())
      return;
   // An expression of 2 + 3 runs as "$temp = 2 + 3;" and reads back "5". The variable is global,
   // so a script's own $temp is overwritten.
   mResult = Con::readVariable("$temp");
   mHasResult = true;
   const GuiControlProfile* profile = getProfile();
   GFont* font = mFont.as<GFont>();
   if (!profile || !font)
      return;
   Point2I extent = mExtent;
   // The 4 pixels give the text a margin of 2 on each side, the same 2 that renderControl uses:
   // text 50 wide makes the control 54 wide.
   if (profile->mAutoSizeWidth)
   {
      extent.x = S32(font->textWidth(mResult.c_str())) + 4;
      if (profile->mAutoSizeHeight)
         extent.y = S32(font->getHeight()) + 4;
   }
   else if (profile->mAutoSizeHeight)
      extent.y = S32(font->getHeight()) + 4;
   // Skipped when nothing changed, so a steady value doesn't cause a resize before every draw.
   if (extent != mExtent)
      resize(mPosition, extent);
}

void GuiConsoleTextCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   const RectI rect(offset, mExtent);
   DGL::fillRect(rect, ColorI(255, 255, 255, 255));
   DGL::drawRectOutline(rect, ColorI(0, 0, 0, 0));
   GuiControlProfile* profile = getProfile();
   GFont* font = mFont.as<GFont>();
   // Until the first evaluation there is only the white box.
   if (mHasResult && font)
   {
      // In a control 100 wide, text of 40 starts at 2 when left justified, at 58 when right
      // justified and at 30 when centred.
      const S32 width = S32(font->textWidth(mResult.c_str()));
      S32 x = 2;
      if (profile->mJustify == GuiControlProfile::RightJustify)
         x = mExtent.x - width - 2;
      else if (profile->mJustify == GuiControlProfile::CenterJustify)
         x = (mExtent.x - width) / 2;
      DGL::setModulationColor(profile->mFontColor);
      DGL::drawTextUtf8(font, toGlobalCoords(Point2I(x, 0)), mResult.c_str(), profile->mFontColors);
   }
   renderChildren(offset, updateRect);
}
