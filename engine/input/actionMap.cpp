// The action maps' bindings, the processing of input events through them and
// the break table, the global map with the stack of pushed maps, and the
// input-binding files that re-create a map when executed.
#include "input/actionMap.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "console/scriptEscapes.h"
#include "console/scriptFileNames.h"
#include "core/fileStream.h"
#include "platform/keyCodes.h"
#include "platform/platformString.h"

#include <algorithm>

// Turns device events into script calls through bindings kept per device in each map. An event
// reaches processAction from handleGlobalEvent, which asks the first member of the active set, or
// from handleEvent, which asks the other members from the last one back. A press is matched
// against the map's bindings and recorded in a process-wide table; its release is answered from
// that table alone, so it does not depend on the bindings of that moment. The global map is known
// only by being first in the set, so createGlobal has to run before other maps are pushed. The
// bindings can also be turned back into script lines that rebuild the map.
DEFINE_SCRIPT_CLASS(ActionMap);

namespace
{
// What a release needs, copied at its press: the binding, its map and its
// object may all be gone when the release comes.
struct HeldPress
{
   U32 deviceType;
   U32 deviceInstance;
   U32 code;
   // Kept for the release too: the flags tell a command pair from a function, and the rest shapes
   // the release's value as it did the press's.
   BindingValues values;
   // The object of a bindObj binding, looked up again at the release.
   SimId objectId;
   // Empty for a command pair and for a binding without a function; the release is then still
   // taken but calls no function.
   std::string function;
   std::string breakCommand;
};

// One process-wide table: a release goes to whatever took its press, whichever
// maps are pushed or bound by then. At most one entry per device and code.
std::vector<HeldPress>& heldPresses()
{
   static std::vector<HeldPress> table;
   return table;
}

// Gives the table's end when nothing is held. The iterator is good only until the table is
// changed, so use it before adding, erasing or running a script.
std::vector<HeldPress>::iterator findHeldPress(U32 deviceType, U32 deviceInstance, U32 code)
{
   std::vector<HeldPress>& table = heldPresses();
   return std::find_if(table.begin(), table.end(), [&](const HeldPress& press) {
      return press.deviceType == deviceType && press.deviceInstance == deviceInstance && press.code == code;
   });
}

// A press or release of a key or button.
F32 pressValue(const BindingValues& values, F32 value)
{
   if (values.flags & ActionMap::Ranged)
   {
      // Spreads 0..1 over -1..1, so a press of 1 stays 1 and a release of 0 becomes -1. Inverting
      // then swaps the sign, while without Ranged it swaps the ends: 1 becomes 0 and 0 becomes 1.
      value = 2.0f * value - 1.0f;
      if (values.flags & ActionMap::Inverted)
         value = -value;
   }
   else if (values.flags & ActionMap::Inverted)
      value = 1.0f - value;
   if (values.flags & ActionMap::Scaled)
      value *= values.scale;
   // The dead zone is compared with the value after scaling, both limits included. With scale 0.5
   // and a zone of 0 to 0.5, a press of 1 becomes 0.5 and then 0.
   if ((values.flags & ActionMap::DeadZone) && value >= values.deadZoneBegin && value <= values.deadZoneEnd)
      value = 0.0f;
   return value;
}

// An axis move; a mouse moves by counts and has no dead zone.
F32 moveValue(const BindingValues& values, F32 value, bool isMouse)
{
   // Inverting a move is a change of sign, not 1 - value as for an unranged press, and Ranged has
   // no effect here. An inverted 0.5 with scale 2 becomes -1, and that is what the dead zone is
   // tested against.
   if (values.flags & ActionMap::Inverted)
      value = -value;
   if (values.flags & ActionMap::Scaled)
      value *= values.scale;
   if (!isMouse && (values.flags & ActionMap::DeadZone) && value >= values.deadZoneBegin &&
       value <= values.deadZoneEnd)
      value = 0.0f;
   return value;
}

// The bound function, or the method of the bound object, with the value as
// "%g". Nothing when the object is gone.
void callBound(const char* function, bool hasObject, SimObject* object, F32 value)
{
   char valueText[32];
   // "%g" keeps six significant digits, so 1 is passed as "1" and 0.1234567 as "0.123457".
   formatString(valueText, sizeof(valueText), "%g", F64(value));
   if (hasObject)
   {
      // hasObject is passed apart from the pointer so that a lost object ends here instead of
      // falling through to a global function of the same name.
      if (!object)
         return;
      // A method call has an extra word between the name and the first argument, left empty here;
      // the function call below has the value right after the name.
      const char* argv[3] = {function, "", valueText};
      Con::execute(object, 3, argv);
      return;
   }
   const char* argv[2] = {function, valueText};
   Con::executeFunction(2, argv);
}

// Tells codes that arrive as moves from those that are pressed and released. The range test
// includes both ends and depends on the order of the enum values from XAxis to SecondY.
bool isMoveCode(U32 code)
{
   return code == PovDirection::X || code == PovDirection::Y ||
          (code >= InputObjectType::XAxis && code <= PovDirection::SecondY);
}

// The flag letters of a binding line, in the order bind reads them.
std::string flagLetters(U32 flags)
{
   // Scaled with Inverted gives "SI". CommandPair has no letter, so a command pair gives an empty
   // text.
   std::string letters;
   if (flags & ActionMap::Scaled)
      letters += 'S';
   if (flags & ActionMap::Ranged)
      letters += 'R';
   if (flags & ActionMap::DeadZone)
      letters += 'D';
   if (flags & ActionMap::Inverted)
      letters += 'I';
   return letters;
}

std::string quoted(const std::string& text)
{
   return '"' + encodeEscapes(text.c_str()) + '"';
}
} // namespace

ActionMap::ActionMap() = default;

ActionMap::~ActionMap() = default;

bool ActionMap::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Without the group the map is still registered; it just belongs to no group.
   if (SimGroup* group = Sim::actionMapGroup())
      group->addObject(this);
   return true;
}

// ---------------------------------------------------------------------------
// Bindings

ActionMap::DeviceMap* ActionMap::findDeviceMap(U32 deviceType, U32 deviceInstance)
{
   // The pointer leads into mDeviceMaps, so a device map added later can make it invalid.
   for (DeviceMap& deviceMap : mDeviceMaps)
      if (deviceMap.deviceType == deviceType && deviceMap.deviceInstance == deviceInstance)
         return &deviceMap;
   return nullptr;
}

const ActionMap::DeviceMap* ActionMap::findDeviceMap(U32 deviceType, U32 deviceInstance) const
{
   // The search changes nothing; the cast only lets both versions share one loop.
   return const_cast<ActionMap*>(this)->findDeviceMap(deviceType, deviceInstance);
}

ActionMap::DeviceMap& ActionMap::deviceMapFor(U32 deviceType, U32 deviceInstance)
{
   if (DeviceMap* deviceMap = findDeviceMap(deviceType, deviceInstance))
      return *deviceMap;
   // Device maps are made at the first binding for a device. The returned reference holds until
   // another one is appended.
   mDeviceMaps.emplace_back();
   mDeviceMaps.back().deviceType = deviceType;
   mDeviceMaps.back().deviceInstance = deviceInstance;
   return mDeviceMaps.back();
}

// The object id is part of the key, so one trigger can hold a binding without an object beside one
// for each of several objects. Binding the same three again reuses the entry and keeps its place,
// which matters because matching takes the first that fits.
ActionMap::Binding& ActionMap::bindingFor(const BindTarget& target, SimId objectId)
{
   DeviceMap& deviceMap = deviceMapFor(target.deviceType, target.deviceInstance);
   for (Binding& binding : deviceMap.bindings)
      if (binding.modifiers == target.trigger.modifiers && binding.code == target.trigger.code &&
          binding.objectId == objectId)
         return binding;
   deviceMap.bindings.emplace_back();
   Binding& binding = deviceMap.bindings.back();
   binding.modifiers = target.trigger.modifiers;
   binding.code = target.trigger.code;
   binding.objectId = objectId;
   return binding;
}

void ActionMap::bindFunction(const BindTarget& target, const BindingValues& values, const char* function,
                             SimObject* object)
{
   Binding& binding = bindingFor(target, object ? object->getId() : 0);
   binding.values = values;
   // Masks out CommandPair, so flags handed in by the caller cannot turn a function binding into a
   // command pair.
   binding.values.flags &= ValueFlags;
   binding.object = object;
   binding.function = StringTable::intern(function, false);
   // The entry may have been a command pair before, as both kinds share object id 0.
   binding.makeCommand.clear();
   binding.breakCommand.clear();
}

bool ActionMap::bindCommands(const BindTarget& target, const char* makeCommand, const char* breakCommand)
{
   // Moves go through processMove, which only calls functions; a command pair there would take the
   // event and run nothing.
   if (isMoveCode(target.trigger.code))
   {
      Con::printWarning("ActionMap::processBindCmd - Cannot use 'bindCmd' with a move event type. Use 'bind' "
                        "instead.");
      return false;
   }
   // Id 0 makes the pair replace a plain function binding of the same trigger, while bindings to
   // objects stay and may come first in the match.
   Binding& binding = bindingFor(target, 0);
   binding.values = BindingValues();
   binding.values.flags = CommandPair;
   binding.object = nullptr;
   binding.function = nullptr;
   binding.makeCommand = makeCommand;
   binding.breakCommand = breakCommand;
   return true;
}

void ActionMap::unbind(const BindTarget& target, bool onlyObject, SimObject* object)
{
   DeviceMap* deviceMap = findDeviceMap(target.deviceType, target.deviceInstance);
   if (!deviceMap)
      return;
   // With onlyObject set and no object, the id is 0, so the plain function bindings and command
   // pairs of the trigger go and the object bindings stay.
   const SimId objectId = object ? object->getId() : 0;
   std::vector<Binding>& bindings = deviceMap->bindings;
   // The remaining bindings keep their order, on which matching depends. The device map stays even
   // when its last binding goes.
   bindings.erase(std::remove_if(bindings.begin(), bindings.end(),
                                 [&](const Binding& binding) {
                                    return binding.modifiers == target.trigger.modifiers &&
                                           binding.code == target.trigger.code &&
                                           (!onlyObject || binding.objectId == objectId);
                                 }),
                  bindings.end());
}

// Compares modifiers and code exactly: unlike matchEvent it neither lets AnyKey stand for a key
// nor falls back to bindings without modifiers.
const ActionMap::Binding* ActionMap::findBinding(const BindTarget& target) const
{
   const DeviceMap* deviceMap = findDeviceMap(target.deviceType, target.deviceInstance);
   if (!deviceMap)
      return nullptr;
   for (const Binding& binding : deviceMap->bindings)
      if (binding.modifiers == target.trigger.modifiers && binding.code == target.trigger.code)
         return &binding;
   return nullptr;
}

std::string ActionMap::bindingsOfFunction(const char* function) const
{
   std::string found;
   for (const DeviceMap& deviceMap : mDeviceMaps)
   {
      for (const Binding& binding : deviceMap.bindings)
      {
         // Function names are compared without regard to case. Command pairs are passed over, even
         // if their text calls the function.
         if (binding.isCommandPair() || !binding.function || compareStringNoCase(binding.function, function) != 0)
            continue;
         std::string deviceName;
         std::string keyName;
         if (!getDeviceName(deviceMap.deviceType, deviceMap.deviceInstance, deviceName) ||
             !getKeyString(binding.code, keyName))
            continue;
         if (!found.empty())
            found += '\t';
         // Each binding adds two fields, device then key, so two matches give four fields
         // separated by three tabs.
         found += deviceName + '\t' + modifierPrefix(binding.modifiers) + keyName;
      }
   }
   return found;
}

// ---------------------------------------------------------------------------
// Input-binding files

std::string ActionMap::bindingLine(const DeviceMap& deviceMap, const Binding& binding) const
{
   std::string deviceName;
   std::string keyName;
   if (!getDeviceName(deviceMap.deviceType, deviceMap.deviceInstance, deviceName) ||
       !getKeyString(binding.code, keyName))
      return "";
   SimObject* object = binding.object;
   // A nonzero id with a null object means the object was deleted. Written anyway, the line would
   // become a plain "bind" and call a global function instead of the method.
   if (binding.objectId && !object)
   {
      Con::printWarning("ActionMap::save - the object bound to %s %s%s is gone; its binding is not written.",
                        deviceName.c_str(), modifierPrefix(binding.modifiers), keyName.c_str());
      return "";
   }

   const char* method = binding.isCommandPair() ? "bindCmd" : object ? "bindObj" : "bind";
   std::string line = std::string(getName() ? getName() : "") + '.' + method + '(' + deviceName + ", \"" +
                      modifierPrefix(binding.modifiers) + keyName + '"';
   const BindingValues& values = binding.values;
   char number[64];
   // The optional parts come in a fixed order: letters, dead zone, scale, then the function. Scale
   // 0.5 with a zone of -0.1 to 0.1 adds: , SD, "-0.1 0.1", 0.5. A command pair has none of these
   // flags and goes straight to its two commands.
   if (values.flags & ValueFlags)
      line += ", " + flagLetters(values.flags);
   if (values.flags & DeadZone)
   {
      formatString(number, sizeof(number), "%g %g", F64(values.deadZoneBegin), F64(values.deadZoneEnd));
      line += ", \"" + std::string(number) + '"';
   }
   if (values.flags & Scaled)
   {
      formatString(number, sizeof(number), "%g", F64(values.scale));
      line += ", " + std::string(number);
   }
   if (binding.isCommandPair())
      line += ", " + quoted(binding.makeCommand) + ", " + quoted(binding.breakCommand);
   else
   {
      line += ", " + scriptWordOrLiteral(binding.function ? binding.function : "");
      // The object's name is preferred, and its id is written only when it has no name.
      if (object)
         line += ", " + (object->getName() ? scriptWordOrLiteral(object->getName()) : std::string(object->idText()));
   }
   return line + ");";
}

std::vector<std::string> ActionMap::bindingLines() const
{
   std::vector<std::string> lines;
   for (const DeviceMap& deviceMap : mDeviceMaps)
   {
      for (const Binding& binding : deviceMap.bindings)
      {
         std::string line = bindingLine(deviceMap, binding);
         // Bindings that could not be written come back empty and are left out, so the list can be
         // shorter than the number of bindings.
         if (!line.empty())
            lines.push_back(std::move(line));
      }
   }
   return lines;
}

bool ActionMap::saveBindings(const char* fileName, bool append) const
{
   // Where the script's name writes, through the resource manager, so exec
   // finds the file at once.
   FileStream file;
   // Appending opens for reading and writing so that the present contents are kept and their size
   // can be asked for.
   if (!openScriptFileToWrite(file, fileName, "ActionMap::save", append ? File::ReadWrite : File::Write))
      return false;
   // Without this the new text would be written over the start of the old.
   if (append)
      file.seek(file.totalSize());

   const char* name = getName() ? getName() : "";
   std::string text;
   if (!append)
      text += "// Korval Input Map File\n";
   // Executing the file first deletes a map of the same name, so the new one starts without old
   // bindings and the lines that follow address it by that name.
   text += std::string("if (isObject(") + name + ")) " + name + ".delete();\nnew ActionMap(" + name + ");\n";
   for (const std::string& line : bindingLines())
      text += line + '\n';
   file.writeRaw(U32(text.size()), text.data());
   file.closeFile();
   return true;
}

// ---------------------------------------------------------------------------
// The active maps

void ActionMap::push()
{
   // Later members of the set are asked first by handleEvent, so the map pushed last has the first
   // claim on an event.
   if (SimSet* active = Sim::activeActionMapSet())
      active->pushMember(this);
}

void ActionMap::pop()
{
   // Keys pressed through this map stay in the held table, so their releases still run after the
   // pop.
   if (SimSet* active = Sim::activeActionMapSet())
      active->removeMember(this);
}

void ActionMap::createGlobal()
{
   // A new game holds no key down yet.
   heldPresses().clear();
   ActionMap* global = new ActionMap;
   // When registration fails the simulation has not taken the map, so it is deleted here and there
   // is no global map.
   if (!global->addToSimulationWithName("GlobalActionMap"))
   {
      delete global;
      return;
   }
   global->push();
}

bool ActionMap::handleGlobalEvent(const InputEvent& event)
{
   SimSet* active = Sim::activeActionMapSet();
   // A missing set or a first member that is not an ActionMap counts as the event not being taken.
   ActionMap* global = active ? dynamic_cast<ActionMap*>(active->first()) : nullptr;
   return global && global->processAction(event);
}

bool ActionMap::globalBindsKey(U32 code, U32 modifiers)
{
   SimSet* active = Sim::activeActionMapSet();
   const ActionMap* global = active ? dynamic_cast<ActionMap*>(active->first()) : nullptr;
   if (!global)
      return false;
   // Only a probe for matchEvent: nothing runs and no press is recorded. The zeroed event leaves
   // the device instance at 0, so bindings of keyboard 0 are the ones looked at.
   InputEvent press{};
   press.deviceType = InputDeviceType::Keyboard;
   press.objType = InputObjectType::Key;
   press.modifier = U8(modifiers);
   return global->matchEvent(press, code) != nullptr;
}

bool ActionMap::handleEvent(const InputEvent& event)
{
   SimSet* active = Sim::activeActionMapSet();
   if (!active)
      return false;
   // Nothing is run until a map takes the event, and then the walk ends.
   for (U32 index = active->count(); index-- > 1;)
   {
      // The index runs from count - 1 down to 1, leaving out the global map at 0: with three
      // members, 2 and then 1. An empty set fails the test at once, before the wrapped index could
      // be used.
      ActionMap* map = dynamic_cast<ActionMap*>(active->at(index));
      if (map && map->processAction(event))
         return true;
   }
   return false;
}

U32 ActionMap::heldCount()
{
   return U32(heldPresses().size());
}

// ---------------------------------------------------------------------------
// Processing

const ActionMap::Binding* ActionMap::matchBinding(U32 deviceType, U32 deviceInstance, U32 modifiers,
                                                  U32 code) const
{
   const DeviceMap* deviceMap = findDeviceMap(deviceType, deviceInstance);
   if (!deviceMap)
      return nullptr;
   // Limits AnyKey to this range of codes, so a code above 126 needs a binding of its own.
   const bool anyKeyMatches = code >= KeyCode::A && code <= 126;
   for (const Binding& binding : deviceMap->bindings)
   {
      if (binding.modifiers != modifiers)
         continue;
      // The first fitting binding wins, not the most exact one: an AnyKey binding made before one
      // for a single key hides it when the modifiers are equal.
      if (binding.code == code || (anyKeyMatches && binding.code == AnyKey))
         return &binding;
   }
   return nullptr;
}

const ActionMap::Binding* ActionMap::matchEvent(const InputEvent& event, U32 code) const
{
   // Makes the left and right key of a pair equal, as the modifiers of bindings are: either shift
   // alone becomes 0x03.
   const U32 modifiers = normalizeModifiers(event.modifier);
   const Binding* binding = matchBinding(event.deviceType, event.deviceInst, modifiers, code);
   // Lets a plain key binding work while a modifier is held: shift with a key fires the plain
   // binding if this map has none for shift. The reverse does not hold; a press without modifiers
   // cannot fire a binding that wants some.
   if (!binding && modifiers)
      binding = matchBinding(event.deviceType, event.deviceInst, 0, code);
   return binding;
}

bool ActionMap::processAction(const InputEvent& event)
{
   switch (event.action)
   {
   case InputAction::Make:
      return processPress(event);
   case InputAction::Move:
      return processMove(event);
   case InputAction::Break:
   {
      // Modifiers are not compared, so letting go of shift before the key does not lose the
      // release. The table is shared, so the first map asked runs the release, even if another map
      // took the press.
      auto held = findHeldPress(event.deviceType, event.deviceInst, event.objInst);
      if (held == heldPresses().end())
         return false;
      // Out of the table before any script runs: the script may press again.
      const HeldPress press = std::move(*held);
      heldPresses().erase(held);
      // The release's own value goes through the same steps: 0 gives -1 for a Ranged binding and 1
      // for one that is only Inverted.
      const F32 value = pressValue(press.values, event.fValue);
      if (press.values.flags & CommandPair)
      {
         if (!press.breakCommand.empty())
            Con::evaluateText(press.breakCommand.c_str());
      }
      else if (!press.function.empty())
      {
         // Found by id because the object may have been deleted since the press; callBound then
         // does nothing, and the release still counts as taken.
         SimObject* object = press.objectId ? Sim::findObjectById(press.objectId) : nullptr;
         callBound(press.function.c_str(), press.objectId != 0, object, value);
      }
      return true;
   }
   default:
      return false;
   }
}

bool ActionMap::processPress(const InputEvent& event)
{
   // Presses are looked up by objInst, the key or button itself, whereas processMove uses objType.
   const Binding* binding = matchEvent(event, event.objInst);
   if (!binding)
      return false;

   // Everything the press and its release need is copied before any script
   // runs: the script may rebind, unbind or delete this map.
   HeldPress press;
   press.deviceType = event.deviceType;
   press.deviceInstance = event.deviceInst;
   press.code = event.objInst;
   press.values = binding->values;
   press.objectId = binding->objectId;
   press.function = binding->function ? binding->function : "";
   press.breakCommand = binding->breakCommand;
   const std::string makeCommand = binding->makeCommand;
   // A plain pointer is enough, as no script runs between here and the call below.
   SimObject* object = binding->object;
   const F32 value = pressValue(press.values, event.fValue);

   auto held = findHeldPress(press.deviceType, press.deviceInstance, press.code);
   // A second press of the same code without a release between replaces the entry, so one release
   // ends both and goes to the newer binding.
   if (held != heldPresses().end())
      *held = press;
   else
      heldPresses().push_back(press);

   // Reads the local copy, not the table entry, because the script may change the table while it
   // runs.
   if (press.values.flags & CommandPair)
   {
      if (!makeCommand.empty())
         Con::evaluateText(makeCommand.c_str());
   }
   else if (!press.function.empty())
      callBound(press.function.c_str(), press.objectId != 0, object, value);
   // Taken even when the command or function is empty, so such a binding keeps the press from the
   // maps asked after this one.
   return true;
}

bool ActionMap::processMove(const InputEvent& event)
{
   // A move is identified by its axis or direction type, the kind of code that isMoveCode
   // recognizes. It has no release, so nothing goes into the held table.
   const Binding* binding = matchEvent(event, event.objType);
   if (!binding)
      return false;
   // A binding without a function swallows the move and keeps it from the other maps.
   if (!binding->function || !*binding->function)
      return true;
   const F32 value = moveValue(binding->values, event.fValue, event.deviceType == InputDeviceType::Mouse);
   // The name is interned and the object is passed as it is now: nothing of
   // the binding is read once the call starts.
   callBound(binding->function, binding->objectId != 0, binding->object, value);
   return true;
}
