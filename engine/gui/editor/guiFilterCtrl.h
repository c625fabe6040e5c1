// GuiFilterCtrl: an editable response curve. A row of knots between 0 and 1,
// dragged up and down with the mouse and joined by a Catmull-Rom spline;
// scripts read the knot values back.
#pragma once

#include "core/tVector.h"
#include "gui/core/guiControl.h"

class GuiFilterCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiFilterCtrl, GuiControl);

public:
   GuiFilterCtrl();
   static void declareFields();

   bool onWake() override;
   void onPreRender() override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void onMouseUp(const GuiEventInfo& event) override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;

   // Every knot "%1.5f " in turn; the text grows with the knots.
   const char* getValue() override;
   // The knots are the values, as many as given, not clamped.
   void setKnots(const F32* values, U32 count);
   // The knots on a straight line from 0 to 1; a lone knot is 0.
   void identity();
   // The curve at x (0..1), clamped to 0..1; 0 with fewer than two knots.
   F32 getCurveValue(F32 x) const;
   const Vector<F32>& knots() const { return mFilter; }

private:
   // A negative "controlPoints" counts as none.
   U32 wantedKnots() const { return mControlPoints > 0 ? U32(mControlPoints) : 0; }
   // True when the knot count had to follow "controlPoints".
   bool fitKnotCount();
   F32 valueAtHeight(S32 localY) const;

   S32 mControlPoints = 7;
   Vector<F32> mFilter;
   S32 mCurKnot = 0;
};
