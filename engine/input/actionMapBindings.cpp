// The script methods of class "ActionMap": binding and unbinding, the flag,
// dead-zone and scale arguments of bind, saving, pushing and popping, and the
// queries of a map's bindings.
#include "console/console.h"
#include "console/scriptBinding.h"
#include "input/actionMap.h"
#include "platform/platformString.h"

namespace
{
// bind and bindObj: device, action, [flags, deadZone, scale,] command; the
// object of bindObj is not among the arguments handed here.
void processBind(ActionMap* map, const char** argv, S32 argc, SimObject* object)
{
   BindTarget target;
   // The parser prints the reason for a failure under the name passed here, so this returns
   // without a message of its own.
   if (!ActionMap::parseBindTarget(argv[0], argv[1], "processBind", target))
      return;
   BindingValues values;
   // Index of the next unread argument. It starts after device and action, and must end on the
   // last argument, the command.
   S32 next = 2;
   // Three arguments are device, action and command. From four on, the third is read as the flag
   // letters.
   if (argc > 3)
   {
      for (const char* letter = argv[next++]; *letter; ++letter)
      {
         switch (toLowerAscii(*letter))
         {
         case 'd':
            values.flags |= ActionMap::DeadZone;
            break;
         case 'i':
            values.flags |= ActionMap::Inverted;
            break;
         case 'r':
            values.flags |= ActionMap::Ranged;
            break;
         case 's':
            values.flags |= ActionMap::Scaled;
            break;
         // An unknown letter is skipped, so "xd" means the same as "d".
         default:
            break;
         }
      }
      // The dead zone is read before the scale, whatever the order of the letters. With "sd", "0.1
      // 0.2", "2" and a command, argc is 6 and next goes from 3 to 5, the command's place.
      if ((values.flags & ActionMap::DeadZone) && next < argc)
         scanString(argv[next++], "%g %g", &values.deadZoneBegin, &values.deadZoneEnd);
      if ((values.flags & ActionMap::Scaled) && next < argc)
         values.scale = parseFloat(argv[next++]);
   }
   // This catches values that are missing or left over. With flags "d" and no dead zone, argc is 4
   // and the command is consumed as the dead zone. That leaves next at 4 instead of 3, and nothing
   // is bound.
   if (next != argc - 1)
   {
      Con::printError("Improperly specified bind for key: %s", argv[1]);
      return;
   }
   map->bindFunction(target, values, argv[next], object);
}

// The binding a query names; null after the query's error.
const ActionMap::Binding* queriedBinding(const ActionMap* map, const ScriptArgs& args)
{
   BindTarget target;
   // Passing null for the caller's name keeps the parser quiet, so a bad device, a bad action and
   // an unbound one all give the single message below.
   const ActionMap::Binding* binding =
      ActionMap::parseBindTarget(args.text(0), args.text(1), nullptr, target) ? map->findBinding(target) : nullptr;
   if (!binding)
      Con::printError("The input event specified by %s %s is not in this action map!", args.text(0), args.text(1));
   return binding;
}
} // namespace

// The two limits count two more than the arguments the method reads, as push shows with 2, 2 and
// none. Surplus arguments that pass the upper limit are turned away by processBind.
SCRIPT_METHOD(ActionMap, bind, void, 5, 10,
              "(device, action, [flags, deadZone, scale,] command) Binds the device's action to the script "
              "function command, which receives the event's value.")
{
   processBind(object, args.texts(), args.count(), nullptr);
}

SCRIPT_METHOD(ActionMap, bindObj, void, 6, 11,
              "(device, action, [flags, deadZone, scale,] command, object) Binds the device's action to the method "
              "command of the object.")
{
   // The object comes last. Passing its index as the count hides it from processBind, which then
   // finds the command in last place.
   const S32 last = args.count() - 1;
   SimObject* target = args.findObject<SimObject>(last);
   if (!target)
   {
      Con::printError("ActionMap::bindObj - there is no object '%s' to bind to.", args.text(last));
      return;
   }
   processBind(object, args.texts(), last, target);
}

SCRIPT_METHOD(ActionMap, bindCmd, void, 6, 6,
              "(device, action, makeCmd, breakCmd) Binds the device's action to script text run on the press and "
              "on the release.")
{
   BindTarget target;
   if (ActionMap::parseBindTarget(args.text(0), args.text(1), "processBindCmd", target))
      object->bindCommands(target, args.text(2), args.text(3));
}

SCRIPT_METHOD(ActionMap, unbind, void, 4, 4, "(device, action) Removes the bindings of the device's action.")
{
   BindTarget target;
   // No object is named here; unbindObj passes true and the object to narrow the removal.
   if (ActionMap::parseBindTarget(args.text(0), args.text(1), nullptr, target))
      object->unbind(target, false, nullptr);
}

SCRIPT_METHOD(ActionMap, unbindObj, void, 5, 5,
              "(device, action, object) Removes the binding of the device's action to the object.")
{
   BindTarget target;
   SimObject* bound = args.findObject<SimObject>(2);
   // An object that cannot be found ends the call silently, as does a device or action that cannot
   // be parsed.
   if (bound && ActionMap::parseBindTarget(args.text(0), args.text(1), nullptr, target))
      object->unbind(target, true, bound);
}

SCRIPT_METHOD(ActionMap, save, void, 2, 4,
              "([fileName] [, append]) Writes the map as an input-binding file, or prints its binding lines when "
              "no file is named.")
{
   if (args.has(0))
   {
      object->saveBindings(args.text(0), args.getBool(1));
      return;
   }
   for (const std::string& line : object->bindingLines())
      Con::printNormal("%s", line.c_str());
}

SCRIPT_METHOD(ActionMap, push, void, 2, 2, "() Makes the map active, above the maps pushed before it.")
{
   object->push();
}

SCRIPT_METHOD(ActionMap, pop, void, 2, 2, "() Makes the map inactive.")
{
   object->pop();
}

SCRIPT_METHOD(ActionMap, getBinding, const char*, 3, 3,
              "(command) The device and action of every binding of the function, each as \"device\\taction\", "
              "joined with tabs.")
{
   return Con::copyResultText(object->bindingsOfFunction(args.text(0)).c_str());
}

SCRIPT_METHOD(ActionMap, getCommand, const char*, 4, 4,
              "(device, action) The function the device's action is bound to, or its make and break commands "
              "joined with a tab; \"\" when it is not bound.")
{
   BindTarget target;
   // Unlike queriedBinding, this prints nothing for an unbound action, so scripts can use it to
   // test for a binding.
   const ActionMap::Binding* binding =
      ActionMap::parseBindTarget(args.text(0), args.text(1), nullptr, target) ? object->findBinding(target) : nullptr;
   if (!binding)
      return "";
   // The joined string is a temporary that ends with this statement, so its characters cannot be
   // returned directly.
   if (binding->isCommandPair())
      return Con::copyResultText((binding->makeCommand + '\t' + binding->breakCommand).c_str());
   return binding->function ? binding->function : "";
}

SCRIPT_METHOD(ActionMap, isInverted, bool, 4, 4, "(device, action) Whether the binding inverts the value.")
{
   const ActionMap::Binding* binding = queriedBinding(object, args);
   if (!binding)
      return false;
   return (binding->values.flags & ActionMap::Inverted) != 0;
}

SCRIPT_METHOD(ActionMap, getScale, F32, 4, 4, "(device, action) The binding's scale; 1 when it does not scale.")
{
   const ActionMap::Binding* binding = queriedBinding(object, args);
   if (!binding)
      return 1.0f;
   // The flag decides, not the stored number: a scale without the Scaled flag reads as 1.
   return (binding->values.flags & ActionMap::Scaled) ? binding->values.scale : 1.0f;
}

SCRIPT_METHOD(ActionMap, getDeadZone, const char*, 4, 4,
              "(device, action) The binding's dead zone as \"begin end\"; \"0 0\" when it has none.")
{
   const ActionMap::Binding* binding = queriedBinding(object, args);
   // An empty text means there is no binding, while "0 0" below means a binding without a dead
   // zone.
   if (!binding)
      return "";
   if (!(binding->values.flags & ActionMap::DeadZone))
      return "0 0";
   // The size reserved here and the limit given to formatString must stay the same.
   char* text = Con::reserveResultText(64);
   formatString(text, 64, "%g %g", F64(binding->values.deadZoneBegin), F64(binding->values.deadZoneEnd));
   return text;
}
