// The chat display: address markers, word wrapping of each line into rows of
// whole characters, fragments split at the markers, the spectator protocol,
// drawing with carried colour codes and clicks on addresses.
#include "gui/game/guiMessageVectorCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/unicode.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/containers/guiScrollCtrl.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

// Shows the lines of a MessageVector as wrapped rows and follows its changes through a spectator
// callback. An inserted line passes through findMarkers, wrapRows and splitFragments, and its
// layout is stored in mLayouts at the line's own index; refitRows then renumbers the rows and sets
// the control's height. Drawing and hit tests pair those layouts with text read from the vector,
// so both must keep the same order. A click counts when press and release meet the same address.
DEFINE_SCRIPT_CLASS(GuiMessageVectorCtrl);

namespace
{
bool isBlank(char c)
{
   return c == ' ' || c == '\t';
}

// The byte length of the code point starting at text[i] (at least 1).
S32 codePointBytes(const char* text, S32 i)
{
   // The floor of 1 keeps loops that step by this result moving even when decoding reads nothing.
   U32 read = 0;
   oneUTF8toUTF32(text + i, &read);
   return read > 0 ? S32(read) : 1;
}

GFont* profileFont(const GuiControl& control)
{
   const GuiControlProfile* profile = control.getProfile();
   return profile ? profile->getFont() : nullptr;
}
} // namespace

GuiMessageVectorCtrl::GuiMessageVectorCtrl() = default;

GuiMessageVectorCtrl::~GuiMessageVectorCtrl()
{
   // The vector holds this object's address as its key, so the registration has to end before the
   // object does.
   if (MessageVector* attached = vector())
      attached->unregisterSpectator(reinterpret_cast<uintptr_t>(this));
}

void GuiMessageVectorCtrl::declareFields()
{
   Parent::declareFields();
   registerField("lineSpacing", TypeS32, fieldOffset(&GuiMessageVectorCtrl::mLineSpacing));
   registerField("lineContinuedIndex", TypeS32, fieldOffset(&GuiMessageVectorCtrl::mLineContinuedIndex));
   registerFieldArray("allowedMatches", TypeString, fieldOffset(&GuiMessageVectorCtrl::mAllowedMatches),
                      MaxAllowedMatches);
   registerField("matchColor", TypeColorI, fieldOffset(&GuiMessageVectorCtrl::mMatchColor));
   registerField("maxColorIndex", TypeS32, fieldOffset(&GuiMessageVectorCtrl::mMaxColorIndex));
}

bool GuiMessageVectorCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // Wrapping, drawing and hit tests all measure with the font, so the control refuses to wake
   // without one.
   return profileFont(*this) != nullptr;
}

void GuiMessageVectorCtrl::onSleep()
{
   // Tested first because detach prints a warning when nothing is attached.
   if (isAttached())
      detach();
   Parent::onSleep();
}

void GuiMessageVectorCtrl::onParentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   Parent::onParentResized(oldParentExtent, newParentExtent);
   // Lines are wrapped in lineInserted with the width of that moment, so a resized parent calls
   // for a new attachment. The pointer is kept in a local because detach clears mVector.
   if (MessageVector* attached = vector())
   {
      detach();
      attach(attached);
   }
}

S32 GuiMessageVectorCtrl::rowHeight() const
{
   GFont* font = profileFont(*this);
   // Without a font only the spacing is left, which scripts can set to zero or less; callers that
   // divide by the height have to guard against that.
   return (font ? S32(font->getHeight()) : 0) + mLineSpacing;
}

// ---------------------------------------------------------------------------
// Attachment

bool GuiMessageVectorCtrl::attach(MessageVector* attachTo)
{
   // Attaching needs an awake control, since that is when the font is known to exist.
   if (!attachTo || !mAwake)
      return false;
   if (isAttached())
   {
      Con::printWarning("GuiMessageVectorCtrl::attach: overriding attachment");
      detach();
   }
   // Set before registering, because lineInserted reads its text through vector() and a callback
   // must find it there.
   mVector = attachTo;
   // The object's address is the key. spectatorCallback casts it back to the control, and
   // unregistering has to pass the same value.
   attachTo->registerSpectator(&GuiMessageVectorCtrl::spectatorCallback, reinterpret_cast<uintptr_t>(this));
   return true;
}

void GuiMessageVectorCtrl::detach()
{
   MessageVector* attached = vector();
   if (!attached)
   {
      Con::printWarning("GuiMessageVectorCtrl::detach: not attached!");
      return;
   }
   attached->unregisterSpectator(reinterpret_cast<uintptr_t>(this));
   mVector = nullptr;
}

void GuiMessageVectorCtrl::spectatorCallback(uintptr_t key, MessageVector::MessageCode code, U32 lineIndex)
{
   GuiMessageVectorCtrl* control = reinterpret_cast<GuiMessageVectorCtrl*>(key);
   switch (code)
   {
   case MessageVector::LineInserted:
      control->lineInserted(lineIndex);
      break;
   case MessageVector::LineDeleted:
      control->lineDeleted(lineIndex);
      break;
   case MessageVector::VectorDeleted:
      control->vectorDeleted();
      break;
   }
}

// ---------------------------------------------------------------------------
// Layout

void GuiMessageVectorCtrl::findMarkers(const char* text, LineLayout& layout) const
{
   // Lowering goes byte by byte and keeps the length, so positions found in the copy also hold in
   // the original text.
   std::string lowered(text);
   for (char& c : lowered)
      c = char(std::tolower(static_cast<unsigned char>(c)));
   size_t from = 0;
   for (;;)
   {
      // Each pass takes the earliest match at or after from. A failed search yields npos, the
      // largest value, and so never wins; on a tie the lower index stays.
      size_t best = std::string::npos;
      S32 bestIndex = -1;
      for (S32 i = 0; i < MaxAllowedMatches; ++i)
      {
         if (!mAllowedMatches[i] || !*mAllowedMatches[i])
            continue;
         const size_t found = lowered.find(std::string(mAllowedMatches[i]) + "://", from);
         if (found < best)
         {
            best = found;
            bestIndex = i;
         }
      }
      if (bestIndex < 0)
         return;
      size_t end = best;
      while (end < lowered.size() && !isBlank(lowered[end]) && lowered[end] != '\n')
         ++end;
      layout.markers.push_back(Marker{bestIndex, S32(best), S32(end) - 1});
      // Searching on from the end keeps the markers in text order and free of overlap, which
      // splitFragments relies on.
      from = end;
   }
}

void GuiMessageVectorCtrl::wrapRows(const char* text, LineLayout& layout) const
{
   const S32 length = S32(std::strlen(text));
   // Rows at the newlines; a newline at the very end starts no further row.
   std::vector<Row> pending;
   // Row ends are inclusive, so an empty row ends one before its start: "ab\n\ncd" gives 0 to 1, 3
   // to 2 and 4 to 5.
   S32 start = 0;
   for (S32 i = 0; i < length; ++i)
      if (text[i] == '\n')
      {
         pending.push_back(Row{start, i - 1, {}});
         start = i + 1;
      }
   // Empty text still gets one row, so each line takes up space.
   if (start < length || pending.empty())
      pending.push_back(Row{start, length - 1, {}});

   GFont* font = profileFont(*this);
   const U32 fullWidth = U32(mExtent.x);
   const U32 continuedWidth = U32(mExtent.x - mLineContinuedIndex);
   for (Row row : pending)
   {
      for (;;)
      {
         // Only the first row of the whole line has the full width; rows after a newline count as
         // continued too.
         const U32 room = layout.rows.empty() ? fullWidth : continuedWidth;
         const S32 bytes = row.end - row.start + 1;
         // A row of one character is accepted however wide it is, otherwise the loop could never
         // finish in a narrow control.
         const bool twoOrMore = bytes > 0 && codePointBytes(text, row.start) < bytes;
         if (!font || !twoOrMore || font->inkWidthN(text + row.start, U32(bytes)) <= room)
            break;
         // k: the last character of the longest prefix that fits, the first
         // character when none does; found by halving over the character
         // starts, as the ink width grows with the prefix.
         std::vector<S32> starts;
         for (S32 at = row.start; at <= row.end; at += codePointBytes(text, at))
            starts.push_back(at);
         // With this closing entry, starts[n] is the byte position just after the first n
         // characters, so the search below can work in characters and never cuts through one.
         starts.push_back(row.end + 1);
         size_t fitting = 0;
         // The search starts at 1 so that high cannot drop below 0 and wrap; fitting stays 0 when
         // not even one character fits.
         size_t low = 1, high = starts.size() - 1;
         while (low <= high)
         {
            const size_t middle = (low + high) / 2;
            if (font->inkWidthN(text + row.start, U32(starts[middle] - row.start)) <= room)
            {
               fitting = middle;
               low = middle + 1;
            }
            else
               high = middle - 1;
         }
         const S32 lastFitting = fitting > 0 ? starts[fitting - 1] : row.start;
         // The break moves back to the last blank if there is one, and that blank stays on the
         // upper row. If 8 characters of "hello world" fit, the scan goes from 7 back to 5 and the
         // next row starts at 6. Stepping by bytes is sound, as no byte inside a longer UTF-8
         // character equals a space or tab.
         S32 breakAt = lastFitting;
         for (S32 at = lastFitting; at >= row.start; --at)
            if (isBlank(text[at]))
            {
               breakAt = at;
               break;
            }
         // Includes all bytes of the last character. At least one character is used up each time,
         // so the loop moves forward.
         const S32 rowEnd = breakAt + codePointBytes(text, breakAt) - 1;
         layout.rows.push_back(Row{row.start, rowEnd, {}});
         row.start = rowEnd + 1;
      }
      layout.rows.push_back(row);
   }
}

void GuiMessageVectorCtrl::splitFragments(LineLayout& layout) const
{
   // Cuts each row into plain pieces, marked -1, and address pieces carrying their marker's index.
   // Row 0 to 17 with a marker at 4 to 13 becomes 0 to 3, 4 to 13 and 14 to 17. An address wrapped
   // over two rows gives a piece in each with the same index, so both lead to the same marker.
   for (Row& row : layout.rows)
   {
      S32 at = row.start;
      for (S32 m = 0; m < S32(layout.markers.size()) && at <= row.end; ++m)
      {
         const Marker& marker = layout.markers[size_t(m)];
         if (marker.end < at || marker.start > row.end)
            continue;
         if (marker.start > at)
            row.fragments.push_back(Fragment{at, marker.start - 1, -1});
         const S32 end = std::min(marker.end, row.end);
         row.fragments.push_back(Fragment{std::max(at, marker.start), end, m});
         at = end + 1;
      }
      // Adds the text after the last marker. An empty row gets one piece whose end lies before its
      // start, which drawing and hit tests have to check for.
      if (at <= row.end || row.fragments.empty())
         row.fragments.push_back(Fragment{at, row.end, -1});
   }
}

void GuiMessageVectorCtrl::refitRows(U32 from)
{
   S32 rows = 0;
   // Numbering resumes after the layout before the changed one: if that starts at row 4 and has 3
   // rows, the next starts at 7. Earlier layouts keep their numbers.
   if (from > 0 && from <= mLayouts.size())
      rows = mLayouts[from - 1].firstRow + S32(mLayouts[from - 1].rows.size());
   else
      from = 0;
   for (size_t i = from; i < mLayouts.size(); ++i)
   {
      mLayouts[i].firstRow = rows;
      rows += S32(mLayouts[i].rows.size());
   }
   // At least one row high, so the control does not collapse when the last line goes.
   resize(mPosition, Point2I(mExtent.x, std::max(rows, 1) * rowHeight()));
}

void GuiMessageVectorCtrl::lineInserted(U32 index)
{
   GuiScrollCtrl* scroller = dynamic_cast<GuiScrollCtrl*>(getParent());
   bool atBottom = false;
   // Must be read before refitRows changes the height, as the old bottom edge would be lost
   // afterwards.
   if (scroller)
      atBottom = scroller->getContentPosition().y + scroller->getContentExtent().y >= mPosition.y + mExtent.y;

   const char* text = vector()->getLine(index).text.c_str();
   LineLayout layout;
   findMarkers(text, layout);
   wrapRows(text, layout);
   splitFragments(layout);
   // Inserted at the vector's own index; a layout at another place would be drawn with another
   // line's text.
   mLayouts.insert(mLayouts.begin() + index, std::move(layout));
   refitRows(index);

   // A view that stood at the bottom follows the new line; one scrolled further up is not moved
   // here.
   if (atBottom)
      scroller->moveContentTo(0, INT_MAX);
}

void GuiMessageVectorCtrl::lineDeleted(U32 index)
{
   mLayouts.erase(mLayouts.begin() + index);
   refitRows(index);
}

void GuiMessageVectorCtrl::vectorDeleted()
{
   // The vector itself sent this notice, so the pointer is dropped without unregistering.
   mVector = nullptr;
   mLayouts.clear();
   resize(mPosition, Point2I(mExtent.x, rowHeight()));
}

// ---------------------------------------------------------------------------
// Drawing and clicks

void GuiMessageVectorCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   Parent::renderControl(offset, updateRect);
   MessageVector* attached = vector();
   GFont* font = profileFont(*this);
   if (!attached || !font)
      return;
   GuiControlProfile* profile = getProfile();
   const S32 height = rowHeight();
   // Kept inside the profile's colour table, since scripts can set any number.
   const U32 highest = U32(std::clamp(mMaxColorIndex, 0, S32(GuiControlProfile::FontColorCount) - 1));
   // The first line with a row inside the update rectangle, found by halving.
   const S32 firstVisibleRow = (updateRect.point.y - offset.y) / std::max(height, 1);
   // Finds the first line that starts after the wanted row, and the step back gives the line
   // holding it. With first rows 0, 3 and 4, row 2 finds the second line and steps back to the
   // first. This needs the ascending numbers refitRows keeps.
   auto first = std::upper_bound(mLayouts.begin(), mLayouts.end(), firstVisibleRow,
                                 [](S32 row, const LineLayout& layout) { return row < layout.firstRow; });
   if (first != mLayouts.begin())
      --first;
   for (auto line = first; line != mLayouts.end(); ++line)
   {
      const char* text = attached->getLine(U32(line - mLayouts.begin())).text.c_str();
      // Starts anew for each line, so a colour code carries over the rows of its own line but not
      // into the next message.
      ColorI colour = profile->mFontColor;
      for (size_t r = 0; r < line->rows.size(); ++r)
      {
         const Row& row = line->rows[r];
         Point2I pen(offset.x + (r == 0 ? 0 : mLineContinuedIndex), offset.y + height * (line->firstRow + S32(r)));
         // Rows only go downwards, so the first one below the update rectangle ends the drawing.
         if (pen.y >= updateRect.point.y + updateRect.extent.y)
            return;
         const bool visible = pen.y + height > updateRect.point.y;
         for (const Fragment& fragment : row.fragments)
         {
            const U32 bytes = U32(fragment.end - fragment.start + 1);
            if (fragment.end < fragment.start)
               continue;
            DGL::setTextBaseColor(ColorF(profile->mFontColor));
            if (fragment.marker < 0)
            {
               DGL::setModulationColor(colour);
               const U32 advance = visible ? DGL::drawTextUtf8N(font, pen, text + fragment.start, bytes,
                                                                profile->mFontColors, highest)
                                           : font->textWidthN(text + fragment.start, bytes);
               // Reads back the colour the text ended with, so that the next piece or row goes on
               // in it.
               if (visible)
                  DGL::getDrawModulation(&colour);
               pen.x += S32(advance);
            }
            else
            {
               // Addresses are drawn without the colour table, wholly in the match colour, and
               // leave colour untouched; text after the address goes on as before it.
               const U32 advance = font->textWidthN(text + fragment.start, bytes);
               if (visible)
               {
                  DGL::setModulationColor(mMatchColor);
                  DGL::drawTextUtf8N(font, pen, text + fragment.start, bytes, nullptr, 0);
                  const S32 underline = pen.y + S32(font->getBaseline()) + 1;
                  DGL::drawLineXY(pen.x, underline, pen.x + S32(advance), underline, mMatchColor);
               }
               pen.x += S32(advance);
            }
         }
      }
   }
   DGL::resetDrawModulation();
}

// Turns a point into a row, the row into a line and the x position into a piece, using the same
// indent and text widths as drawing. True with marker -1 means plain text was hit; on false the
// two outputs are left as they were.
bool GuiMessageVectorCtrl::findMarkerAt(const Point2I& localPoint, S32& line, S32& marker) const
{
   MessageVector* attached = vector();
   GFont* font = profileFont(*this);
   const S32 height = rowHeight();
   if (!attached || !font || mLayouts.empty() || height <= 0 || localPoint.x < 0 || localPoint.y < 0 ||
       localPoint.x >= mExtent.x || localPoint.y >= mExtent.y)
      return false;
   const S32 row = localPoint.y / height;
   auto found = std::upper_bound(mLayouts.begin(), mLayouts.end(), row,
                                 [](S32 wanted, const LineLayout& layout) { return wanted < layout.firstRow; });
   if (found == mLayouts.begin())
      return false;
   --found;
   const size_t rowInLine = size_t(row - found->firstRow);
   // Below the last line's rows there is nothing to hit.
   if (rowInLine >= found->rows.size())
      return false;
   S32 x = rowInLine == 0 ? 0 : mLineContinuedIndex;
   if (localPoint.x < x)
      return false;
   const char* text = attached->getLine(U32(found - mLayouts.begin())).text.c_str();
   for (const Fragment& fragment : found->rows[rowInLine].fragments)
   {
      if (fragment.end >= fragment.start)
         x += S32(font->textWidthN(text + fragment.start, U32(fragment.end - fragment.start + 1)));
      // The first piece whose right edge lies beyond the point is the one hit. With pieces 30 and
      // 80 wide, x = 45 passes the first and stops at the second, which ends at 110.
      if (x > localPoint.x)
      {
         line = S32(found - mLayouts.begin());
         marker = fragment.marker;
         return true;
      }
   }
   return false;
}

void GuiMessageVectorCtrl::onMouseDown(const GuiEventInfo& event)
{
   mMousePressed = true;
   // A press outside any text is stored as -1, which no hit on release can equal.
   if (!findMarkerAt(toLocalCoords(event.mousePoint), mPressedLine, mPressedMarker))
      mPressedLine = mPressedMarker = -1;
}

void GuiMessageVectorCtrl::onMouseUp(const GuiEventInfo& event)
{
   if (!mMousePressed)
      return;
   S32 line = -1, marker = -1;
   const bool hit = findMarkerAt(toLocalCoords(event.mousePoint), line, marker);
   // The pressed values are copied and then reset, so the state is cleared whichever way the
   // method ends.
   const S32 pressedLine = mPressedLine;
   const S32 pressedMarker = mPressedMarker;
   mPressedLine = mPressedMarker = -1;
   mMousePressed = false;
   // Dragging from one address to another, or releasing on plain text, calls nothing.
   if (!hit || marker < 0 || line != pressedLine || marker != pressedMarker)
      return;
   // The marker's positions are applied to the vector's text, so the script gets the address with
   // its original capitals. The end is inclusive, hence the + 1, and the local string keeps the
   // characters alive during the call.
   const Marker& url = mLayouts[size_t(line)].markers[size_t(marker)];
   const std::string address =
      vector()->getLine(U32(line)).text.substr(size_t(url.start), size_t(url.end - url.start + 1));
   Con::callScriptMethod(this, 2, "urlClickCallback", address.c_str());
}
