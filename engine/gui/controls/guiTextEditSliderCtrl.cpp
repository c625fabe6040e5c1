// The numeric slider edit: its value, format check, arrow stepping on
// simulation time, drags and drawing of the arrow column.
#include "gui/controls/guiTextEditSliderCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simEvents.h"
#include "dgl/dgl.h"
#include "gui/core/guiCanvas.h"
#include "platform/cLocale.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Keeps a number beside the edited text and turns one into the other: text is parsed and clamped
// to the range, then written back through the format. A press on the arrow column changes the
// value at once. Holding it, or dragging above or below the control, sets a rate that stepValue
// adds up on each draw, so repeats advance only while the control is rendered. Releasing the mouse
// clears the rate and the arrow state.
DEFINE_SCRIPT_CLASS(GuiTextEditSliderCtrl);

namespace
{
const char* const DefaultFormat = "%3.2f";
// Fraction of an increment added per draw for each full RepeatDelayMs an arrow has been held.
const F32 ArrowRate = 0.15f;
const U32 RepeatDelayMs = 750;

// Up to max digits at text; returns how many were read.
U32 skipDigits(const char*& text, U32 max)
{
   // Advances the caller's pointer past the digits read, so a further digit there means the number
   // was longer than max.
   U32 count = 0;
   while (count < max && std::isdigit(static_cast<unsigned char>(*text)))
   {
      ++text;
      ++count;
   }
   return count;
}
} // namespace

GuiTextEditSliderCtrl::GuiTextEditSliderCtrl()
{
   mFormat = StringTable::intern(DefaultFormat);
}

void GuiTextEditSliderCtrl::declareFields()
{
   Parent::declareFields();
   // Stored unchecked; formatValue tests it at each use and falls back to DefaultFormat.
   registerField("format", TypeString, fieldOffset(&GuiTextEditSliderCtrl::mFormat));
   registerField("range", TypePoint2F, fieldOffset(&GuiTextEditSliderCtrl::mRange));
   registerField("increment", TypeF32, fieldOffset(&GuiTextEditSliderCtrl::mIncrement));
}

// Accepts a format only if it consumes exactly one double, as snprintf is given just that. "%3.2f"
// and "%g%%" pass; "%d", "%s", "%*f" and plain text do not.
bool GuiTextEditSliderCtrl::isSafeFormat(const char* format)
{
   if (!format)
      return false;
   U32 conversions = 0;
   for (const char* at = format; *at;)
   {
      if (*at != '%')
      {
         ++at;
         continue;
      }
      ++at;
      if (*at == '%')
      {
         ++at;
         continue;
      }
      while (*at && std::strchr("-+ #0", *at))
         ++at;
      // Width is limited to two digits: "%12f" passes, while "%123f" leaves a digit after
      // skipDigits and is refused.
      if (std::isdigit(static_cast<unsigned char>(*at)) && skipDigits(at, 2) == 2 &&
          std::isdigit(static_cast<unsigned char>(*at)))
         return false;
      if (*at == '.')
      {
         ++at;
         skipDigits(at, 2);
         if (std::isdigit(static_cast<unsigned char>(*at)))
            return false;
      }
      // The end test must come first, because strchr also finds the terminating zero and the loop
      // would then run past the string.
      if (!*at || !std::strchr("eEfFgG", *at))
         return false;
      ++at;
      ++conversions;
   }
   return conversions == 1;
}

std::string GuiTextEditSliderCtrl::formatValue(const char* format, double value)
{
   const char* used = isSafeFormat(format) ? format : DefaultFormat;
   CLocaleScope locale;
   // The first call only measures; the second writes into a buffer with one extra place for the
   // terminator.
   const int size = std::snprintf(nullptr, 0, used, value);
   if (size <= 0)
      return std::string();
   std::vector<char> text(size_t(size) + 1);
   std::snprintf(text.data(), text.size(), used, value);
   return std::string(text.data(), size_t(size));
}

void GuiTextEditSliderCtrl::clampValue()
{
   if (mValue < mRange.x)
      mValue = mRange.x;
   else if (mValue > mRange.y)
      mValue = mRange.y;
}

void GuiTextEditSliderCtrl::rebuildText()
{
   // Calls the base setText explicitly, since this class's own setText ends here and would recurse
   // without end.
   GuiTextEditCtrl::setText(formatValue(mFormat, double(mValue)).c_str());
}

void GuiTextEditSliderCtrl::setText(const char* text)
{
   {
      CLocaleScope locale;
      // Null or non-numeric text parses as 0, which clampValue then moves into the range.
      mValue = F32(std::strtod(text ? text : "", nullptr));
   }
   clampValue();
   rebuildText();
}

void GuiTextEditSliderCtrl::onMouseDown(const GuiEventInfo& event)
{
   {
      CLocaleScope locale;
      // Typing changes only the text, so the value is read back before stepping: with "5" typed
      // and an increment of 1, the up arrow gives 6.
      mValue = F32(std::strtod(getEditText(), nullptr));
   }
   mPressTime = U32(Sim::currentTime());
   if (!getParent())
      return;
   const Point2I origin = toGlobalCoords(Point2I(0, 0));
   if (event.mousePoint.x <= origin.x + mExtent.x - ArrowWidth)
   {
      Parent::onMouseDown(event);
      return;
   }
   // The lower half (the greater y) is the down arrow, as it is drawn.
   if (event.mousePoint.y > origin.y + mExtent.y / 2)
   {
      mArrowState = ArrowDownHeld;
      mValue -= mIncrement;
      mRate = -ArrowRate;
   }
   else
   {
      mArrowState = ArrowUpHeld;
      mValue += mIncrement;
      mRate = ArrowRate;
   }
   clampValue();
   rebuildText();
   lockMouse();
}

void GuiTextEditSliderCtrl::onMouseDragged(const GuiEventInfo& event)
{
   // A held arrow keeps its direction wherever the mouse moves; only other drags set the rate by
   // distance.
   if (mArrowState == ArrowUpHeld || mArrowState == ArrowDownHeld)
      return;
   mArrowState = ArrowDragging;
   const S32 top = toGlobalCoords(Point2I(0, 0)).y;
   const S32 height = mExtent.y;
   const S32 y = event.mousePoint.y;
   if (y < top)
   {
      const S32 span = std::min(top, 100);
      // Speed grows with distance over at most 100 pixels, or up to the canvas top if nearer. With
      // top 300 and y 250 the rate is 1 - 50/100 = 0.5. Testing top avoids dividing by a zero
      // span.
      mRate = top > 0 ? 1.0f - F32(y - (top - span)) / F32(span) : 1.0f;
   }
   else if (y > top + height)
   {
      GuiCanvas* canvas = getCanvas();
      const S32 room = (canvas ? canvas->getExtent().y : 0) - height - top;
      const S32 span = std::min(room, 100);
      mRate = room > 0 ? -F32(y - height - top) / F32(span) : -1.0f;
   }
   else
   {
      // Back between the top and bottom edges, stepping stops and the drag selects text again.
      mArrowState = ArrowNone;
      Parent::onMouseDragged(event);
   }
   mRate = std::clamp(mRate, -1.0f, 1.0f);
}

void GuiTextEditSliderCtrl::onMouseUp(const GuiEventInfo& event)
{
   mRate = 0.0f;
   unlockMouse();
   Parent::onMouseUp(event);
   if (!cursorInControl() && mCommand && *mCommand)
   {
      Con::evaluateText(mCommand, false, nullptr);
      // The command may have deleted the control, so no member may be touched before this test.
      if (!isRegistered())
         return;
   }
   mArrowState = ArrowNone;
}

void GuiTextEditSliderCtrl::stepValue()
{
   if (mArrowState == ArrowNone)
      return;
   const U32 elapsed = U32(Sim::currentTime()) - mPressTime;
   if (elapsed <= RepeatDelayMs && mArrowState != ArrowDragging)
      return;
   if (mArrowState != ArrowDragging)
   {
      // Integer division raises the rate in stages: after 1600 ms, steps is 2 and the rate 0.3, so
      // the fourth draw reaches 1.2 and moves the value. From seven steps on, the clamp holds it
      // at one increment per draw.
      const F32 steps = F32(elapsed / RepeatDelayMs);
      mRate = std::clamp(steps * (mArrowState == ArrowUpHeld ? ArrowRate : -ArrowRate), -1.0f, 1.0f);
   }
   mAccumulator += mRate;
   if (mAccumulator >= 1.0f || mAccumulator <= -1.0f)
   {
      mValue += mRate > 0.0f ? mIncrement : -mIncrement;
      // Takes off one whole step and carries the rest, so 1.2 leaves 0.2 for the next draws.
      mAccumulator += mAccumulator > 0.0f ? -1.0f : 1.0f;
      clampValue();
      rebuildText();
   }
}

void GuiTextEditSliderCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   // Runs before the base draws, so a stepped value shows in the same frame.
   stepValue();
   Parent::renderControl(offset, updateRect);

   const GuiControlProfile* profile = getProfile();
   const S32 height = mExtent.y;
   const S32 left = offset.x + mExtent.x - ArrowWidth;
   const S32 centre = left + ArrowWidth / 2;
   const S32 middle = offset.y + height / 2;
   DGL::fillRectCorners(Point2I(left + 1, offset.y + 1), Point2I(left + 13, offset.y + height - 1),
                        profile->mFillColor);
   DGL::drawLineXY(left, offset.y, left, offset.y + height, profile->mFontColor);
   DGL::drawLineXY(left, middle, left + ArrowWidth, middle, profile->mFontColor);

   const ColorI black(0, 0, 0, 255);
   const bool upHeld = mArrowState == ArrowUpHeld;
   const bool downHeld = mArrowState == ArrowDownHeld;
   // A held arrow shifts one pixel outwards: at offset 0 and height 20, the up arrow's base goes
   // from 9 to 8 and its tip from 2 to 1.
   const S32 upBase = upHeld ? middle - 2 : middle - 1;
   DGL::fillTriangle(Point2I(centre, offset.y + (upHeld ? 1 : 2)), Point2I(left + 11, upBase),
                     Point2I(left + 3, upBase), black);
   const S32 downBase = downHeld ? middle + 3 : middle + 2;
   DGL::fillTriangle(Point2I(centre, offset.y + height - (downHeld ? 1 : 2)), Point2I(left + 11, downBase),
                     Point2I(left + 3, downBase), black);
}
