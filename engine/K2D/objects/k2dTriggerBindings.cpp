// The script methods of triggers: their three callback flags.
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/objects/k2dTrigger.h"

// Builds a setter and a getter for one callback flag, each forwarding to the trigger's C++
// accessor of the same name. Pasting joins Callback to "set" and "get", while Event only goes into
// the help text. The setter takes one optional argument and turns the flag on when it is omitted.
#define K2D_TRIGGER_FLAG_METHODS(Event, Callback)                                                                  \
   K2D_SCRIPT_METHOD(k2dTrigger, set##Callback, void, 2, 3,                                                      \
                     "([setting]) Set whether trigger checks on" #Event " events.\n"                              \
                     "@param setting Whether to check them; true when omitted\n@return No return value.")        \
   {                                                                                                              \
      object->set##Callback(args.getBool(0, true));                                                              \
   }                                                                                                              \
   K2D_SCRIPT_METHOD(k2dTrigger, get##Callback, bool, 2, 2,                                                      \
                     "() Get whether trigger checks on" #Event " events.\n"                                       \
                     "@return Whether the trigger checks on" #Event " events.")                                   \
   {                                                                                                              \
      return object->get##Callback();                                                                            \
   }

// This line yields setEnterCallback and getEnterCallback, with help that speaks of "onEnter"
// events. The second argument must match an accessor pair of k2dTrigger, or the expansion does not
// compile.
K2D_TRIGGER_FLAG_METHODS(Enter, EnterCallback)
K2D_TRIGGER_FLAG_METHODS(Stay, StayCallback)
K2D_TRIGGER_FLAG_METHODS(Leave, LeaveCallback)
