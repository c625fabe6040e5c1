// The filter curve: knot count and values, the spline, the mouse and the
// drawing of the curve and its knots.
#include "gui/editor/guiFilterCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "platform/glBinding.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cmath>
#include <string>

// Edits a curve through evenly spaced knots, whose heights run from 0 at the bottom to 1 at the
// top. A press picks the nearest knot and sets its height, dragging goes on moving that knot, and
// the release runs the control's command. Drawing samples the same spline that getCurveValue gives
// to callers. The knot count is checked against the wanted one on waking and before each render,
// and a mismatch resets the curve to a straight line.
DEFINE_SCRIPT_CLASS(GuiFilterCtrl);

GuiFilterCtrl::GuiFilterCtrl()
{
   mActive = true;
   mFilter.setCount(U32(mControlPoints));
   identity();
}

void GuiFilterCtrl::declareFields()
{
   Parent::declareFields();
   registerField("controlPoints", TypeS32, fieldOffset(&GuiFilterCtrl::mControlPoints));
   registerField("filter", TypeF32Vector, fieldOffset(&GuiFilterCtrl::mFilter));
}

bool GuiFilterCtrl::fitKnotCount()
{
   if (mFilter.count() == wantedKnots())
      return false;
   // The old heights are not carried over to the new count; identity overwrites them all.
   mFilter.setCount(wantedKnots());
   identity();
   return true;
}

bool GuiFilterCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   fitKnotCount();
   return true;
}

void GuiFilterCtrl::onPreRender()
{
   // Catches a count changed while the control is awake, and asks for a redraw only then.
   if (fitKnotCount())
      invalidate();
}

void GuiFilterCtrl::identity()
{
   const U32 count = mFilter.count();
   if (count == 1)
      mFilter[0] = 0.0f;
   // Five knots become 0, 0.25, 0.5, 0.75 and 1. The test for more than one knot keeps the divisor
   // from being zero.
   for (U32 i = 0; count > 1 && i < count; ++i)
      mFilter[i] = F32(i) / F32(count - 1);
}

void GuiFilterCtrl::setKnots(const F32* values, U32 count)
{
   mFilter.setCount(count);
   for (U32 i = 0; i < count; ++i)
      mFilter[i] = values[i];
   // Keeps the "controlPoints" field equal to the number of knots now held.
   mControlPoints = S32(count);
}

const char* GuiFilterCtrl::getValue()
{
   // "%1.5f " of a knot in 0..1 takes 8 bytes; values set from scripts may
   // be longer, so each is measured.
   std::string text;
   // Room enough for the largest F32: 39 digits, a sign, the point, five decimals, the space and
   // the terminator take 48 bytes.
   char knot[64];
   for (U32 i = 0; i < mFilter.count(); ++i)
   {
      formatString(knot, sizeof(knot), "%1.5f ", double(mFilter[i]));
      text += knot;
   }
   return Con::copyResultText(text.c_str());
}

F32 GuiFilterCtrl::getCurveValue(F32 x) const
{
   const U32 count = mFilter.count();
   if (count < 2)
      return 0.0f;
   x = std::clamp(x, 0.0f, 1.0f) * F32(count - 1);
   const U32 i = U32(std::floor(x));
   // At x = 1 there is no knot to the right to blend towards, so the last one is the answer.
   if (i >= count - 1)
      return std::clamp(mFilter[count - 1], 0.0f, 1.0f);
   const F32 t = x - F32(i);
   const F32 p1 = mFilter[i];
   const F32 p2 = mFilter[i + 1];
   // The end segments lack an outer neighbour, so one is extended in a straight line from the two
   // knots at hand.
   const F32 p0 = i > 0 ? mFilter[i - 1] : p1 + (p1 - p2);
   const F32 p3 = i + 2 < count ? mFilter[i + 2] : p2 + (p2 - p1);
   // A Catmull-Rom spline, which passes through its knots. For knots 0, 0.5, 1 and x = 0.25, i is
   // 0, t is 0.5, p0 is -0.5 and the result is 0.25. Between uneven knots it can overshoot, hence
   // the clamp below.
   const F32 value = 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t +
                             (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t * t * t);
   return std::clamp(value, 0.0f, 1.0f);
}

F32 GuiFilterCtrl::valueAtHeight(S32 localY) const
{
   const F32 height = F32(mExtent.y);
   // Height 100 and y 25 give 0.75; points above the control give 1 and points below it 0.
   return 1.0f - std::min(height, std::max(F32(localY), 0.0f)) / height;
}

void GuiFilterCtrl::onMouseDown(const GuiEventInfo& event)
{
   lockMouse();
   setFirstResponder();
   // Below two knots there is no spacing to pick a knot by.
   const U32 count = mFilter.count();
   if (count < 2)
      return;
   const Point2I local = toLocalCoords(event.mousePoint);
   const F32 spacing = F32(mExtent.x - 4) / F32(count - 1);
   // Adding half a spacing rounds to the nearest knot: with width 104 and five knots the spacing
   // is 25, and x = 40 gives 2.1, so knot 2. The clamp covers presses near or past the ends.
   mCurKnot = std::clamp(S32((spacing * 0.5f + F32(local.x)) / spacing), 0, S32(count - 1));
   mFilter[U32(mCurKnot)] = valueAtHeight(local.y);
   invalidate();
}

void GuiFilterCtrl::onMouseDragged(const GuiEventInfo& event)
{
   lockMouse();
   setFirstResponder();
   // The count may have changed since the press, so the index is checked again before use.
   if (mFilter.count() < 2 || mCurKnot < 0 || U32(mCurKnot) >= mFilter.count())
      return;
   mFilter[U32(mCurKnot)] = valueAtHeight(toLocalCoords(event.mousePoint).y);
   invalidate();
}

void GuiFilterCtrl::onMouseUp(const GuiEventInfo& event)
{
   unlockMouse();
   if (mCommand && *mCommand)
      Con::evaluateText(mCommand, false, nullptr);
}

void GuiFilterCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   const S32 x = offset.x, y = offset.y, w = mExtent.x, h = mExtent.y;
   const RectI bounds(offset, mExtent);
   DGL::fillRect(bounds, ColorI(255, 255, 255, 255));
   DGL::drawRectOutline(bounds, ColorI(0, 0, 0, 255));

   glDisable(GL_TEXTURE_2D);
   glDisable(GL_BLEND);
   glColor3f(0.9f, 0.9f, 0.9f);
   glBegin(GL_LINES);
   // The light diagonal shows the straight-line curve for comparison.
   glVertex2i(x + 2, y + h - 2);
   glVertex2i(x + w - 2, y + 2);
   glEnd();

   const S32 innerWidth = w - 4, innerHeight = h - 4;
   glColor3f(0.4f, 0.4f, 0.4f);
   glBegin(GL_LINE_STRIP);
   // One sample per pixel column; screen y grows downwards, so the value is flipped.
   for (S32 i = 0; i < innerWidth; ++i)
      glVertex2i(x + 2 + i, y + 2 + S32((1.0f - getCurveValue(F32(i) / F32(innerWidth))) * F32(innerHeight)));
   glEnd();

   // A lone knot stands at the left edge.
   const U32 count = mFilter.count();
   const F32 spacing = count > 1 ? F32(innerWidth) / F32(count - 1) : 0.0f;
   for (U32 j = 0; j < count; ++j)
   {
      // The square's corner leaves out the curve's 2 pixel inset, which puts the middle of the 5
      // pixel square on the curve.
      const S32 knotX = x + S32(spacing * F32(j));
      const S32 knotY = y + S32(F32(innerHeight) - F32(innerHeight) * mFilter[j]);
      DGL::fillRect(RectI(knotX, knotY, 5, 5), ColorI(255, 0, 0, 255));
   }
   renderChildren(offset, updateRect);
}
