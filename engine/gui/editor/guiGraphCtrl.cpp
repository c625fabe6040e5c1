// The graph's plots: samples kept newest first, automatic sampling of script
// variables while the graph draws, and the four ways of drawing a plot.
#include "gui/editor/guiGraphCtrl.h"

#include "console/console.h"
#include "dgl/dgl.h"
#include "gui/core/guiDefaultRender.h"
#include "platform/glBinding.h"
#include "platform/platformString.h"

#include <algorithm>

// Keeps a fixed window of samples for each plot and draws all of them on every render. Samples
// arrive through addDatum, either straight from scripts or from samplePlot, which renderControl
// runs just before it draws the plot. Automatic sampling therefore happens only while the control
// is being rendered. The methods index mPlots without a range check, so callers must pass a plot
// id that isPlotId accepts.
DEFINE_SCRIPT_CLASS(GuiGraphCtrl);

GuiGraphCtrl::GuiGraphCtrl()
{
   const ColorF colors[PlotCount] = {ColorF(1, 1, 1), ColorF(1, 0, 0), ColorF(0, 1, 0),
                                     ColorF(0, 0, 1), ColorF(0, 1, 1), ColorF(0, 0, 0)};
   for (S32 i = 0; i < PlotCount; ++i)
      mPlots[i].color = colors[i];
}

bool GuiGraphCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   setActive(true);
   return true;
}

// The deque starts with SampleCount zeros, so each push drops the oldest sample and the size stays
// at 200. The maximum only rises: a peak keeps its hold on the scale even after its sample has
// dropped out.
void GuiGraphCtrl::addDatum(S32 plot, F32 value)
{
   Plot& target = mPlots[plot];
   target.samples.push_front(value);
   if (target.samples.size() > SampleCount)
      target.samples.pop_back();
   target.maximum = std::max(target.maximum, value);
}

void GuiGraphCtrl::addAutoPlot(S32 plot, const char* variable, U32 interval)
{
   // The name is interned because the plot keeps the pointer after the caller's text may be gone.
   // A non-null name is also what switches sampling on in samplePlot.
   mPlots[plot].variable = StringTable::intern(variable);
   mPlots[plot].interval = interval;
   Con::writeVariable(variable, "0");
}

bool GuiGraphCtrl::setGraphType(S32 plot, const char* typeName)
{
   static const struct
   {
      const char* name;
      GraphType type;
   } names[] = {{"Bar", Bar}, {"Filled", Filled}, {"Point", Point}, {"Polyline", Polyline}};
   for (const auto& entry : names)
      if (compareStringNoCase(entry.name, typeName) == 0)
      {
         mPlots[plot].graphType = entry.type;
         return true;
      }
   return false;
}

void GuiGraphCtrl::matchScale(const S32* plots, U32 count)
{
   // The largest maximum has to be known before the first one is written, hence two passes. Maxima
   // of 2 and 8 both become 8; a later addDatum can still raise one plot alone.
   F32 largest = 0.0f;
   for (U32 i = 0; i < count; ++i)
      largest = std::max(largest, mPlots[plots[i]].maximum);
   for (U32 i = 0; i < count; ++i)
      mPlots[plots[i]].maximum = largest;
}

void GuiGraphCtrl::samplePlot(S32 index)
{
   Plot& plot = mPlots[index];
   if (!plot.variable)
      return;
   const SimTime now = Sim::currentTime();
   // More than the interval must have passed: with an interval of 100 and a last sample at 1000, a
   // draw at 1100 takes nothing and one at 1101 does. A late draw takes one sample, not one for
   // each interval missed.
   if (now - plot.lastSampleTime <= plot.interval)
      return;
   plot.lastSampleTime = now;
   addDatum(index, Con::readFloatVariable(plot.variable, 0.0f));
   // Back to 0 after the reading, so a script that adds to the variable gets a total for each
   // sampling period.
   Con::writeVariable(plot.variable, "0");
}

void GuiGraphCtrl::drawPlot(const Plot& plot, const Point2I& offset)
{
   const S32 count = S32(plot.samples.size());
   if (count == 0)
      return;
   const S32 x = offset.x, y = offset.y, w = mExtent.x, h = mExtent.y;
   // The 1.05 leaves headroom above the highest sample: with a height of 105 and a maximum of 1
   // the scale is 100, so a sample of 1 is drawn 5 pixels below the top.
   const F32 scale = F32(h) / (plot.maximum * 1.05f);
   // The newest sample is at the left edge. With at least as many samples as pixels each takes one
   // pixel and the oldest are cut off; otherwise they spread out, so 200 samples over 400 pixels
   // put sample 3 at x + 6.
   const auto pointX = [&](S32 j) { return count >= w ? x + j : x + S32(F32(w) / F32(count) * F32(j)); };
   const auto pointTop = [&](S32 j) { return y + h - S32(plot.samples[U32(j)] * scale); };
   const S32 bottom = y + h;
   const S32 shown = std::min(count, w);

   glColor3f(plot.color.red, plot.color.green, plot.color.blue);
   switch (plot.graphType)
   {
   case Point:
      glBegin(GL_POINTS);
      for (S32 j = 0; j < shown; ++j)
         glVertex2i(pointX(j), pointTop(j));
      glEnd();
      break;
   case Polyline:
      glBegin(GL_LINE_STRIP);
      for (S32 j = 0; j < shown; ++j)
         glVertex2i(pointX(j), pointTop(j));
      glEnd();
      break;
   case Bar:
      glBegin(GL_QUADS);
      for (S32 j = 0; j < shown; ++j)
      {
         const S32 left = pointX(j > 0 ? j - 1 : 0), right = pointX(j), top = pointTop(j);
         glVertex2i(left, top);
         glVertex2i(right, top);
         glVertex2i(right, bottom);
         glVertex2i(left, bottom);
      }
      glEnd();
      break;
   case Filled:
      glBegin(GL_QUADS);
      // Each quad joins sample j to the one before it, so j starts at 1. With 200 samples and a
      // width of 100 it runs to 100, which closes the area at the right edge; count - 1 keeps the
      // index inside the deque.
      for (S32 j = 1; j <= std::min(w, count - 1); ++j)
      {
         glVertex2i(pointX(j - 1), pointTop(j - 1));
         glVertex2i(pointX(j), pointTop(j));
         glVertex2i(pointX(j), bottom);
         glVertex2i(pointX(j - 1), bottom);
      }
      glEnd();
      break;
   default:
      break;
   }
}

void GuiGraphCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   const GuiControlProfile* profile = getProfile();
   if (profile->mBorder)
      DGL::drawRectOutline(RectI(offset, mExtent), profile->mBorderColor);

   // Texturing is off so that the background and the plots take their plain colours.
   glDisable(GL_TEXTURE_2D);
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
   glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
   glBegin(GL_QUADS);
   glVertex2i(updateRect.point.x, updateRect.point.y);
   glVertex2i(updateRect.point.x + updateRect.extent.x, updateRect.point.y);
   glVertex2i(updateRect.point.x + updateRect.extent.x, updateRect.point.y + updateRect.extent.y);
   glVertex2i(updateRect.point.x, updateRect.point.y + updateRect.extent.y);
   glEnd();
   glDisable(GL_BLEND);
   glBlendFunc(GL_ONE, GL_ZERO);

   for (S32 i = 0; i < PlotCount; ++i)
   {
      samplePlot(i);
      drawPlot(mPlots[i], offset);
   }
}
