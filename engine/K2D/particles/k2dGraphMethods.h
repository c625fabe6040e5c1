// The 16 graph script methods that particle effects and emitters share:
// selectGraph picks a graph of the owner's directory and the other 15 read
// and edit the selected one. One body serves both classes; only the class
// name in the messages differs.
#pragma once

#include "K2D/core/k2dScriptMethod.h"
#include "K2D/particles/k2dGraphDirectory.h"
#include "console/scriptArgs.h"

namespace k2dGraphMethods
{
// With no graph selected each method prints "<Class>::<method>() - No Graph
// Selected!" (method as given) and answers its failure value.
void selectGraph(k2dGraphDirectory& graphs, const ScriptArgs& args);
// Argument 0 is the time and argument 1 the value. The answer is -1 both with no graph selected
// and for a time the graph refuses, so only the printed warning tells the two apart. Keys stand in
// time order, so a key added between others moves the later ones up: with keys at 0 and 10, adding
// one at 5 answers 1 and the key at 10 becomes index 2.
S32 addDataKey(k2dGraphDirectory& graphs, const ScriptArgs& args);
// False comes back with no selection and also when the graph refuses the index, as it does for 0,
// whose key keeps a graph from ever being empty. Keys after the removed one drop by one index, so
// a script that removes several must go from the highest index down or look the indices up again.
bool removeDataKey(k2dGraphDirectory& graphs, const ScriptArgs& args);
// True means only that a graph was selected, since clearing itself reports no failure. One key is
// left, not none: a size or speed scale graph of an effect goes back to the single key (0, 1).
bool clearDataKeys(k2dGraphDirectory& graphs, const ScriptArgs& args);
// The caller gives the method name for the warning because the two owner classes may print
// different names here; the macro passes its setDataKeyValueName. Argument 0 is the index and
// argument 1 the new value; the key keeps its time, so no index changes.
bool setDataKeyValue(k2dGraphDirectory& graphs, const ScriptArgs& args, const char* method);
// Both numbers are printed with six decimals, time first: a key at 2.5 with the value 10 gives
// "2.500000 10.000000". With no graph selected the answer is "0.000000 0.000000", the same text as
// a first key of value 0, and the warnings name getDataKeyValue and getDataKeyTime instead of
// getDataKey.
const char* getDataKey(k2dGraphDirectory& graphs, const ScriptArgs& args);
// A graph holds at least its key at time 0, so an answer of 0 can only mean that none is selected.
// Valid key indices run from 0 to one below the count.
S32 getDataKeyCount(k2dGraphDirectory& graphs, const ScriptArgs& args);
// This is the graph's lower bound, not the smallest value among its keys: an effect's
// emissionforce_base answers -1000 with the bounds its constructor sets, whatever its keys hold.
// The failure value 0 is also a common real bound.
F32 getMinValue(k2dGraphDirectory& graphs, const ScriptArgs& args);
// The upper bound is given as stored, without the value scale. Setting bounds keeps it above the
// lower one, by swapping crossed values and opening equal ones, so equal answers of 0 from both
// methods point to a missing selection.
F32 getMaxValue(k2dGraphDirectory& graphs, const ScriptArgs& args);
// The answer is 0 with or without a selected graph, since time ranges start there; only the
// warning shows the difference.
F32 getMinTime(k2dGraphDirectory& graphs, const ScriptArgs& args);
// A graph's own maximum time is above 0, because setting its bounds turns 0 or less into 1, so an
// answer of 0 means that no graph is selected.
F32 getMaxTime(k2dGraphDirectory& graphs, const ScriptArgs& args);
// The value is interpolated between the neighbouring keys and then scaled: with keys (0, 0) and
// (10, 10), a value scale of 2 and no repeat, time 5 gives 5 * 2 = 10. A time outside the range is
// clamped to it and is not an error. The failure value 0 can also be a real reading.
F32 getGraphValue(k2dGraphDirectory& graphs, const ScriptArgs& args);
// The number counts extra passes, so 0 plays the keys once. With a repeat of 1 over a time range
// of 10, the keys run through twice and time 6 reads them at about 2. False means either no
// selection or a number the graph refuses.
bool setTimeRepeat(k2dGraphDirectory& graphs, const ScriptArgs& args);
// The graph keeps repeat + 1 and takes the 1 off again here, so a fraction can come back slightly
// changed by rounding: 0.1 returns as about 0.10000002. A graph that does not repeat answers 0, as
// does a missing selection.
F32 getTimeRepeat(k2dGraphDirectory& graphs, const ScriptArgs& args);
// The scale is kept beside the keys and applied when the graph is read, so setting it twice
// replaces the first scale and does not multiply the two. False means either no selection or a
// scale the graph refuses.
bool setValueScale(k2dGraphDirectory& graphs, const ScriptArgs& args);
// A new graph has the scale 1, so the failure value 0 is not the neutral scale: a script that
// multiplies by the answer without a selected graph gets 0.
F32 getValueScale(k2dGraphDirectory& graphs, const ScriptArgs& args);
} // namespace k2dGraphMethods

// Registers the 16 methods on Class, whose graphs() is its directory;
// setDataKeyValueName is the method name its setDataKeyValue warning shows.
#define K2D_GRAPH_SCRIPT_METHODS(Class, setDataKeyValueName)                                                   \
   K2D_SCRIPT_METHOD(Class, selectGraph, void, 3, 3, "(graphName) - Selects the graph the other graph methods edit.") \
   {                                                                                                          \
      k2dGraphMethods::selectGraph(object->graphs(), args);                                                   \
   }                                                                                                          \
   K2D_SCRIPT_METHOD(Class, addDataKey, S32, 4, 4,                                                            \
                     "(time, value) - Adds a key to the selected graph, or gives the key at that time the "  \
                     "value.\n@return The key's index, or -1.")                                               \
   {                                                                                                          \
      return k2dGraphMethods::addDataKey(object->graphs(), args);                                             \
   }                                                                                                          \
   K2D_SCRIPT_METHOD(Class, removeDataKey, bool, 3, 3,                                                        \
                     "(keyIndex) - Removes a key of the selected graph; the first key stays.")                \
   {                                                                                                          \
      return k2dGraphMethods::removeDataKey(object->graphs(), args);                                          \
   }                                                                                                          \
   K2D_SCRIPT_METHOD(Class, clearDataKeys, bool, 2, 2,                                                        \
                     "() - Clears the selected graph to its key at time 0 with the default value.")          \
   {                                                                                                          \
      return k2dGraphMethods::clearDataKeys(object->graphs(), args);                                          \
   }                                                                                                          \
   K2D_SCRIPT_METHOD(Class, setDataKeyValue, bool, 4, 4,                                                      \
                     "(keyIndex, value) - Sets the value of a key of the selected graph.")                    \
   {                                                                                                          \
      return k2dGraphMethods::setDataKeyValue(object->graphs(), args, setDataKeyValueName);                   \
   }                                                                                                          \
   K2D_SCRIPT_METHOD(Class, getDataKey, const char*, 3, 3,                                                    \
                     "(keyIndex) - A key of the selected graph.\n@return \"time value\".")                    \
   {                                                                                                          \
      return k2dGraphMethods::getDataKey(object->graphs(), args);                                             \
   }                                                                                                          \
   K2D_SCRIPT_METHOD(Class, getDataKeyCount, S32, 2, 2, "() - The number of keys of the selected graph.")     \
   {                                                                                                          \
      return k2dGraphMethods::getDataKeyCount(object->graphs(), args);                                        \
   }                                                                                                          \
   K2D_SCRIPT_METHOD(Class, getMinValue, F32, 2, 2, "() - The lowest value of the selected graph.")           \
   {                                                                                                          \
      return k2dGraphMethods::getMinValue(object->graphs(), args);                                            \
   }                                                                                                          \
   K2D_SCRIPT_METHOD(Class, getMaxValue, F32, 2, 2, "() - The highest value of the selected graph.")          \
   {                                                                                                          \
      return k2dGraphMethods::getMaxValue(object->graphs(), args);                                            \
   }                                                                                                          \
   K2D_SCRIPT_METHOD(Class, getMinTime, F32, 2, 2, "() - The start of the selected graph's time range: 0.")   \
   {                                                                                                          \
      return k2dGraphMethods::getMinTime(object->graphs(), args);                                             \
   }                                                                                                          \
   K2D_SCRIPT_METHOD(Class, getMaxTime, F32, 2, 2, "() - The end of the selected graph's time range.")        \
   {                                                                                                          \
      return k2dGraphMethods::getMaxTime(object->graphs(), args);                                             \
   }                                                                                                          \
   K2D_SCRIPT_METHOD(Class, getGraphValue, F32, 3, 3, "(time) - The selected graph's value at the time.")     \
   {                                                                                                          \
      return k2dGraphMethods::getGraphValue(object->graphs(), args);                                          \
   }                                                                                                          \
   K2D_SCRIPT_METHOD(Class, setTimeRepeat, bool, 3, 3,                                                        \
                     "(timeRepeat) - How many more times the selected graph runs through its keys over its " \
                     "time range (0 or more).")                                                               \
   {                                                                                                          \
      return k2dGraphMethods::setTimeRepeat(object->graphs(), args);                                          \
   }                                                                                                          \
   K2D_SCRIPT_METHOD(Class, getTimeRepeat, F32, 2, 2, "() - The time repeat of the selected graph.")          \
   {                                                                                                          \
      return k2dGraphMethods::getTimeRepeat(object->graphs(), args);                                          \
   }                                                                                                          \
   K2D_SCRIPT_METHOD(Class, setValueScale, bool, 3, 3,                                                        \
                     "(valueScale) - Scales every value read from the selected graph (0 or more).")          \
   {                                                                                                          \
      return k2dGraphMethods::setValueScale(object->graphs(), args);                                          \
   }                                                                                                          \
   K2D_SCRIPT_METHOD(Class, getValueScale, F32, 2, 2, "() - The value scale of the selected graph.")          \
   {                                                                                                          \
      return k2dGraphMethods::getValueScale(object->graphs(), args);                                          \
   }
