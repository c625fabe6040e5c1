// The console view and the chat display under load. With a desktop (DISPLAY,
// e.g. Xvfb with Mesa) drawing runs in the GL benchmarks' context.
// - ConsoleViewFollows: 100,000 printed lines of about 60 characters, 1,000
//   per frame, the view at the bottom of a scroll container; each frame runs
//   its pre-render and drawing (the printing itself is not timed). Target:
//   the whole run under 300 ms.
// - ConsoleViewFrame/N: one frame with N lines in the log; target: 100,000
//   costs at most 1.5x 1,000.
// - ChatPush: 10,000 lines pushed into an attached vector; under 200 ms.
// - ChatFrame/N: one frame at the bottom with N lines; 10,000 at most 1.5x 100.
#include "benchConsole.h"
#include "glBenchContext.h"

#include "core/resManager.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "gui/containers/guiScrollCtrl.h"
#include "platform/frameAllocator.h"
#include "support/buildPaths.h"
#include "support/scopedEnvironment.h"
#include "support/scratchFolder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
class TextControlsBench
{
public:
   TextControlsBench()
   {
      ensureSimulationStarted();
      if (FrameAllocator::getSize() == 0)
         FrameAllocator::init(3 << 20);
      mEnvironment.set("FONTCONFIG_FILE", buildPaths::fontconfigFile());
      mEnvironment.set("XDG_DATA_HOME", mFolder / ".xdg");
      GLBench::ensureContext();
      if (!ResManager::exists())
         ResManager::startUp();
      registerFontResourceType();
      if (!TextureManager::isCreated())
         TextureManager::create();
      TextureManager::resurrect();
      Con::writeVariable("$Con::maxLogLines", "200000");
      Con::evaluateText("new GuiControlProfile(BenchTextProfile) { fontType = \"DejaVu Sans\"; fontSize = 12; };");
   }

   // A scroll container 640 x 480 holding the control, awake.
   GuiScrollCtrl* container(const char* name, const std::string& child)
   {
      Con::evaluateText(("if (isObject(" + std::string(name) + ")) " + name + ".delete();" + "new GuiScrollCtrl(" +
                         name + ") { extent = \"640 480\"; hScrollBar = \"alwaysOff\"; vScrollBar = \"alwaysOn\"; " +
                         child + " };")
                           .c_str());
      GuiScrollCtrl* scroll = dynamic_cast<GuiScrollCtrl*>(Sim::lookupObject(name));
      scroll->awaken();
      return scroll;
   }

   static void frame(GuiScrollCtrl* scroll)
   {
      scroll->preRenderWalk();
      DGL::setDrawClipRect(RectI(0, 0, 640, 480));
      scroll->renderControl(Point2I(0, 0), RectI(0, 0, 640, 480));
   }

private:
   ScratchFolder mFolder;
   ScopedEnvironment mEnvironment;
};

TextControlsBench& bench()
{
   static TextControlsBench instance;
   return instance;
}

void printLines(U32 count, U32 from)
{
   for (U32 i = 0; i < count; ++i)
      Con::printNormal("line %08u: the quick brown fox jumps over the lazy dog again", from + i);
}

void ConsoleViewFollows(benchmark::State& state)
{
   for (auto _ : state)
   {
      state.PauseTiming();
      Con::clearLogBuffer();
      GuiScrollCtrl* scroll =
         bench().container("BenchConsoleScroll", "new GuiConsole() { Profile = BenchTextProfile; };");
      state.ResumeTiming();
      for (U32 frameIndex = 0; frameIndex < 100; ++frameIndex)
      {
         state.PauseTiming();
         printLines(1000, frameIndex * 1000);
         state.ResumeTiming();
         TextControlsBench::frame(scroll);
      }
   }
}
BENCHMARK(ConsoleViewFollows)->Unit(benchmark::kMillisecond)->Iterations(3);

void ConsoleViewFrame(benchmark::State& state)
{
   Con::clearLogBuffer();
   GuiScrollCtrl* scroll = bench().container("BenchConsoleScroll", "new GuiConsole() { Profile = BenchTextProfile; };");
   printLines(U32(state.range(0)), 0);
   TextControlsBench::frame(scroll);
   for (auto _ : state)
   {
      state.PauseTiming();
      printLines(1, 0);
      state.ResumeTiming();
      TextControlsBench::frame(scroll);
   }
}
BENCHMARK(ConsoleViewFrame)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void ChatPush(benchmark::State& state)
{
   for (auto _ : state)
   {
      state.PauseTiming();
      GuiScrollCtrl* scroll = bench().container(
         "BenchChatScroll", "new GuiMessageVectorCtrl(BenchChat) { Profile = BenchTextProfile; extent = \"600 16\";"
                            " allowedMatches[0] = \"http\"; };");
      (void)scroll;
      Con::evaluateText("if (isObject(BenchVector)) BenchVector.delete(); new MessageVector(BenchVector);"
                        "BenchChat.attach(BenchVector);");
      state.ResumeTiming();
      Con::evaluateText("for ($benchI = 0; $benchI < 10000; $benchI++) BenchVector.pushBackLine(\"player \" @ $benchI @"
                        " \": see http://example.com/page\" @ $benchI @ \" for the rest of a message long enough"
                        " to wrap onto a second row of the chat\", $benchI);");
   }
}
BENCHMARK(ChatPush)->Unit(benchmark::kMillisecond)->Iterations(3);

void ChatFrame(benchmark::State& state)
{
   GuiScrollCtrl* scroll = bench().container(
      "BenchChatScroll", "new GuiMessageVectorCtrl(BenchChat) { Profile = BenchTextProfile; extent = \"600 16\"; };");
   Con::evaluateText(("if (isObject(BenchVector)) BenchVector.delete(); new MessageVector(BenchVector);"
                      "BenchChat.attach(BenchVector); for ($benchI = 0; $benchI < " +
                      std::to_string(state.range(0)) +
                      "; $benchI++) BenchVector.pushBackLine(\"player \" @ $benchI @ \": hello there\", 0);")
                        .c_str());
   for (auto _ : state)
      TextControlsBench::frame(scroll);
}
BENCHMARK(ChatFrame)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
} // namespace
