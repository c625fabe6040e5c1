// The GUI tools headless on a windowless canvas, each beside its anchor: the
// source view opening a 20,000-line script (anchor: reading it through the
// resource manager and splitting it into lines in a bare loop); its
// per-frame search for the variable under the pointer on a 500-character
// line (anchor: one GFont::textWidth of that whole line); and a menu bar
// opening and closing a 50-item drop-down (anchor: pushing and popping a
// dialog that holds a 50-row text list built the same way).
#include "benchConsole.h"

#include "core/resManager.h"
#include "core/stream.h"
#include "dgl/gFont.h"
#include "gui/controls/guiTextListCtrl.h"
#include "gui/core/guiCanvas.h"
#include "gui/editor/dbgFileView.h"
#include "gui/editor/guiMenuBar.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
const U32 sourceLines = 20000;
const U32 menuItems = 50;

// A scratch folder of two copies of a 20,000-line script, searched by the
// resource manager; made once.
const std::string& scriptFolder()
{
   static std::string folder;
   if (!folder.empty())
      return folder;
   char pattern[] = "/tmp/korvalToolsBenchXXXXXX";
   folder = mkdtemp(pattern);
   std::string text;
   for (U32 i = 0; i < sourceLines; ++i)
      text += "   %value" + std::to_string(i) + " = $pref::Bench::setting\t+ " + std::to_string(i * 7) + ";\n";
   for (const char* name : {"/a.cs", "/b.cs"})
      std::ofstream(folder + name) << text;
   ResManager::addSearchPath(folder.c_str(), true);
   return folder;
}

void startTools()
{
   ensureSimulationStarted();
   if (!ResManager::exists())
      ResManager::startUp();
   if (!Sim::lookupObject("BenchToolsProfile"))
      Con::evaluateText("new GuiControlProfile(BenchToolsProfile) { fontType = \"DejaVu Sans\"; fontSize = 14;"
                        "  modal = 1; };");
}

GuiControlProfile* toolsProfile()
{
   return dynamic_cast<GuiControlProfile*>(Sim::lookupObject("BenchToolsProfile"));
}

// A canvas of 640 x 480 whose content holds the control.
GuiCanvas* makeCanvas(GuiControl* control)
{
   GuiControl* root = new GuiControl;
   root->setProfile(toolsProfile());
   root->addToSimulation();
   root->resize(Point2I(0, 0), Point2I(640, 480));
   control->setProfile(toolsProfile());
   control->addToSimulation();
   root->addObject(control);
   GuiCanvas* canvas = new GuiCanvas;
   canvas->addToSimulation();
   canvas->resize(Point2I(0, 0), Point2I(640, 480));
   canvas->setContent(root);
   return canvas;
}

void SourceViewOpen(benchmark::State& state)
{
   startTools();
   const std::string folder = scriptFolder();
   DbgFileView* view = new DbgFileView;
   GuiCanvas* canvas = makeCanvas(view);
   const std::string paths[2] = {folder + "/a.cs", folder + "/b.cs"};
   U32 next = 0;
   for (auto _ : state)
   {
      benchmark::DoNotOptimize(view->openFile(paths[next].c_str()));
      next ^= 1;
   }
   canvas->deleteSelf();
}
BENCHMARK(SourceViewOpen)->Unit(benchmark::kMillisecond);

void SourceViewOpenAnchor(benchmark::State& state)
{
   startTools();
   const std::string path = scriptFolder() + "/a.cs";
   for (auto _ : state)
   {
      const U32 size = ResManager::resourceFileSize(path.c_str());
      Stream* stream = ResManager::openReadStream(path.c_str());
      std::string text(size, '\0');
      stream->readExactly(size, text.data());
      ResManager::disposeStream(stream);
      std::vector<std::string> lines;
      size_t start = 0;
      for (size_t newline; (newline = text.find('\n', start)) != std::string::npos; start = newline + 1)
         lines.emplace_back(text, start, newline - start);
      benchmark::DoNotOptimize(lines.data());
   }
}
BENCHMARK(SourceViewOpenAnchor)->Unit(benchmark::kMillisecond);

// A 500-character line ending in a variable, the pointer on its last
// character.
const std::string longLine = std::string(480, 'x') + " $pref::Bench::last;";

void SourceViewMouseOver(benchmark::State& state)
{
   startTools();
   const std::string path = scriptFolder() + "/long.cs";
   std::ofstream(path) << longLine << "\n";
   ResManager::addSearchPath(scriptFolder().c_str(), true);
   DbgFileView* view = new DbgFileView;
   GuiCanvas* canvas = makeCanvas(view);
   view->openFile(path.c_str());
   view->setCurrentLine(1, true);
   canvas->setCursorPos(Point2I(DbgFileView::TextX + view->prefixWidth(view->line(0), S32(longLine.size()) - 3), 5));
   for (auto _ : state)
      view->onPreRender();
   if (view->mouseOverVariable() != "$pref::Bench::last")
      state.SkipWithError("the pointer is not on the variable");
   canvas->deleteSelf();
}
BENCHMARK(SourceViewMouseOver)->Unit(benchmark::kMicrosecond);

void SourceViewMouseOverAnchor(benchmark::State& state)
{
   startTools();
   GuiControlProfile* profile = toolsProfile();
   profile->addUser();
   GFont* font = profile->getFont();
   for (auto _ : state)
      benchmark::DoNotOptimize(font->textWidth(longLine.c_str()));
   profile->removeUser();
}
BENCHMARK(SourceViewMouseOverAnchor)->Unit(benchmark::kMicrosecond);

void MenuBarOpenClose(benchmark::State& state)
{
   startTools();
   GuiMenuBar* bar = new GuiMenuBar;
   GuiCanvas* canvas = makeCanvas(bar);
   bar->resize(Point2I(0, 0), Point2I(640, 20));
   bar->addMenu("File", 1);
   GuiMenuBar::Menu* menu = bar->findMenu("File");
   for (U32 i = 0; i < menuItems; ++i)
      bar->addMenuItem(menu, ("Item " + std::to_string(i)).c_str(), S32(i), "ctrl q", -1);
   bar->onPreRender();
   GuiEventInfo press;
   press.mousePoint = Point2I(10, 10);
   for (auto _ : state)
   {
      bar->onMouseDown(press);
      bar->closeMenu();
   }
   canvas->deleteSelf();
}
BENCHMARK(MenuBarOpenClose)->Unit(benchmark::kMicrosecond);

void MenuBarOpenCloseAnchor(benchmark::State& state)
{
   startTools();
   GuiCanvas* canvas = makeCanvas(new GuiControl);
   for (auto _ : state)
   {
      GuiTextListCtrl* list = new GuiTextListCtrl;
      list->setProfile(toolsProfile());
      GuiControl* dialog = new GuiControl;
      dialog->setProfile(toolsProfile());
      for (U32 i = 0; i < menuItems; ++i)
         list->appendRow(S32(i), ("\x01\x01\tItem " + std::to_string(i) + "\tctrl q").c_str());
      list->addToSimulation();
      dialog->addToSimulation();
      dialog->addObject(list);
      canvas->pushDialog(dialog, 1);
      canvas->popDialog(dialog);
      dialog->deleteSelf();
   }
   canvas->deleteSelf();
}
BENCHMARK(MenuBarOpenCloseAnchor)->Unit(benchmark::kMicrosecond);
} // namespace
