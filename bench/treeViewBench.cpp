// The tree view without a canvas, in the pinned font: expanding and
// collapsing the top of a script tree of range(0) children with 99 children
// each (100 gives 10,001 rows, 10 the tenth-size anchor), opening and
// rebuilding an inspector tree over a group of range(0) script objects, and
// the same build with 1,000 selected ids to match against the rows.
#include "benchConsole.h"

#include "console/objects/scriptObject.h"
#include "console/objects/simSet.h"
#include "core/resManager.h"
#include "gui/controls/guiTreeViewCtrl.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
GuiTreeViewCtrl* makeTree()
{
   ensureSimulationStarted();
   if (!ResManager::exists())
      ResManager::startUp();
   if (!Sim::lookupObject("BenchTreeProfile"))
      Con::evaluateText("new GuiControlProfile(BenchTreeProfile) { fontType = \"DejaVu Sans\"; fontSize = 14; };");
   GuiTreeViewCtrl* tree = new GuiTreeViewCtrl;
   tree->addToSimulation();
   Con::evaluateText((std::string(tree->idText()) + ".Profile = BenchTreeProfile;").c_str());
   return tree;
}

// One collapsed top item over children expanded children of 99 each. The
// items go in under collapsed parents, so nothing rebuilds meanwhile.
S32 fillScriptTree(GuiTreeViewCtrl* tree, S64 children)
{
   const S32 top = tree->insertItem(0, "top", "", "", 0, 0);
   std::vector<S32> middle;
   for (S64 i = 0; i < children; ++i)
   {
      const S32 child = tree->insertItem(top, ("child " + std::to_string(i)).c_str(), "", "", 0, 0);
      for (S32 j = 0; j < 99; ++j)
         tree->insertItem(child, ("leaf " + std::to_string(j)).c_str(), "", "", 0, 0);
      middle.push_back(child);
   }
   for (S32 child : middle)
      tree->setItemExpanded(child, true);
   tree->setItemExpanded(top, false);
   return top;
}

void ExpandScriptTree(benchmark::State& state)
{
   GuiTreeViewCtrl* tree = makeTree();
   const S32 top = fillScriptTree(tree, state.range(0));
   for (auto _ : state)
   {
      tree->setItemExpanded(top, true);
      tree->buildVisibleTree(false);
      state.PauseTiming();
      tree->setItemExpanded(top, false);
      tree->buildVisibleTree(false);
      state.ResumeTiming();
   }
   state.SetItemsProcessed(S64(state.iterations()) * (state.range(0) * 100 + 1));
   tree->deleteSelf();
}
BENCHMARK(ExpandScriptTree)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void CollapseScriptTree(benchmark::State& state)
{
   GuiTreeViewCtrl* tree = makeTree();
   const S32 top = fillScriptTree(tree, state.range(0));
   for (auto _ : state)
   {
      state.PauseTiming();
      tree->setItemExpanded(top, true);
      tree->buildVisibleTree(false);
      state.ResumeTiming();
      tree->setItemExpanded(top, false);
      tree->buildVisibleTree(false);
   }
   tree->deleteSelf();
}
// The untimed expansion costs far more than the timed collapse: a fixed count.
BENCHMARK(CollapseScriptTree)->Arg(10)->Arg(100)->Iterations(500)->Unit(benchmark::kMicrosecond);

SimGroup* makeGroup(S64 members)
{
   SimGroup* group = new SimGroup;
   group->addToSimulation();
   for (S64 i = 0; i < members; ++i)
   {
      ScriptObject* member = new ScriptObject;
      member->addToSimulation();
      group->addObject(member);
   }
   return group;
}

void OpenInspectorTree(benchmark::State& state)
{
   GuiTreeViewCtrl* tree = makeTree();
   SimGroup* group = makeGroup(state.range(0));
   for (auto _ : state)
   {
      tree->open(group, true);
      tree->setItemExpanded(tree->getFirstRootItem(), true);
      tree->buildVisibleTree(false);
      state.PauseTiming();
      tree->setItemExpanded(tree->getFirstRootItem(), false);
      state.ResumeTiming();
   }
   state.SetItemsProcessed(S64(state.iterations()) * state.range(0));
   tree->deleteSelf();
   group->deleteSelf();
}
BENCHMARK(OpenInspectorTree)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void RebuildInspectorTree(benchmark::State& state, S32 selected)
{
   GuiTreeViewCtrl* tree = makeTree();
   SimGroup* group = makeGroup(state.range(0));
   tree->open(group, true);
   tree->setItemExpanded(tree->getFirstRootItem(), true);
   tree->buildVisibleTree(false);
   // Selected by object id: entries the rows are matched against at every build.
   for (S32 i = 0; i < selected; ++i)
      tree->addSelection(S32(group->at(U32(i))->getId()) + 1000000);
   for (auto _ : state)
      tree->buildVisibleTree(false);
   state.SetItemsProcessed(S64(state.iterations()) * state.range(0));
   tree->deleteSelf();
   group->deleteSelf();
}
BENCHMARK_CAPTURE(RebuildInspectorTree, NoSelection, 0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RebuildInspectorTree, ThousandSelectedIds, 1000)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace
