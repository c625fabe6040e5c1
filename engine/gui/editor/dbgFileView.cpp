// The debugger's source view: reading and splitting the file, the margin
// signs and highlights, the mouse, the variable under the pointer and the
// search.
#include "gui/editor/dbgFileView.h"

#include "console/console.h"
#include "console/namespace.h"
#include "core/resManager.h"
#include "core/stream.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/core/guiCanvas.h"
#include "platform/numberText.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cstring>

// Shows a source file as a one-column grid, one row per line, with margin signs for break
// positions and the current line. openFile splits the text into lines, and computeCellSize then
// sizes the grid from the font. Pixel positions and byte indices are converted through cached
// running widths, which drawing, mouse selection and variable lookup share. Clicks and hovering
// are reported to script callbacks. Rows count from 0, while line numbers given to or by scripts
// count from 1, and one highlight range serves selection, watches and search.
DEFINE_SCRIPT_CLASS(DbgFileView);

namespace
{
// The colon admits namespaced names such as $Pref::Name. The % and $ signs are left out so that a
// backward walk stops on them.
bool isNameChar(char c)
{
   return isAlphaNumeric(U8(c)) || c == '_' || c == ':';
}

// Bytes of the UTF-8 character that begins with this byte (1 for a stray one).
U32 characterBytes(U8 lead)
{
   if (lead >= 0xF0 && lead < 0xF8)
      return 4;
   // Bytes from 0xF8 up also arrive here and count as 1, as do stray continuation bytes further
   // down.
   if (lead >= 0xE0)
      return lead < 0xF0 ? 3 : 1;
   if (lead >= 0xC0)
      return 2;
   return 1;
}
} // namespace

DbgFileView::DbgFileView()
{
   mSize = Point2I(1, 0);
}

// Null when the font handle is not valid, so callers must test the result before measuring or
// drawing.
GFont* DbgFileView::font() const
{
   return mFont.isValid() ? getProfile()->getFont() : nullptr;
}

bool DbgFileView::onWake()
{
   if (!Parent::onWake())
      return false;
   mMouseOverVariable.clear();
   mTextSelecting = false;
   // The font may have changed while asleep.
   for (Line& line : mLines)
      line.widths.clear();
   computeCellSize();
   // Repeated because computeCellSize returns before setting the grid when there is no font.
   setGridSize(1, S32(mLines.size()));
   return true;
}

void DbgFileView::computeCellSize()
{
   GFont* viewFont = font();
   if (!viewFont)
      return;
   S32 width = 1;
   // The widest line sets the cell width, with TextX added for the margin before the text.
   for (const Line& line : mLines)
      width = std::max(width, S32(viewFont->textWidthN(line.text.c_str(), U32(line.text.size()))) + TextX);
   mCellSize = Point2I(width, S32(viewFont->getHeight()) + 2);
   setGridSize(1, S32(mLines.size()));
}

// ---------------------------------------------------------------------------
// Lines

void DbgFileView::addLine(const char* text, U32 length)
{
   // Tabs become three spaces and carriage returns vanish, so "a\tb\r" is stored as "a   b". Every
   // later column index refers to this stored text, not to the file's bytes.
   Line line;
   line.text.reserve(length);
   const char* end = text + length;
   for (const char* run = text; run < end;)
   {
      const char* stop = run;
      while (stop < end && *stop != '\t' && *stop != '\r')
         ++stop;
      line.text.append(run, size_t(stop - run));
      if (stop < end && *stop == '\t')
         line.text.append("   ");
      run = stop + 1;
   }
   mLines.push_back(std::move(line));
}

bool DbgFileView::openFile(const char* path)
{
   if (!path || !*path)
      return false;
   StringEntry name = StringTable::intern(path, true);
   // Interned names compare by pointer. Opening the file already shown succeeds without rereading
   // it, so its break marks stay.
   if (name == mFileName)
      return true;
   // A size of 0 counts as a failure, so an empty file is reported like a missing one.
   const U32 size = ResManager::resourceFileSize(name);
   Stream* stream = size ? ResManager::openReadStream(name) : nullptr;
   std::string text(size, '\0');
   const bool read = stream && stream->readExactly(size, text.data());
   if (stream)
      ResManager::disposeStream(stream);
   // The old file and lines are replaced only past this point, so a failed open leaves the view as
   // it was.
   if (!read)
   {
      Con::printNormal("DbgFileView: unable to open file %s.", path);
      return false;
   }
   mFileName = name;
   mLines.clear();
   setGridSize(1, 0);
   size_t start = 0;
   // A final newline adds no empty line: "a\nb\n" gives two lines, while "a\n\nb" gives three.
   while (start < text.size())
   {
      const size_t newline = text.find('\n', start);
      const size_t end = newline == std::string::npos ? text.size() : newline;
      addLine(text.data() + start, U32(end - start));
      if (newline == std::string::npos)
         break;
      start = newline + 1;
   }
   computeCellSize();
   setGridSize(1, S32(mLines.size()));
   return true;
}

// Null for a number out of range, which makes the break setters ignore such lines. The pointer
// holds only until the lines are rebuilt.
DbgFileView::Line* DbgFileView::lineAt(S32 oneBased)
{
   if (oneBased < 1 || oneBased > S32(mLines.size()))
      return nullptr;
   return &mLines[U32(oneBased - 1)];
}

void DbgFileView::clearBreakPositions()
{
   for (Line& line : mLines)
      line.breakable = line.breakpoint = false;
}

void DbgFileView::setBreakPosition(S32 line)
{
   if (Line* target = lineAt(line))
      target->breakable = true;
}

void DbgFileView::setBreak(S32 line)
{
   if (Line* target = lineAt(line))
      target->breakpoint = true;
}

void DbgFileView::removeBreak(S32 line)
{
   if (Line* target = lineAt(line))
      target->breakpoint = false;
}

void DbgFileView::setCurrentLine(S32 line, bool selected)
{
   if (selected)
   {
      // The file is stored with the line so that the arrow shows only while that same file is
      // open. Clearing the highlight to -1 makes drawCell mark the whole row.
      mCurrentLineFile = mFileName;
      mHighlightStart = mHighlightEnd = -1;
      mCurrentLine = line;
      if (line >= 0)
         scrollToLine(line);
   }
   else
      scrollToLine(line);
}

std::string DbgFileView::currentLineText() const
{
   char number[16];
   formatIntText(mCurrentLine, number);
   return std::string(mCurrentLineFile ? mCurrentLineFile : "") + "\t" + number;
}

void DbgFileView::scrollToLine(S32 line)
{
   GuiControl* parent = getParent();
   if (!parent)
      return;
   const S32 cellHeight = std::max(mCellSize.y, 1);
   const S32 rowTop = (line - 1) * cellHeight + mPosition.y;
   const S32 parentHeight = parent->getExtent().y;
   if (rowTop < 0 || rowTop >= parentHeight - cellHeight)
   {
      const S32 y = std::min(0, std::max(parentHeight - mExtent.y, (5 - line) * cellHeight));
      resize(Point2I(mPosition.x, y), mExtent);
   }
   selectCell(0, line - 1);
}

// ---------------------------------------------------------------------------
// Measuring

const std::vector<U32>& DbgFileView::runningWidths(const Line& line) const
{
   // Fills a cache on first use, with one entry more than the text has bytes. Entry i is the width
   // before byte i, and bytes inside a character repeat the width before it: a two-byte character
   // 7 wide gives 0, 0, 7.
   std::vector<U32>& widths = line.widths;
   GFont* viewFont = font();
   if (!widths.empty() || !viewFont)
      return widths;
   const std::string& text = line.text;
   widths.assign(text.size() + 1, 0);
   U32 width = 0;
   for (size_t position = 0; position < text.size();)
   {
      // Limited to the bytes left, so a character cut off at the line's end is not read past it.
      const U32 bytes = std::min<U32>(characterBytes(U8(text[position])), U32(text.size() - position));
      for (U32 i = 1; i < bytes; ++i)
         widths[position + i] = width;
      width += viewFont->textWidthN(text.c_str() + position, bytes);
      position += bytes;
      widths[position] = width;
   }
   return widths;
}

S32 DbgFileView::prefixWidth(const Line& line, S32 count) const
{
   const std::vector<U32>& widths = runningWidths(line);
   if (widths.empty() || count <= 0)
      return 0;
   // Counts beyond the text are clamped to the full width.
   return S32(widths[std::min<size_t>(size_t(count), widths.size() - 1)]);
}

S32 DbgFileView::charIndexAtPixel(const Line& line, S32 x) const
{
   const std::vector<U32>& widths = runningWidths(line);
   // Past the last character there is no index. This test also guarantees that the search below
   // finds an entry.
   if (line.text.empty() || widths.empty() || S64(x) >= S64(widths.back()))
      return -1;
   // Left of the text the first character is under the pointer.
   if (x < 0)
      return 0;
   // The first end of a character past x closes the character under it.
   size_t end = size_t(std::upper_bound(widths.begin(), widths.end(), U32(x)) - widths.begin());
   // With widths 0, 0, 7, 12, x 3 finds entry 2 and steps back from byte 1 to byte 0, the start of
   // the two-byte character; x 8 gives byte 2.
   size_t start = end - 1;
   while (start > 0 && (U8(line.text[start]) & 0xC0) == 0x80)
      --start;
   return S32(start);
}

// ---------------------------------------------------------------------------
// Drawing

void DbgFileView::drawCell(const Point2I& offset, const Point2I& cell, bool selected, bool mouseOver)
{
   if (cell.y < 0 || cell.y >= S32(mLines.size()))
      return;
   GuiControlProfile* profile = getProfile();
   GFont* viewFont = font();
   if (!viewFont)
      return;
   const Line& line = mLines[U32(cell.y)];
   Point2I at = offset + Point2I(BreakSignX, 0);
   if (line.breakpoint)
   {
      DGL::setModulationColor(profile->mFontColorHL);
      DGL::drawTextUtf8(viewFont, at, "#");
   }
   else if (line.breakable)
   {
      DGL::setModulationColor(profile->mFontColor);
      DGL::drawTextUtf8(viewFont, at, "-");
   }
   at.x += CurrentSignStep;
   if (mFileName && mFileName == mCurrentLineFile && cell.y + 1 == mCurrentLine)
   {
      DGL::setModulationColor(profile->mFontColorHL);
      DGL::drawTextUtf8(viewFont, at, "=>");
   }
   at.x += TextStep;
   if (selected)
   {
      // A start of -1 means the whole row. Otherwise the range is checked against this line, since
      // it may have been set for a longer one.
      if (mHighlightStart == -1)
         DGL::fillRect(RectI(at.x - 2, offset.y - 3, mCellSize.x + 4, mCellSize.y + 6), profile->mFillColorHL);
      else if (mHighlightStart >= 0 && mHighlightStart < mHighlightEnd &&
               mHighlightEnd <= S32(line.text.size()) + 1)
      {
         const S32 startWidth = prefixWidth(line, mHighlightStart);
         DGL::fillRect(RectI(at.x + startWidth, offset.y - 3, prefixWidth(line, mHighlightEnd) - startWidth + 2,
                             mCellSize.y + 6),
                       profile->mFillColorHL);
      }
   }
   // Drawn after the fill so that the text stays visible, with the colour set again because the
   // signs changed it.
   DGL::setModulationColor(line.breakpoint ? profile->mFontColorHL : profile->mFontColor);
   DGL::drawTextUtf8N(viewFont, at, line.text.c_str(), U32(line.text.size()));
}

// ---------------------------------------------------------------------------
// Mouse

bool DbgFileView::localCell(const Point2I& canvasPoint, Point2I& local, S32& row) const
{
   local = toLocalCoords(canvasPoint);
   // Negative positions are mapped to -1 by hand, since integer division would round -5 / 16 to
   // row 0.
   row = local.y < 0 ? -1 : local.y / std::max(mCellSize.y, 1);
   const S32 column = local.x < 0 ? -1 : local.x / std::max(mCellSize.x, 1);
   return local.x >= 0 && column < mSize.x && row >= 0 && row < mSize.y && row < S32(mLines.size());
}

void DbgFileView::onMouseDown(const GuiEventInfo& event)
{
   Point2I local;
   S32 row;
   if (!mActive || !localCell(event.mousePoint, local, row))
   {
      Parent::onMouseDown(event);
      return;
   }
   if (local.x <= MarginWidth)
   {
      const Line& line = mLines[U32(row)];
      if (!line.breakable)
         return;
      // The click only reports the wish; the breakpoint flag changes through setBreak and
      // removeBreak.
      const char* callback = line.breakpoint ? "onRemoveBreakPoint" : "onSetBreakPoint";
      if (isMethod(callback))
      {
         char number[16];
         formatIntText(row + 1, number);
         Con::callScriptMethod(this, 2, callback, number);
      }
      return;
   }
   // Saved before the parent moves the selection, so that a repeated click on the same row can be
   // told from a first one.
   const S32 previous = mSelectedCell.y;
   Parent::onMouseDown(event);
   // The parent's handling may have unregistered the control, in which case nothing more is
   // touched.
   if (!isRegistered())
      return;
   mHighlightStart = mHighlightEnd = -1;
   if (mSelectedCell.y == previous && event.mouseClickCount > 1 && !mMouseOverVariable.empty())
   {
      mHighlightStart = mVariableStart;
      mHighlightEnd = mVariableEnd;
      if (isMethod("onSetWatch"))
      {
         // A copy, because the member may change while the script runs.
         const std::string name = mMouseOverVariable;
         Con::callScriptMethod(this, 2, "onSetWatch", name.c_str());
      }
      return;
   }
   if (mSelectedCell.y < 0 || mSelectedCell.y >= S32(mLines.size()))
      return;
   const S32 index = charIndexAtPixel(mLines[U32(mSelectedCell.y)], local.x - TextX);
   if (index < 0)
      return;
   // The lock lasts until onMouseUp, so the drag keeps reaching this view.
   lockMouse();
   setFirstResponder();
   mTextSelecting = true;
   mSelectionAnchor = index;
}

void DbgFileView::onMouseDragged(const GuiEventInfo& event)
{
   if (!mTextSelecting || mSelectedCell.y < 0 || mSelectedCell.y >= S32(mLines.size()))
      return;
   const std::string& text = mLines[U32(mSelectedCell.y)].text;
   const S32 index = charIndexAtPixel(mLines[U32(mSelectedCell.y)], toLocalCoords(event.mousePoint).x - TextX);
   // No character under the pointer extends the selection from the anchor to the line's end.
   if (index < 0)
   {
      mHighlightStart = mSelectionAnchor;
      mHighlightEnd = S32(text.size());
   }
   else if (index < mSelectionAnchor)
   {
      // The end is exclusive and the anchor stays included: anchor 5 with index 2 gives 2 to 6,
      // and with index 8 gives 5 to 9.
      mHighlightStart = index;
      mHighlightEnd = mSelectionAnchor + 1;
   }
   else
   {
      mHighlightStart = mSelectionAnchor;
      mHighlightEnd = index + 1;
   }
   invalidate();
}

void DbgFileView::onMouseUp(const GuiEventInfo& event)
{
   unlockMouse();
   mTextSelecting = false;
}

// ---------------------------------------------------------------------------
// The variable under the pointer

bool DbgFileView::findMouseOverVariable()
{
   GuiCanvas* canvas = getCanvas();
   if (!canvas)
      return false;
   Point2I local;
   S32 row;
   if (!localCell(canvas->getCursorPos(), local, row))
      return false;
   const std::string& text = mLines[U32(row)].text;
   const S32 index = charIndexAtPixel(mLines[U32(row)], local.x - TextX);
   if (index >= 0)
   {
      S32 start = index;
      // Walks back to the sign that opens the name. In "x = %foo;" index 6 leads to start 4 and
      // end 8, so the name is "%foo"; a pointer on the sign itself stops at once.
      while (start >= 0 && isNameChar(text[size_t(start)]))
         --start;
      if (start >= 0 && (text[size_t(start)] == '%' || text[size_t(start)] == '$'))
      {
         size_t end = size_t(start) + 1;
         while (end < text.size() && isNameChar(text[end]))
            ++end;
         // Only the stored name is cut to the maximum; the highlight range still spans the full
         // name.
         mMouseOverVariable = text.substr(size_t(start), std::min<size_t>(end - size_t(start), MaxVariableName));
         mVariableStart = start;
         mVariableEnd = S32(end);
         return true;
      }
   }
   mMouseOverVariable.clear();
   return false;
}

void DbgFileView::onPreRender()
{
   invalidate();
   const std::string previous = mMouseOverVariable;
   const bool found = findMouseOverVariable();
   if (!Con::functionExists("DbgSetCursorWatch"))
      return;
   if (found && mCurrentLine >= 0)
   {
      // The script hears of a variable only when the name changes, ignoring case. With none found,
      // or no current line, an empty name is sent at each pre-render.
      if (compareStringNoCase(previous.c_str(), mMouseOverVariable.c_str()) != 0)
      {
         const std::string name = mMouseOverVariable;
         Con::callScriptFunction(2, "DbgSetCursorWatch", name.c_str());
      }
   }
   else
      Con::callScriptFunction(2, "DbgSetCursorWatch", "");
}

// ---------------------------------------------------------------------------
// Search

bool DbgFileView::findString(const char* text)
{
   if (!text || !*text)
      return false;
   // The same text, ignoring case, continues from the last hit; a different one starts again at
   // the first line.
   if (mFindLine < 0 || compareStringNoCase(text, mFindText.c_str()) != 0)
      mFindLine = -1;
   mFindText = text;
   const size_t length = mFindText.size();
   for (S32 lineIndex = std::max(mFindLine, 0); lineIndex < S32(mLines.size()); ++lineIndex)
   {
      const std::string& line = mLines[U32(lineIndex)].text;
      size_t from = 0;
      // Resuming one byte past the last hit allows overlaps: "aa" in "aaaa" is found at 0, then 1,
      // then 2.
      if (lineIndex == mFindLine && mHighlightStart >= 0)
         from = size_t(mHighlightStart) + 1;
      for (size_t position = from; position + length <= line.size(); ++position)
      {
         if (compareStringNoCaseN(line.c_str() + position, mFindText.c_str(), length) != 0)
            continue;
         mFindLine = lineIndex;
         scrollToLine(lineIndex + 1);
         if (!isRegistered())
            return true;
         // Set only after scrolling, once the control is known to be still registered.
         mHighlightStart = S32(position);
         mHighlightEnd = S32(position + length);
         return true;
      }
   }
   // The search does not wrap within a call, but resetting the line makes the next call start from
   // the top.
   mHighlightStart = mHighlightEnd = -1;
   mFindLine = -1;
   selectCell(-1, -1);
   return false;
}
