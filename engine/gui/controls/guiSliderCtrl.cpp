// The slider: its value rules (snapping, clamping, the thumb's place), the
// mouse, the arrow keys and the drawing. Fractions along the track are
// computed in doubles and held to 0..1 before they become pixels.
#include "gui/controls/guiSliderCtrl.h"

#include "audio/audioLayer.h"
#include "audio/audioProfile.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/core/guiDefaultRender.h"
#include "math/mathScalar.h"
#include "platform/keyCodes.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cmath>

// Turns mouse positions, arrow keys and script values into one number held in a range, and draws
// it. Input handlers work out a candidate value and pass it to setSliderValue, which snaps,
// clamps, moves the thumb, writes the bound variable and runs AltCommand. placeThumb leaves the
// thumb rectangle that both drawing paths read. onWake chooses between those paths and decides
// whether the number is printed, so it has to run before the first draw. Script can remove the
// control during a callback, hence the isRegistered checks before further work.
DEFINE_SCRIPT_CLASS(GuiSliderCtrl);

namespace
{
// Width and height for a horizontal slider; placeThumb swaps them for a vertical one.
const Point2I ThumbSize(8, 20);
// The inset applies at both ends, so TrackShortening has to stay twice this number.
const S32 TrackInset = 5;
const S32 TrackShortening = 10;

// A fraction fit for pixel arithmetic: finite and within 0..1.
F64 heldFraction(F64 fraction)
{
   // Tested before the clamp, since std::clamp hands a NaN straight back. An infinite fraction
   // also becomes 0, not 1.
   if (!std::isfinite(fraction))
      return 0.0;
   return std::clamp(fraction, 0.0, 1.0);
}

// The pixel of mark i of count + 1 even steps over length pixels.
S32 markPosition(S32 length, S64 steps, S64 i)
{
   // With length 100 and 11 steps, mark 3 falls at 27.27 and is drawn at pixel 27.
   return S32(std::trunc(F64(length) / F64(steps) * F64(i)));
}

// The tick count drawn over a track of that many pixels: no more marks
// than pixels.
S32 drawnTicks(S32 ticks, S32 trackPixels)
{
   // The drawing loops add a mark at each end, hence the 2: a track of 100 pixels gets at most 98
   // ticks and 100 marks. The inner max keeps the upper bound from dropping below the lower one,
   // which std::clamp doesn't allow.
   return std::clamp(ticks, 0, std::max(trackPixels - 2, 0));
}

bool shiftHeld(const GuiEventInfo& event)
{
   return (event.modifier & InputModifier::Shift) != 0;
}
} // namespace

GuiSliderCtrl::GuiSliderCtrl()
{
   mActive = true;
}

void GuiSliderCtrl::declareFields()
{
   Parent::declareFields();
   openFieldGroup("Slider");
   // A value loaded through these fields is brought into the range when onWake passes it to
   // setSliderValue.
   registerField("range", TypePoint2F, fieldOffset(&GuiSliderCtrl::mRange));
   registerField("ticks", TypeS32, fieldOffset(&GuiSliderCtrl::mTicks));
   registerField("value", TypeF32, fieldOffset(&GuiSliderCtrl::mValue));
   closeFieldGroup("Slider");
}

F32 GuiSliderCtrl::rangeFraction(F32 value, const Point2F& range)
{
   // Taken in doubles because the distance between two large floats can overflow a float. A
   // reversed range works too: 12.5 in 20..10 gives -7.5 / -10 = 0.75.
   const F64 span = F64(range.y) - F64(range.x);
   if (span == 0.0)
      return 0.0f;
   return F32(heldFraction((F64(value) - F64(range.x)) / span));
}

F32 GuiSliderCtrl::snapToTicks(F32 value, const Point2F& range, S32 ticks)
{
   if (ticks <= 1)
      return value;
   // The ticks lie between the two ends, so 3 ticks over 0..1 make 4 steps of 0.25.
   const F64 step = (F64(range.y) - F64(range.x)) / (F64(ticks) + 1.0);
   if (step == 0.0 || !std::isfinite(step))
      return value;
   // Adding a half before truncating rounds to the nearest mark: with steps of 0.25, 0.4 gives 1.6
   // + 0.5 = 2.1, so mark 2 and the value 0.5.
   const F64 snapped = F64(range.x) + step * std::trunc((F64(value) - F64(range.x)) / step + 0.5);
   return std::isfinite(snapped) ? F32(snapped) : value;
}

void GuiSliderCtrl::setSliderValue(F32 value, bool snap, bool onWake)
{
   if (snap)
      value = snapToTicks(value, mRange, mTicks);
   // A NaN or an infinity falls back to the start of the range; even positive infinity doesn't go
   // to the far end.
   if (!std::isfinite(value))
      value = mRange.x;
   mValue = clampF32(value, mRange.x, mRange.y);
   placeThumb();
   writeBoundVariableFloat(mValue);
   invalidate();
   // Kept last, because the script may remove the control; callers that go on afterwards test
   // isRegistered first.
   if (!onWake)
      runAltCommand();
}

void GuiSliderCtrl::placeThumb()
{
   const F64 fraction = rangeFraction(mValue, mRange);
   if (!isHorizontal())
   {
      // Centres the thumb across the width: 30 wide gives 30 - 9 = 21, and 10 - 10 puts the
      // thumb's left edge at 0 from the track's origin.
      const S32 trackLength = mExtent.x - (TrackShortening + ThumbSize.x) / 2;
      mThumb.point.x = trackLength / 2 - ThumbSize.y / 2;
      mThumb.point.y = S32(std::trunc(fraction * mExtent.y)) - ThumbSize.x / 2;
      mThumb.extent = Point2I(ThumbSize.y, ThumbSize.x);
   }
   else
   {
      const S32 trackLength = std::max(mExtent.x - (TrackShortening + ThumbSize.x) / 2, 0);
      // The fraction marks the thumb's centre, so half its width is taken off: 109 wide at 0.5
      // gives 50 - 4 = 46.
      mThumb.point.x = S32(std::trunc(fraction * trackLength)) - ThumbSize.x / 2;
      // With the number shown, the thumb is centred on row 10 and not halfway down, which leaves
      // the space below it for the text. renderTicksAndTrack uses the same row.
      mThumb.point.y = (mDisplayValue ? 10 : mExtent.y / 2) - ThumbSize.y / 2;
      mThumb.extent = ThumbSize;
   }
}

void GuiSliderCtrl::setValue(const char* value)
{
   // Script values are clamped but not snapped, so they may rest between two ticks.
   setSliderValue(parseFloat(value ? value : ""), false);
}

bool GuiSliderCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   GuiControlProfile* profile = getProfile();
   const GFont* font = profile->getFont();
   const S32 fontHeight = font ? S32(font->getHeight()) : 0;
   // The number needs the font's height plus 16 pixels: a 14-pixel font shows it from a height of
   // 30. This has to be settled before setSliderValue, because placeThumb reads it.
   mDisplayValue = mExtent.y >= fontHeight + ThumbSize.y - 4;
   setSliderValue(mValue, false, true);
   // renderFromBitmaps indexes pieces 0 to 4, so fewer than five means drawing with lines.
   mHasBitmaps = profile->buildBitmapArray() > 4;
   return true;
}

F32 GuiSliderCtrl::valueAt(const Point2I& canvasPoint)
{
   const Point2I local = toLocalCoords(canvasPoint);
   F64 fraction = 0.0;
   if (isHorizontal())
   {
      const S32 trackLength = mExtent.x - TrackShortening;
      // Measured from the inset track: 110 wide leaves 100 pixels, so a local x of 30 is a
      // fraction of 0.25, or 50 in a range of 0..200.
      if (trackLength > 0)
         fraction = F64(local.x - TrackInset) / F64(trackLength);
   }
   else if (mExtent.y > 0)
      fraction = F64(local.y) / F64(mExtent.y);
   return F32(F64(mRange.x) + heldFraction(fraction) * (F64(mRange.y) - F64(mRange.x)));
}

void GuiSliderCtrl::onMouseDown(const GuiEventInfo& event)
{
   if (!takesMouse())
      return;
   lockMouse();
   setFirstResponder();
   // Taking the focus may have removed the control.
   if (!isRegistered())
      return;
   mDepressed = true;
   setSliderValue(valueAt(event.mousePoint), !shiftHeld(event));
}

void GuiSliderCtrl::onMouseDragged(const GuiEventInfo& event)
{
   if (!takesMouse())
      return;
   F32 value = clampF32(valueAt(event.mousePoint), mRange.x, mRange.y);
   const bool snap = !shiftHeld(event);
   if (snap && mTicks > 2)
      value = snapToTicks(value, mRange, mTicks);
   // Runs before the new value is stored, so a handler that asks for the value gets the previous
   // one.
   Con::callScriptMethod(this, 1, "onMouseDragged");
   if (!isRegistered())
      return;
   setSliderValue(value, snap);
}

void GuiSliderCtrl::onMouseUp(const GuiEventInfo&)
{
   if (!takesMouse())
      return;
   // The press and the mouse lock are released before Command runs, since its script may remove
   // the control.
   mDepressed = false;
   unlockMouse();
   if (isRegistered())
      runCommand();
}

S32 GuiSliderCtrl::arrowStep(const GuiEventInfo& event) const
{
   if (event.modifier != 0)
      return 0;
   // Up lowers a vertical slider because its values grow downwards, as in valueAt.
   const U8 lower = isHorizontal() ? KeyCode::Left : KeyCode::Up;
   const U8 higher = isHorizontal() ? KeyCode::Right : KeyCode::Down;
   return event.keyCode == lower ? -1 : event.keyCode == higher ? 1 : 0;
}

bool GuiSliderCtrl::onKeyDown(const GuiEventInfo& event)
{
   const S32 step = arrowStep(event);
   if (step == 0 || !takesMouse())
      return Parent::onKeyDown(event);
   const F64 span = F64(mRange.y) - F64(mRange.x);
   // Has to equal the step of snapToTicks, because the result is snapped next. From 0.3 with steps
   // of 0.25, one press gives 0.55 and lands on 0.5.
   const F64 tick = mTicks > 1 ? span / (F64(mTicks) + 1.0) : span / 10.0;
   setSliderValue(F32(F64(mValue) + step * tick), true);
   if (isRegistered())
      runCommand();
   return true;
}

void GuiSliderCtrl::onMouseEnter(const GuiEventInfo&)
{
   invalidate();
   // Coming back in the middle of a drag restores the pressed state without the hover sound.
   if (holdsMouseLock())
   {
      mDepressed = true;
      mMouseOver = true;
      return;
   }
   if (mActive)
   {
      // Without a sound device the layer gives no handle: silence.
      AudioProfile* sound = getProfile()->mSoundButtonOver.get();
      if (AudioLayer* layer = sound ? audioLayer() : nullptr)
         if (const U32 handle = layer->createSoundFromProfile(sound, nullptr))
            layer->playSoundHandle(handle);
   }
   mMouseOver = true;
}

void GuiSliderCtrl::onMouseLeave(const GuiEventInfo&)
{
   invalidate();
   // The lock itself stays, so dragging goes on outside the control.
   if (holdsMouseLock())
      mDepressed = false;
   mMouseOver = false;
}

void GuiSliderCtrl::renderFromBitmaps(const Point2I& offset)
{
   const GuiControlProfile& profile = *getProfile();
   const S32 trackStart = offset.x + TrackInset;
   const S32 trackLength = mExtent.x - TrackShortening;
   const S32 ticks = drawnTicks(mTicks, trackLength);
   if (ticks != 0)
   {
      const S32 markTop = offset.y + mExtent.y / 2 + 5;
      // Runs to ticks + 1 inclusive, which takes in the marks at both ends.
      for (S64 i = 0; i <= S64(ticks) + 1; ++i)
      {
         const S32 x = markPosition(trackLength + 1, S64(ticks) + 1, i) + trackStart + 1;
         DGL::drawLineXY(x, markTop, x, markTop + 7, ColorI(0, 0, 0));
      }
      const ColorI grey(230, 230, 230);
      // A second pass one pixel to the right and lower, giving each black mark a light edge.
      for (S64 i = 0; i <= S64(ticks) + 1; ++i)
      {
         const S32 x = markPosition(trackLength + 1, S64(ticks) + 1, i) + trackStart + 2;
         DGL::drawLineXY(x, markTop + 1, x, markTop + 9, grey);
      }
   }
   const TextureEntry* texture = profile.getTexture().entry();
   const Vector<RectI>& pieces = profile.bitmapArrayRects();
   if (!texture)
      return;
   DGL::resetDrawModulation();
   const S32 y = offset.y + mExtent.y / 4;
   const RectI& left = pieces[0];
   const RectI& middle = pieces[1];
   const RectI& right = pieces[2];
   DGL::blitTextureRegion(texture, Point2I(offset.x, y), left, 0);
   DGL::blitTextureRegion(texture, Point2I(offset.x + mExtent.x - right.extent.x, y), right, 0);
   // Leaves out the outermost column on each side of the middle piece before it is stretched
   // between the two ends.
   const RectI middleSource(middle.point.x + 1, middle.point.y, middle.extent.x - 2, middle.extent.y);
   const RectI middleDestination(offset.x + left.extent.x, y, mExtent.x - left.extent.x - right.extent.x,
                                 middle.extent.y);
   // Nothing is left to fill when the end pieces cover the whole width.
   if (middleDestination.extent.x > 0 && middleSource.extent.x > 0)
      DGL::blitTexture(texture, middleDestination, middleSource, 0, 0.0f, false);
   const RectI& thumb = pieces[mMouseOver ? 4 : 3];
   DGL::blitTextureRegion(texture, Point2I(trackStart + mThumb.point.x, offset.y), thumb, 0);
}

void GuiSliderCtrl::renderTicksAndTrack(const Point2I& offset)
{
   const S32 trackStart = offset.x + TrackInset;
   const S32 trackLength = mExtent.x - TrackShortening;
   const ColorI black(0, 0, 0);
   if (isHorizontal())
   {
      const S32 y = offset.y + (mDisplayValue ? 10 : mExtent.y / 2);
      DGL::drawLineXY(trackStart, y, trackStart + trackLength, y, black);
      const S32 ticks = drawnTicks(mTicks, trackLength);
      for (S64 i = 0; i <= S64(ticks) + 1; ++i)
      {
         // One less than the track's length keeps the last mark on the track.
         const S32 x = markPosition(trackLength - 1, S64(ticks) + 1, i) + trackStart;
         DGL::drawLineXY(x, y - 5, x, y + 5, black);
      }
   }
   else
   {
      const S32 x = trackStart + trackLength / 2;
      DGL::drawLineXY(x, offset.y, x, offset.y + mExtent.y, black);
      const S32 ticks = drawnTicks(mTicks, mExtent.y);
      for (S64 i = 0; i <= S64(ticks) + 1; ++i)
      {
         const S32 y = markPosition(mExtent.y - 1, S64(ticks) + 1, i) + offset.y;
         DGL::drawLineXY(x - 5, y, x + 5, y, black);
      }
   }
   drawRaisedBox(RectI(trackStart + mThumb.point.x, offset.y + mThumb.point.y, mThumb.extent.x, mThumb.extent.y),
                 *getProfile());
}

void GuiSliderCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   if (mHasBitmaps)
      renderFromBitmaps(offset);
   else
      renderTicksAndTrack(offset);

   const GuiControlProfile& profile = *getProfile();
   GFont* font = profile.getFont();
   if (mDisplayValue && font)
   {
      char text[20];
      // Three significant digits: 0.33333 prints as 0.333 and 1234.5 as 1.23e+03.
      formatString(text, sizeof(text), "%0.3g", mValue);
      const S32 textWidth = S32(font->textWidth(text));
      const S32 trackStart = offset.x + TrackInset;
      S32 x = trackStart + mThumb.point.x + mThumb.extent.x / 2 - textWidth / 2;
      // Held inside the control; the left edge wins when the text is wider than the control.
      x = std::max(std::min(x, offset.x + mExtent.x - textWidth), offset.x);
      const S32 y = offset.y + mThumb.point.y + mThumb.extent.y - 2;
      DGL::setModulationColor(profile.mFontColor);
      DGL::drawTextUtf8(font, Point2I(x, y), text, profile.mFontColors);
   }
   renderChildren(offset, updateRect);
}
