// Input events through the action maps: a key press matched in the last of
// three pushed maps of 200 bindings each, against the same press matched first
// in "GlobalActionMap" (the difference is the search of 600 bindings), and a
// joystick axis move, which every joystick posts every frame. Every binding
// calls an empty script function.
#include "benchConsole.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "input/actionMap.h"
#include "platform/keyCodes.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
const U32 PushedMaps = 3;
const U32 BindingsEach = 200;
// The key every map binds last, and the global map binds first.
const char* const searchedKey = "ctrl-alt w";

InputEvent keyEvent(U8 action)
{
   InputEvent event{};
   event.deviceType = InputDeviceType::Keyboard;
   event.objType = InputObjectType::Key;
   event.objInst = KeyCode::A + ('w' - 'a');
   event.modifier = InputModifier::LeftControl | InputModifier::LeftAlt;
   event.action = action;
   event.fValue = action == InputAction::Make ? 1.0f : 0.0f;
   return event;
}

// A fresh global map and three pushed maps of 200 bindings each. Only the
// oldest pushed map, searched last, binds the searched key (as its last
// binding), or else only the global map does.
void makeMaps(bool globalTakesIt)
{
   ensureSimulationStarted();
   Con::evaluateText("if (isObject(GlobalActionMap)) GlobalActionMap.delete();"
                     "for ($m = 0; $m < 3; $m++) if (isObject(\"BenchMap\" @ $m)) (\"BenchMap\" @ $m).delete();"
                     "function benchEmpty(%value) {}");
   ActionMap::createGlobal();
   const char* const prefixes[] = {"", "shift ", "ctrl ", "alt ", "shift-ctrl ", "shift-alt ", "ctrl-alt "};
   const std::string keys = "abcdefghijklmnopqrstuvwxyz0123456789";
   for (U32 map = 0; map < PushedMaps; ++map)
   {
      const std::string name = "BenchMap" + std::to_string(map);
      const bool takesIt = map == 0 && !globalTakesIt;
      std::string script = "new ActionMap(" + name + ");";
      U32 made = 0;
      for (const char* prefix : prefixes)
      {
         for (char key : keys)
         {
            const std::string trigger = std::string(prefix) + key;
            if (made == BindingsEach - (takesIt ? 1 : 0) || trigger == searchedKey)
               continue;
            script += name + ".bind(keyboard, \"" + trigger + "\", benchEmpty);";
            ++made;
         }
      }
      if (takesIt)
         script += name + ".bind(keyboard, \"" + searchedKey + "\", benchEmpty);";
      script += name + ".push();";
      Con::evaluateText(script.c_str());
   }
   if (globalTakesIt)
      Con::evaluateText((std::string("GlobalActionMap.bind(keyboard, \"") + searchedKey + "\", benchEmpty);").c_str());
}

// What the application object does with an event the canvas leaves.
bool route(const InputEvent& event)
{
   return ActionMap::handleGlobalEvent(event) || ActionMap::handleEvent(event);
}

void BM_KeyEventThroughTheMaps(benchmark::State& state)
{
   const bool inLastMap = state.range(0) != 0;
   makeMaps(!inLastMap);
   // Pressing a held key again only replaces its break-table entry.
   const InputEvent press = keyEvent(InputAction::Make);
   for (auto _ : state)
      benchmark::DoNotOptimize(route(press));
   route(keyEvent(InputAction::Break));
   state.SetItemsProcessed(state.iterations());
   state.SetLabel(inLastMap ? "matched in the last map searched, after 3 x 200 bindings"
                            : "matched first in GlobalActionMap");
}
BENCHMARK(BM_KeyEventThroughTheMaps)->Arg(0)->Arg(1);

void BM_JoystickAxisMove(benchmark::State& state)
{
   makeMaps(false);
   Con::evaluateText("BenchMap0.bind(joystick0, xaxis, DIS, \"-0.1 0.1\", 2, benchEmpty);");
   InputEvent move{};
   move.deviceType = InputDeviceType::Joystick;
   move.objType = InputObjectType::XAxis;
   move.action = InputAction::Move;
   F32 value = 0.0f;
   for (auto _ : state)
   {
      move.fValue = value;
      value = value > 1.0f ? -1.0f : value + 0.01f;
      benchmark::DoNotOptimize(route(move));
   }
   state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JoystickAxisMove);
} // namespace
