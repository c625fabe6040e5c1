// The program's heartbeat: one empty headless frame, a fixed-tick pass over
// 1,000 objects, and 1,000 input events posted and dispatched in one frame
// with the journal off and on.
#include "benchConsole.h"
#include "core/iTickable.h"
#include "game/demoGame.h"
#include "platform/platformEvent.h"
#include "platform/winConsole.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// The engine's frame as korval runs it headless with nothing scheduled and
// a frame interval of 0; the profiler is off. With argument 1 the console
// window is enabled on an empty pipe, as in a headless run.
void EmptyHeadlessFrame(benchmark::State& state)
{
   ensureConsoleStarted();
   DemoGame game;
   int input[2] = {-1, -1};
   FILE* output = nullptr;
   if (state.range(0) == 1)
   {
      if (pipe(input) != 0 || !(output = std::tmpfile()))
      {
         state.SkipWithError("no pipe for the console window");
         return;
      }
      WinConsole::create(input[0], output);
      WinConsole::enable(true);
   }
   for (auto _ : state)
      game.mainLoop();
   state.SetItemsProcessed(state.iterations());
   if (output)
   {
      WinConsole::destroy();
      std::fclose(output);
      close(input[0]);
      close(input[1]);
   }
}
BENCHMARK(EmptyHeadlessFrame)->Arg(0)->Arg(1);

class NoOpTickable : public ITickable
{
public:
   void interpolateTick(F32 fraction) override { benchmark::DoNotOptimize(fraction); }
   void processTick() override { benchmark::ClobberMemory(); }
   void advanceElapsed(F32 seconds) override { benchmark::DoNotOptimize(seconds); }
};

void StepAllThousandTickables(benchmark::State& state)
{
   std::vector<std::unique_ptr<NoOpTickable>> objects;
   for (int i = 0; i < 1000; ++i)
      objects.emplace_back(new NoOpTickable);
   ITickable::resetTickState();
   for (auto _ : state)
      benchmark::DoNotOptimize(ITickable::stepAll(32));
   state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(StepAllThousandTickables);

// Posting and dispatching a frame's worth of key events; the argument says
// whether the journal records them.
void ThousandInputEventsPerFrame(benchmark::State& state)
{
   ensureConsoleStarted();
   const bool journal = state.range(0) != 0;
   DemoGame game;
   std::string journalPath;
   if (journal)
   {
      char name[] = "/tmp/korval-bench-journal-XXXXXX";
      const int descriptor = mkstemp(name);
      if (descriptor >= 0)
         close(descriptor);
      journalPath = name;
      game.saveJournal(journalPath.c_str());
   }
   EventRecord record(0, 0);
   InputEvent{0, 1.0f, 2, 10, 'a', 33, 1, 0}.toRecord(record);
   for (auto _ : state)
   {
      for (int i = 0; i < 1000; ++i)
         game.postEvent(record);
      game.processEvents();
   }
   state.SetItemsProcessed(state.iterations() * 1000);
   if (journal)
   {
      // Naming another journal closes this one before it is removed.
      game.saveJournal("/dev/null");
      std::remove(journalPath.c_str());
   }
}
BENCHMARK(ThousandInputEventsPerFrame)->Arg(0)->Arg(1);
} // namespace
