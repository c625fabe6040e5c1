// The program's heartbeat: one empty headless frame, a fixed-tick pass over
// 1,000 objects, and 1,000 input events posted and dispatched in one frame
// with the journal off and on.
#include "benchConsole.h"
#include "core/iTickable.h"
#include "game/demoGame.h"
#include "platform/platformEvent.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// The engine's frame as korval runs it headless with nothing scheduled and
// a frame interval of 0; the profiler is off.
void EmptyHeadlessFrame(benchmark::State& state)
{
   ensureConsoleStarted();
   DemoGame game;
   for (auto _ : state)
      game.mainLoop();
   state.SetItemsProcessed(state.iterations());
}
BENCHMARK(EmptyHeadlessFrame);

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
