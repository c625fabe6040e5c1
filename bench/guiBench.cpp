// The control tree without a canvas: resizing the root of a wide tree and of
// a deep chain whose every control follows by its sizing rules, and the hit
// test from the root down to a leaf.
#include "benchConsole.h"

#include "gui/core/guiControl.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
// A registered control of the given size and sizing modes, added to parent
// (or left in GuiGroup without one).
GuiControl* makeControl(GuiControl* parent, const Point2I& extent, S32 horizontal, S32 vertical,
                        GuiControlProfile* profile)
{
   GuiControl* control = new GuiControl;
   control->setSizingModes(horizontal, vertical);
   control->setProfile(profile);
   control->addToSimulation();
   control->setExtent(extent);
   if (parent)
      parent->addObject(control);
   return control;
}

GuiControlProfile* modalProfile()
{
   GuiControlProfile* profile = new GuiControlProfile;
   profile->mModal = true;
   profile->addToSimulation();
   return profile;
}

// 2,000 controls, each node taking children in breadth-first order at 2.3 a
// node (ten levels), alternating "width" with "relative" and "height" with
// "relative", so every control changes size when the root does.
GuiControl* makeWideTree(GuiControlProfile* profile)
{
   std::vector<GuiControl*> controls;
   controls.push_back(makeControl(nullptr, Point2I(4000, 4000), GuiControl::SizingWidth, GuiControl::SizingHeight,
                                  profile));
   for (U32 i = 1; i < 2000; ++i)
   {
      GuiControl* parent = controls[size_t(F32(i - 1) / 2.3f)];
      const bool odd = (i & 1) != 0;
      controls.push_back(makeControl(parent, parent->getExtent() - Point2I(10, 10),
                                     odd ? GuiControl::SizingWidth : GuiControl::SizingRelative,
                                     odd ? GuiControl::SizingRelative : GuiControl::SizingHeight, profile));
   }
   return controls.front();
}

GuiControl* makeChain(U32 depth, GuiControlProfile* profile)
{
   GuiControl* root = makeControl(nullptr, Point2I(4000, 4000), GuiControl::SizingWidth, GuiControl::SizingHeight,
                                  profile);
   GuiControl* parent = root;
   for (U32 i = 1; i < depth; ++i)
      parent = makeControl(parent, parent->getExtent() - Point2I(10, 10), GuiControl::SizingWidth,
                           GuiControl::SizingHeight, profile);
   return root;
}

void resizeBack(benchmark::State& state, GuiControl* root)
{
   bool grown = false;
   for (auto _ : state)
   {
      grown = !grown;
      root->resize(Point2I(0, 0), grown ? Point2I(4100, 4050) : Point2I(4000, 4000));
   }
}

void ResizeWideTree(benchmark::State& state)
{
   ensureSimulationStarted();
   GuiControl* root = makeWideTree(modalProfile());
   resizeBack(state, root);
   root->deleteSelf();
}
BENCHMARK(ResizeWideTree)->Unit(benchmark::kMicrosecond);

void ResizeChain(benchmark::State& state)
{
   ensureSimulationStarted();
   GuiControl* root = makeChain(100, modalProfile());
   resizeBack(state, root);
   root->deleteSelf();
}
BENCHMARK(ResizeChain)->Unit(benchmark::kMicrosecond);

void FindHitControlInWideTree(benchmark::State& state)
{
   ensureSimulationStarted();
   GuiControl* root = makeWideTree(modalProfile());
   for (auto _ : state)
      benchmark::DoNotOptimize(root->findHitControl(Point2I(1, 1)));
   root->deleteSelf();
}
BENCHMARK(FindHitControlInWideTree)->Unit(benchmark::kNanosecond);
} // namespace
