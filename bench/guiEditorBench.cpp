// The GUI editor and the inspector without a window. Their floors: a drag
// step of 20 selected controls among 200 against moving the same 20 by
// resize alone; inspecting a profile (first build, then a refresh) against a
// stack of as many caption and text-edit rows built by script text; filling
// a datablock row's pop-up from 1,000 datablocks (datablock ids run from 3
// to 1026, so 2,000 cannot exist at once) against adding the same names to a
// pop-up and sorting it once. On a desktop: a frame of that screen with the
// editor over it while dragging on a 1-pixel grid, against the same screen
// without the editor in the same window.
#include "benchConsole.h"
#include "benchWindow.h"

#include "console/consoleTypes.h"
#include "gui/controls/guiPopUpMenuCtrl.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiEventInfo.h"
#include "gui/editor/guiEditCtrl.h"
#include "gui/editor/guiInspector.h"
#include "gui/editor/guiInspectorField.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
GuiControl* lookup(const char* name)
{
   return dynamic_cast<GuiControl*>(Sim::lookupObject(name));
}

// 200 controls in a 20 x 10 grid on a 1000 x 600 screen, under an editor
// awake over it; the first 20 are selected.
GuiEditCtrl* makeEditedScreen()
{
   ensureSimulationStarted();
   std::string script = "new GuiControlProfile(GuiDefaultProfile) { modal = 1; opaque = 1; border = 1;"
                        "  fillColor = \"40 80 120\"; borderColor = \"200 200 200\"; };"
                        "new GuiControl(BenchDesk) { extent = \"1000 600\";"
                        "  new GuiControl(BenchScreen) { extent = \"1000 600\"; };"
                        "  new GuiEditCtrl(BenchEditor) { extent = \"1000 600\"; }; };";
   Con::evaluateText(script.c_str());
   GuiControl* screen = lookup("BenchScreen");
   for (S32 i = 0; i < 200; ++i)
   {
      GuiControl* control = new GuiControl;
      control->addToSimulation();
      screen->addObject(control);
      control->resize(Point2I((i % 20) * 50, (i / 20) * 60), Point2I(40, 40));
   }
   GuiControl* desk = lookup("BenchDesk");
   desk->awaken();
   GuiEditCtrl* editor = dynamic_cast<GuiEditCtrl*>(lookup("BenchEditor"));
   editor->setRoot(screen);
   editor->setSnapToGrid(0);
   for (U32 i = 0; i < 20; ++i)
      editor->addSelection(static_cast<GuiControl*>(screen->at(i)));
   return editor;
}

void deleteBenchObjects(std::initializer_list<const char*> names)
{
   for (const char* name : names)
      if (SimObject* object = Sim::lookupObject(name))
         object->deleteSelf();
}

void EditorDragStepTwentyOfTwoHundred(benchmark::State& state)
{
   GuiEditCtrl* editor = makeEditedScreen();
   GuiEventInfo event;
   event.mousePoint = Point2I(20, 20);
   editor->onMouseDown(event);
   S32 step = 0;
   for (auto _ : state)
   {
      // Back and forth, so the selection stays over the screen.
      event.mousePoint = Point2I(20 + (step & 1) * 7, 20 + (step & 1) * 5);
      editor->onMouseDragged(event);
      ++step;
   }
   editor->onMouseUp(event);
   deleteBenchObjects({"BenchDesk", "GuiDefaultProfile"});
}
BENCHMARK(EditorDragStepTwentyOfTwoHundred)->Unit(benchmark::kMicrosecond);

void EditorDragStepFloorResizeTwenty(benchmark::State& state)
{
   GuiEditCtrl* editor = makeEditedScreen();
   Vector<GuiControl*> selected = editor->selection();
   S32 step = 0;
   for (auto _ : state)
   {
      const Point2I delta = (step & 1) ? Point2I(-7, -5) : Point2I(7, 5);
      for (GuiControl* control : selected)
         control->resize(control->getPosition() + delta, control->getExtent());
      ++step;
   }
   deleteBenchObjects({"BenchDesk", "GuiDefaultProfile"});
}
BENCHMARK(EditorDragStepFloorResizeTwenty)->Unit(benchmark::kMicrosecond);

void frameCounters(benchmark::State& state)
{
   state.counters["framesPerSecond"] = benchmark::Counter(F64(state.iterations()), benchmark::Counter::kIsRate);
}

// The frames are timed in real time: the renderer works on threads of its own.
void EditorFrameWhileDragging(benchmark::State& state)
{
   if (!openBenchWindow())
   {
      state.SkipWithError("no desktop");
      return;
   }
   GuiEditCtrl* editor = makeEditedScreen();
   GuiCanvas* canvas = new GuiCanvas;
   canvas->addToSimulation();
   canvas->setContent(lookup("BenchDesk"));
   editor->setSnapToGrid(1);
   GuiEventInfo event;
   event.mousePoint = Point2I(20, 20);
   editor->onMouseDown(event);
   S32 step = 0;
   for (auto _ : state)
   {
      event.mousePoint = Point2I(20 + (step & 1) * 7, 20 + (step & 1) * 5);
      editor->onMouseDragged(event);
      canvas->renderFrame(false, false);
      ++step;
   }
   editor->onMouseUp(event);
   frameCounters(state);
   canvas->deleteSelf();
   deleteBenchObjects({"BenchDesk", "GuiDefaultProfile"});
}
BENCHMARK(EditorFrameWhileDragging)->Unit(benchmark::kMillisecond)->UseRealTime();

void EditorFrameAnchorScreenAlone(benchmark::State& state)
{
   if (!openBenchWindow())
   {
      state.SkipWithError("no desktop");
      return;
   }
   makeEditedScreen();
   GuiCanvas* canvas = new GuiCanvas;
   canvas->addToSimulation();
   canvas->setContent(lookup("BenchScreen"));
   for (auto _ : state)
      canvas->renderFrame(false, false);
   frameCounters(state);
   canvas->deleteSelf();
   deleteBenchObjects({"BenchDesk", "GuiDefaultProfile"});
}
BENCHMARK(EditorFrameAnchorScreenAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// A canvas without a window holding a panel: the inspector needs one.
GuiControl* makePanel()
{
   ensureSimulationStarted();
   Con::evaluateText("new GuiControlProfile(GuiDefaultProfile) {};"
                     "new GuiControlProfile(BenchInspected) {};"
                     "new GuiCanvas(BenchCanvas);"
                     "new GuiControl(BenchPanel) { extent = \"640 480\"; };"
                     "BenchCanvas.setContent(BenchPanel);");
   return lookup("BenchPanel");
}

void InspectProfileFirstBuild(benchmark::State& state)
{
   GuiControl* panel = makePanel();
   SimObject* profile = Sim::lookupObject("BenchInspected");
   U32 rows = 0;
   for (auto _ : state)
   {
      state.PauseTiming();
      GuiInspector* inspector = new GuiInspector;
      inspector->addToSimulation();
      panel->addObject(inspector);
      state.ResumeTiming();
      inspector->inspect(profile);
      state.PauseTiming();
      rows = 0;
      for (GuiInspectorGroup* group : inspector->groups())
         rows += group->rows().count();
      inspector->deleteSelf();
      state.ResumeTiming();
   }
   state.counters["rows"] = rows;
   deleteBenchObjects({"BenchCanvas", "BenchInspected", "GuiDefaultProfile"});
}
BENCHMARK(InspectProfileFirstBuild)->Unit(benchmark::kMillisecond);

void InspectProfileRefresh(benchmark::State& state)
{
   GuiControl* panel = makePanel();
   SimObject* profile = Sim::lookupObject("BenchInspected");
   GuiInspector* inspector = new GuiInspector;
   inspector->addToSimulation();
   panel->addObject(inspector);
   inspector->inspect(profile);
   for (auto _ : state)
      inspector->inspect(profile);
   deleteBenchObjects({"BenchCanvas", "BenchInspected", "GuiDefaultProfile"});
}
BENCHMARK(InspectProfileRefresh)->Unit(benchmark::kMicrosecond);

// The floor: as many rows as the profile's fields, each a caption and a text
// edit in a plain control, stacked, by script text.
void InspectProfileFloorScriptRows(benchmark::State& state)
{
   GuiControl* panel = makePanel();
   U32 fields = 0;
   for (const AbstractClassRep::FieldRecord& field : GuiControlProfile::ownClassRep()->fields())
      fields += field.isValueField() ? U32(field.elementCount) : 0;
   std::string script = "BenchPanel.add(new GuiStackControl(BenchRows) {";
   for (U32 i = 0; i < fields; ++i)
      script += "new GuiControl() { extent = \"200 18\"; new GuiTextCtrl() { text = \"field" + std::to_string(i) +
                "\"; extent = \"100 18\"; }; new GuiTextEditCtrl() { position = \"101 1\"; extent = \"95 17\"; "
                "altCommand = \"$x = 1;\"; }; };";
   script += "});";
   for (auto _ : state)
   {
      Con::evaluateText(script.c_str());
      state.PauseTiming();
      deleteBenchObjects({"BenchRows"});
      state.ResumeTiming();
   }
   state.counters["rows"] = fields;
   (void)panel;
   deleteBenchObjects({"BenchCanvas", "BenchInspected", "GuiDefaultProfile"});
}
BENCHMARK(InspectProfileFloorScriptRows)->Unit(benchmark::kMillisecond);

// 1,000 audio descriptions, named in no order.
std::vector<std::string> makeDescriptions()
{
   ensureSimulationStarted();
   std::vector<std::string> names;
   std::string script;
   // Made once for both benchmarks: the simulation outlives each of them.
   static bool made = false;
   for (U32 i = 0; i < 1000; ++i)
   {
      names.push_back("Description" + std::to_string((i * 7919u) % 1000u));
      script += "datablock AudioDescription(" + names.back() + ") { volume = 1; };";
   }
   if (!made)
      Con::evaluateText(script.c_str());
   made = true;
   return names;
}

void DatablockRowFillThousand(benchmark::State& state)
{
   makeDescriptions();
   GuiControl* panel = makePanel();
   Con::evaluateText("new SimObject(BenchHolder);");
   SimObject* holder = Sim::lookupObject("BenchHolder");
   const AbstractClassRep::FieldRecord* field =
      SimObject::ownClassRep()->findFieldEntry(StringTable::intern("internalName"));
   U32 entries = 0;
   for (auto _ : state)
   {
      GuiInspectorDatablockField* row = new GuiInspectorDatablockField("AudioDescription");
      row->setTarget(holder);
      row->setField(field, nullptr);
      row->addToSimulation();
      state.PauseTiming();
      panel->addObject(row);
      if (GuiPopUpMenuCtrl* popUp = dynamic_cast<GuiPopUpMenuCtrl*>(row->getEditControl()))
         entries = popUp->size();
      row->deleteSelf();
      state.ResumeTiming();
   }
   state.counters["entries"] = entries;
   deleteBenchObjects({"BenchHolder", "BenchCanvas", "BenchInspected", "GuiDefaultProfile"});
}
BENCHMARK(DatablockRowFillThousand)->Unit(benchmark::kMillisecond);

void DatablockRowFloorAddAndSort(benchmark::State& state)
{
   const std::vector<std::string> names = makeDescriptions();
   for (auto _ : state)
   {
      GuiPopUpMenuCtrl popUp;
      for (const std::string& name : names)
         popUp.add(name.c_str(), 0, 0);
      popUp.sort();
      benchmark::DoNotOptimize(popUp.size());
   }
}
BENCHMARK(DatablockRowFloorAddAndSort)->Unit(benchmark::kMillisecond);
} // namespace
