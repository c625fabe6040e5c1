// The bodies of the graph script methods of effects and emitters.
#include "K2D/particles/k2dGraphMethods.h"

#include "console/console.h"
#include "console/scriptBinding.h"
#include "platform/platformString.h"

namespace
{
// The selected graph, or null after the owner's "No Graph Selected!" warning.
k2dGraphField* selectedOrWarn(const k2dGraphDirectory& graphs, const char* method)
{
   // The selection lives in the owner's directory and may be empty at any call, so the methods
   // below fetch the graph here anew instead of holding on to one.
   k2dGraphField* graph = graphs.selected();
   if (!graph)
      Con::printWarning("%s::%s() - No Graph Selected!", graphs.className(), method);
   return graph;
}

// The cast turns a negative index into a huge one, -1 into 4294967295, so a graph refuses it as
// out of range like any index past its last key.
U32 keyIndex(const ScriptArgs& args)
{
   return U32(args.getInt(0));
}
} // namespace

namespace k2dGraphMethods
{
// Argument 0 is the first one the script writes after the method name: the registration counts 3
// words for this one-argument method, so two leading words are not part of the numbering here.
void selectGraph(k2dGraphDirectory& graphs, const ScriptArgs& args)
{
   graphs.select(args.text(0));
}

S32 addDataKey(k2dGraphDirectory& graphs, const ScriptArgs& args)
{
   k2dGraphField* graph = selectedOrWarn(graphs, "addDataKey");
   // The arguments are read only with a graph at hand; -1 stands for failure because 0 is the
   // valid index of the first key.
   return graph ? graph->addDataKey(args.getFloat(0), args.getFloat(1)) : -1;
}

bool removeDataKey(k2dGraphDirectory& graphs, const ScriptArgs& args)
{
   k2dGraphField* graph = selectedOrWarn(graphs, "removeDataKey");
   // The && stops at a null graph, so neither the graph nor the arguments are touched after the
   // warning.
   return graph && graph->removeDataKey(keyIndex(args));
}

bool clearDataKeys(k2dGraphDirectory& graphs, const ScriptArgs&)
{
   k2dGraphField* graph = selectedOrWarn(graphs, "clearDataKeys");
   if (!graph)
      return false;
   graph->clearDataKeys();
   return true;
}

bool setDataKeyValue(k2dGraphDirectory& graphs, const ScriptArgs& args, const char* method)
{
   k2dGraphField* graph = selectedOrWarn(graphs, method);
   return graph && graph->setDataKeyValue(keyIndex(args), args.getFloat(1));
}

const char* getDataKey(k2dGraphDirectory& graphs, const ScriptArgs& args)
{
   F32 value = 0.0f;
   F32 time = 0.0f;
   // Value and time are fetched by separate lookups, each warning under its own name, so a call
   // with nothing selected prints two warnings, the value's first. Both numbers then keep their 0
   // and the text is still built.
   if (k2dGraphField* graph = selectedOrWarn(graphs, "getDataKeyValue"))
      value = graph->getDataKeyValue(keyIndex(args));
   if (k2dGraphField* graph = selectedOrWarn(graphs, "getDataKeyTime"))
      time = graph->getDataKeyTime(keyIndex(args));
   // The text is written into space reserved from the console, since a local buffer would be gone
   // once the method returns.
   char* text = Con::reserveResultText(64);
   formatString(text, 64, "%f %f", time, value);
   return text;
}

S32 getDataKeyCount(k2dGraphDirectory& graphs, const ScriptArgs&)
{
   k2dGraphField* graph = selectedOrWarn(graphs, "getDataKeyCount");
   // The count is unsigned in the graph and signed for scripts, hence the cast.
   return graph ? S32(graph->getDataKeyCount()) : 0;
}

F32 getMinValue(k2dGraphDirectory& graphs, const ScriptArgs&)
{
   k2dGraphField* graph = selectedOrWarn(graphs, "getMinValue");
   return graph ? graph->getMinValue() : 0.0f;
}

F32 getMaxValue(k2dGraphDirectory& graphs, const ScriptArgs&)
{
   k2dGraphField* graph = selectedOrWarn(graphs, "getMaxValue");
   return graph ? graph->getMaxValue() : 0.0f;
}

F32 getMinTime(k2dGraphDirectory& graphs, const ScriptArgs&)
{
   k2dGraphField* graph = selectedOrWarn(graphs, "getMinTime");
   return graph ? graph->getMinTime() : 0.0f;
}

F32 getMaxTime(k2dGraphDirectory& graphs, const ScriptArgs&)
{
   k2dGraphField* graph = selectedOrWarn(graphs, "getMaxTime");
   return graph ? graph->getMaxTime() : 0.0f;
}

F32 getGraphValue(k2dGraphDirectory& graphs, const ScriptArgs& args)
{
   k2dGraphField* graph = selectedOrWarn(graphs, "getGraphValue");
   return graph ? graph->getGraphValue(args.getFloat(0)) : 0.0f;
}

bool setTimeRepeat(k2dGraphDirectory& graphs, const ScriptArgs& args)
{
   k2dGraphField* graph = selectedOrWarn(graphs, "setTimeRepeat");
   return graph && graph->setTimeRepeat(args.getFloat(0));
}

F32 getTimeRepeat(k2dGraphDirectory& graphs, const ScriptArgs&)
{
   k2dGraphField* graph = selectedOrWarn(graphs, "getTimeRepeat");
   return graph ? graph->getTimeRepeat() : 0.0f;
}

bool setValueScale(k2dGraphDirectory& graphs, const ScriptArgs& args)
{
   k2dGraphField* graph = selectedOrWarn(graphs, "setValueScale");
   return graph && graph->setValueScale(args.getFloat(0));
}

F32 getValueScale(k2dGraphDirectory& graphs, const ScriptArgs&)
{
   k2dGraphField* graph = selectedOrWarn(graphs, "getValueScale");
   return graph ? graph->getValueScale() : 0.0f;
}
} // namespace k2dGraphMethods
