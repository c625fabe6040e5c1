// GuiSliderCtrl: a horizontal (wider than tall) or vertical slider whose thumb
// maps to a value in "range", snapping to the "ticks" marks unless Shift is
// held; drawn with lines and a raised thumb, or from the profile's bitmap
// array. Every value it computes stays finite, whatever the range, the tick
// count or the extent.
#pragma once

#include "gui/core/guiControl.h"
#include "math/point2.h"

class GuiSliderCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiSliderCtrl, GuiControl);

public:
   GuiSliderCtrl();
   static void declareFields();

   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   void setValue(const char* value) override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void onMouseEnter(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;
   // The arrows along the track (Left and Right, or Up and Down when
   // vertical) move the focused slider a tick, or a tenth of the range
   // without ticks, and end the change as a mouse release does.
   bool onKeyDown(const GuiEventInfo& event) override;

   F32 getSliderValue() const { return mValue; }
   // Clamped to the range, snapped to the ticks first when snap is set. The
   // wake's call runs no AltCommand.
   void setSliderValue(F32 value, bool snap, bool onWake = false);
   bool isValueDisplayed() const { return mDisplayValue; }
   // The thumb relative to the track's origin.
   const RectI& getThumb() const { return mThumb; }

   // The value on the nearest of ticks + 2 evenly spaced marks (ticks below
   // 0 count as 0); unchanged for fewer than 2 ticks or an empty range.
   static F32 snapToTicks(F32 value, const Point2F& range, S32 ticks);
   // Where value sits in the range, 0..1 (0 for an empty range).
   static F32 rangeFraction(F32 value, const Point2F& range);

private:
   // The value under a canvas point, before clamping.
   F32 valueAt(const Point2I& canvasPoint);
   void placeThumb();
   bool isHorizontal() const { return mExtent.x > mExtent.y; }
   bool takesMouse() const { return mActive && mAwake && mVisible; }
   void renderTicksAndTrack(const Point2I& offset);
   void renderFromBitmaps(const Point2I& offset);
   // -1 or 1 for an arrow along the track without modifiers, else 0.
   S32 arrowStep(const GuiEventInfo& event) const;

   Point2F mRange = Point2F(0.0f, 1.0f);
   S32 mTicks = 10;
   F32 mValue = 0.5f;
   RectI mThumb;
   bool mDisplayValue = false;
   bool mDepressed = false;
   bool mMouseOver = false;
   bool mHasBitmaps = false;
};
