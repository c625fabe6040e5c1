// The graph control's script methods: samples added and read by plot, automatic
// sampling of a variable, the drawing style and shared scales. A plot id out
// of range prints "Invalid plotID." and changes nothing.
#include "gui/editor/guiGraphCtrl.h"

#include "console/console.h"
#include "gui/core/guiScriptMethod.h"

namespace
{
// Checks script arguments before they reach the graph control, whose own methods index their plots
// unchecked. Each method first passes its plot id through readPlotId, which stores the number in
// "plot" even when it is out of range, so the value may be used only after a true result. A failed
// check prints the error and ends the call before the control is touched.
bool readPlotId(const ScriptArgs& args, S32 index, S32& plot)
{
   plot = args.getInt(index);
   if (GuiGraphCtrl::isPlotId(plot))
      return true;
   Con::printError("Invalid plotID.");
   return false;
}
} // namespace

GUI_SCRIPT_METHOD(GuiGraphCtrl, addDatum, void, 4, 4, "(plotID, value) Adds a sample at the front of the plot.")
{
   S32 plot;
   if (readPlotId(args, 0, plot))
      object->addDatum(plot, args.getFloat(1));
}

GUI_SCRIPT_METHOD(GuiGraphCtrl, getDatum, F32, 4, 4, "(plotID, sample) The sample (0 the newest), or -1.")
{
   S32 plot;
   if (!readPlotId(args, 0, plot))
      return -1.0f;
   const S32 sample = args.getInt(1);
   // The plots hold SampleCount samples from the start, so this fixed bound matches the deque: 0
   // to 199 are accepted. A stored sample may itself be -1, so only the printed error tells the
   // two apart.
   if (sample < 0 || sample >= S32(GuiGraphCtrl::SampleCount))
   {
      Con::printError("Invalid sample.");
      return -1.0f;
   }
   return object->getDatum(plot, U32(sample));
}

GUI_SCRIPT_METHOD(GuiGraphCtrl, addAutoPlot, void, 5, 5, "(plotID, variable, update) Samples the variable every update milliseconds.")
{
   S32 plot;
   if (readPlotId(args, 0, plot))
      object->addAutoPlot(plot, args.text(1), U32(args.getInt(2)));
}

GUI_SCRIPT_METHOD(GuiGraphCtrl, removeAutoPlot, void, 3, 3, "(plotID) Stops sampling the plot's variable.")
{
   S32 plot;
   if (readPlotId(args, 0, plot))
      object->removeAutoPlot(plot);
}

GUI_SCRIPT_METHOD(GuiGraphCtrl, setGraphType, void, 4, 4, "(plotID, graphType) \"Bar\", \"Filled\", \"Point\" or \"Polyline\".")
{
   S32 plot;
   if (readPlotId(args, 0, plot))
      object->setGraphType(plot, args.text(1));
}

GUI_SCRIPT_METHOD(GuiGraphCtrl, matchScale, void, 3, 8, "(plotID, ...) The named plots share the largest scale among them.")
{
   // The argument limit of 8 counts two besides the plot ids, so at most six ids arrive and the
   // array cannot overflow.
   S32 plots[GuiGraphCtrl::PlotCount];
   U32 count = 0;
   // All ids are read before any scale changes; one bad id leaves every plot as it was.
   for (S32 i = 0; i < args.count(); ++i)
      if (!readPlotId(args, i, plots[count++]))
         return;
   object->matchScale(plots, count);
}
