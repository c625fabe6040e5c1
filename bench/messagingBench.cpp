// Message queues and events: 100,000 text messages dispatched to a queue of
// 10 native listeners (the target is at most 1 µs a message), and an event
// posted from script to 10 script subscribers against the same 10 method
// calls written out in script (the target is at most 1.5 times their time).
#include "benchConsole.h"
#include "util/messaging/dispatcher.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
const U32 ListenerCount = 10;
const U32 MessagesPerRun = 100000;

struct CountingListener : Dispatcher::IMessageListener
{
   U64 heard = 0;
   bool onMessageReceived(const char*, const char*, const char*) override
   {
      ++heard;
      return true;
   }
   bool onMessageObjectReceived(const char*, Message*) override { return true; }
};

void BM_DispatchTextMessagesToNativeListeners(benchmark::State& state)
{
   ensureConsoleStarted();
   std::vector<std::unique_ptr<CountingListener>> listeners;
   for (U32 i = 0; i < ListenerCount; ++i)
   {
      listeners.emplace_back(new CountingListener);
      Dispatcher::registerMessageListener("BenchQueue", listeners.back().get());
   }
   for (auto _ : state)
   {
      for (U32 i = 0; i < MessagesPerRun; ++i)
         benchmark::DoNotOptimize(Dispatcher::dispatchMessage("BenchQueue", "tick", "data"));
   }
   state.SetItemsProcessed(S64(state.iterations()) * MessagesPerRun);
   // Seconds per message, shown with its unit prefix (ns).
   state.counters["per message"] = benchmark::Counter(double(state.iterations()) * MessagesPerRun,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
   Dispatcher::unregisterMessageQueue("BenchQueue");
}
BENCHMARK(BM_DispatchTextMessagesToNativeListeners)->Unit(benchmark::kMillisecond);

enum Calls
{
   PostedEvent,
   DirectMethodCalls
};

// 10 subscribers of "Hit" with an empty "onHit"; postHit() posts the event,
// callHits() calls the same 10 methods itself.
void makeSubscribers()
{
   ensureSimulationStarted();
   std::string script = "function BenchFan::onHit(%this, %data) {}"
                        "$benchEvents = new EventManager() { queue = \"BenchEvents\"; };"
                        "$benchEvents.registerEvent(\"Hit\");"
                        "function postHit() { $benchEvents.postEvent(\"Hit\", 1); }";
   std::string direct = "function callHits() {";
   for (U32 i = 0; i < ListenerCount; ++i)
   {
      const std::string fan = "$benchFan" + std::to_string(i);
      script += fan + " = new ScriptObject() { class = \"BenchFan\"; };";
      script += "$benchEvents.subscribe(" + fan + ", \"Hit\");";
      direct += fan + ".onHit(1);";
   }
   script += direct + "}";
   Con::evaluateText(script.c_str());
}

void BM_PostEventAgainstDirectCalls(benchmark::State& state)
{
   makeSubscribers();
   const char* argv[1] = {state.range(0) == PostedEvent ? "postHit" : "callHits"};
   for (auto _ : state)
      benchmark::DoNotOptimize(Con::executeFunction(1, argv));
   state.SetLabel(state.range(0) == PostedEvent ? "postEvent to 10 subscribers" : "the 10 calls from script");
   std::string cleanup = "$benchEvents.delete();";
   for (U32 i = 0; i < ListenerCount; ++i)
      cleanup += "$benchFan" + std::to_string(i) + ".delete();";
   Con::evaluateText(cleanup.c_str());
}
BENCHMARK(BM_PostEventAgainstDirectCalls)->Arg(PostedEvent)->Arg(DirectMethodCalls)->Unit(benchmark::kMicrosecond);
} // namespace
