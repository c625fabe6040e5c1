// GuiGraphCtrl: up to six scrolling plots of 200 samples each, fed by scripts
// or sampled from script variables at a fixed interval (frame times, for
// instance), drawn as points, a line, a filled area or bars.
#pragma once

#include "console/objects/simEvents.h"
#include "gui/core/guiControl.h"
#include "math/color.h"

#include <deque>

class GuiGraphCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiGraphCtrl, GuiControl);

public:
   static const S32 PlotCount = 6;
   static const U32 SampleCount = 200;

   enum GraphType : S32
   {
      Point = 0,
      Polyline = 1,
      Filled = 2,
      Bar = 3
   };

   struct Plot
   {
      StringEntry variable = nullptr;
      U32 interval = 0;
      SimTime lastSampleTime = 0;
      ColorF color;
      // Newest first.
      std::deque<F32> samples = std::deque<F32>(SampleCount, 0.0f);
      F32 maximum = 1.0f;
      S32 graphType = Polyline;
   };

   GuiGraphCtrl();

   bool onWake() override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;

   static bool isPlotId(S32 plot) { return plot >= 0 && plot < PlotCount; }
   void addDatum(S32 plot, F32 value);
   F32 getDatum(S32 plot, U32 sample) const { return mPlots[plot].samples[sample]; }
   // The variable is set to 0 and sampled every interval while drawing.
   void addAutoPlot(S32 plot, const char* variable, U32 interval);
   void removeAutoPlot(S32 plot) { mPlots[plot].variable = nullptr; }
   // False, the type unchanged, for a name that is none of the four.
   bool setGraphType(S32 plot, const char* typeName);
   // Every plot gets the largest maximum among them, at least 0.
   void matchScale(const S32* plots, U32 count);
   const Plot& plot(S32 index) const { return mPlots[index]; }

private:
   void samplePlot(S32 index);
   void drawPlot(const Plot& plot, const Point2I& offset);

   Plot mPlots[PlotCount];
};
