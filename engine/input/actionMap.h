// ActionMap: bindings of device events (keys, buttons, axes, point-of-view
// directions, with modifier keys) to script functions, object methods or
// make/break command pairs; the process-wide break table that hands each
// release to whatever took its press; the global map and the stack of pushed
// maps; and the names of devices, keys and modifiers that bindings are written in.
#pragma once

#include "console/objects/simObject.h"
#include "platform/platformEvent.h"
#include "platform/types.h"

#include <string>
#include <vector>

// A parsed binding text: modifier words and a key, button, axis or
// point-of-view name.
struct InputTrigger
{
   U8 modifiers = 0;
   U8 objectType = 0;
   U16 code = 0;
};

// The device and trigger a binding text names.
struct BindTarget
{
   U32 deviceType = 0;
   U32 deviceInstance = 0;
   InputTrigger trigger;
};

// How a binding turns the event's value into the value it passes on.
struct BindingValues
{
   U32 flags = 0;
   F32 deadZoneBegin = 0.0f;
   F32 deadZoneEnd = 0.0f;
   F32 scale = 1.0f;
};

class ActionMap : public SimObject
{
   DECLARE_SCRIPT_CLASS(ActionMap, SimObject);

public:
   enum BindingFlags : U32
   {
      Ranged = 0x01,
      Scaled = 0x02,
      DeadZone = 0x04,
      Inverted = 0x08,
      CommandPair = 0x10,
      // The flags a binding line spells out as letters.
      ValueFlags = Ranged | Scaled | DeadZone | Inverted
   };
   enum : U32
   {
      // The code of "anykey": any key 33-126 with the binding's modifiers.
      AnyKey = 0xFFFE
   };
   // The modifier bits of bindings: each pair of InputModifier, and the
   // option keys no input road produces.
   enum : U32
   {
      ShiftModifiers = 0x03,
      ControlModifiers = 0x0C,
      AltModifiers = 0x30,
      OptionModifiers = 0xC0
   };

   struct Binding
   {
      U32 modifiers = 0;
      U32 code = 0;
      BindingValues values;
      // A bindObj binding's object; objectId stays when the object goes, so
      // the binding keeps its identity and calls nothing.
      SafeObjectPtr object;
      SimId objectId = 0;
      StringEntry function = nullptr;
      std::string makeCommand;
      std::string breakCommand;

      bool isCommandPair() const { return (values.flags & CommandPair) != 0; }
   };
   struct DeviceMap
   {
      U32 deviceType = 0;
      U32 deviceInstance = 0;
      std::vector<Binding> bindings;
   };

   ActionMap();
   ~ActionMap() override;

   // Joins "ActionMapGroup".
   bool onAdd() override;

   // Binding. The target comes from parseBindTarget.
   void bindFunction(const BindTarget& target, const BindingValues& values, const char* function, SimObject* object);
   // False, with a warning, for an axis or a point-of-view axis.
   bool bindCommands(const BindTarget& target, const char* makeCommand, const char* breakCommand);
   // Removes the bindings of the target: all of them, or only those of object.
   void unbind(const BindTarget& target, bool onlyObject, SimObject* object);

   // The first binding of the target's modifiers and code; null when none.
   const Binding* findBinding(const BindTarget& target) const;
   // "%s\t%s%s" of device name, modifier prefix and key name for every
   // function binding of that function, joined with tabs.
   std::string bindingsOfFunction(const char* function) const;
   const std::vector<DeviceMap>& deviceMaps() const { return mDeviceMaps; }

   // The binding lines of an input-binding file, each without its line break.
   std::vector<std::string> bindingLines() const;
   // Writes the input-binding file a script names (appending after what the
   // file holds); false, with one line naming it and why, when it can't be.
   bool saveBindings(const char* fileName, bool append) const;

   // Active between push and pop: a member of "ActiveActionMapSet".
   void push();
   void pop();

   // The event offered to this map; true when a binding took it.
   bool processAction(const InputEvent& event);

   // The global map and the stack of active maps.
   static void createGlobal();
   static bool handleGlobalEvent(const InputEvent& event);
   // The global map has a binding that a press of the keyboard's key with
   // these modifiers fires.
   static bool globalBindsKey(U32 code, U32 modifiers);
   static bool handleEvent(const InputEvent& event);
   // Presses whose release has not come yet (device type, instance, code).
   static U32 heldCount();

   // Names (actionMapNames.cpp). Device names: "keyboard", "mouse%d",
   // "joystick%d".
   static bool getDeviceInfo(const char* name, U32& deviceType, U32& deviceInstance);
   static bool getDeviceName(U32 deviceType, U32 deviceInstance, std::string& name);
   static bool parseInputTrigger(const char* text, InputTrigger& trigger);
   // The key's name; false, with an error, when it has none.
   static bool getKeyString(U32 code, std::string& name);
   // The modifier prefix and the key name of the event, in a result text; ""
   // when the key has no name.
   static const char* describeInputEvent(const InputEvent& event);
   // "shift ", "ctrl-alt ", ...; "" for none.
   static const char* modifierPrefix(U32 modifiers);
   // Either key of a pair stands for both.
   static U32 normalizeModifiers(U32 modifiers);
   // Device and trigger of a binding's texts, modifiers normalized; false
   // after "<who>: unknown device: %s" or "Could not create a description for
   // binding: %s" (silently when who is null).
   static bool parseBindTarget(const char* device, const char* action, const char* who, BindTarget& target);

private:
   DeviceMap* findDeviceMap(U32 deviceType, U32 deviceInstance);
   const DeviceMap* findDeviceMap(U32 deviceType, U32 deviceInstance) const;
   DeviceMap& deviceMapFor(U32 deviceType, U32 deviceInstance);
   // The binding an event of these modifiers and code fires.
   const Binding* matchBinding(U32 deviceType, U32 deviceInstance, U32 modifiers, U32 code) const;
   // The same for the event's modifiers, else (when it has some) for none.
   const Binding* matchEvent(const InputEvent& event, U32 code) const;
   // The binding for (modifiers, code, object id), appended when new.
   Binding& bindingFor(const BindTarget& target, SimId objectId);
   // One line of the file, or "" for a binding that cannot be written.
   std::string bindingLine(const DeviceMap& deviceMap, const Binding& binding) const;

   bool processPress(const InputEvent& event);
   bool processMove(const InputEvent& event);

   std::vector<DeviceMap> mDeviceMaps;
};
