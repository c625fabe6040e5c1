// Labels bound to script variables: the frame's pre-render walk over 500
// awake labels whose values are unchanged (one variable read and one
// letter-case-blind compare each), and the frame in which every value
// changes (each new text measured for auto-size).
#include "benchConsole.h"

#include "core/resManager.h"
#include "gui/controls/guiTextCtrl.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
const U32 labelCount = 500;

GuiControl* makeBoundLabels()
{
   ensureSimulationStarted();
   if (!ResManager::exists())
      ResManager::startUp();
   Con::evaluateText("new GuiControlProfile(BenchLabelProfile) { fontType = \"DejaVu Sans\"; fontSize = 14;"
                     "  autoSizeWidth = 1; autoSizeHeight = 1; };");
   GuiControl* root = new GuiControl;
   root->addToSimulation();
   for (U32 i = 0; i < labelCount; ++i)
   {
      const std::string variable = "$benchLabel" + std::to_string(i);
      Con::writeVariable(variable.c_str(), ("value " + std::to_string(i)).c_str());
      Con::evaluateText(("new GuiTextCtrl(BenchLabel" + std::to_string(i) +
                         ") { Profile = BenchLabelProfile; variable = \"" + variable + "\"; };")
                           .c_str());
      root->addObject(Sim::lookupObject(("BenchLabel" + std::to_string(i)).c_str()));
   }
   root->awaken();
   return root;
}

void LabelsFollowUnchangedVariables(benchmark::State& state)
{
   GuiControl* root = makeBoundLabels();
   for (auto _ : state)
      root->preRenderWalk();
   root->deleteSelf();
}
BENCHMARK(LabelsFollowUnchangedVariables)->Unit(benchmark::kMicrosecond);

void LabelsFollowChangedVariables(benchmark::State& state)
{
   GuiControl* root = makeBoundLabels();
   bool flip = false;
   for (auto _ : state)
   {
      state.PauseTiming();
      flip = !flip;
      for (U32 i = 0; i < labelCount; ++i)
         Con::writeVariable(("$benchLabel" + std::to_string(i)).c_str(),
                            ((flip ? "changed " : "value ") + std::to_string(i)).c_str());
      state.ResumeTiming();
      root->preRenderWalk();
   }
   root->deleteSelf();
}
BENCHMARK(LabelsFollowChangedVariables)->Unit(benchmark::kMicrosecond);
} // namespace
