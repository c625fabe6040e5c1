// The script methods of DbgFileView.
#include "console/scriptBinding.h"
#include "gui/core/guiScriptMethod.h"
#include "gui/editor/dbgFileView.h"

// Forwards script calls to the DbgFileView they are made on, turning each argument into the C++
// type its method takes and handing results back to script. The argument limits run two above the
// number of values in the parentheses, so index 0 of args is the first of those values.
GUI_SCRIPT_METHOD(DbgFileView, open, bool, 3, 3, "(fileName) Shows the script file a line a row.")
{
   return object->openFile(args.text(0));
}

GUI_SCRIPT_METHOD(DbgFileView, setCurrentLine, void, 4, 4, "(line, selected) Marks where execution stands, or only scrolls to the line.")
{
   object->setCurrentLine(args.getInt(0), args.getBool(1));
}

GUI_SCRIPT_METHOD(DbgFileView, getCurrentLine, const char*, 2, 2, "() The current line's file and number, tab-separated.")
{
   // c_str() points into a temporary string that is destroyed when this statement ends, so the
   // text goes through copyResultText instead of being returned directly.
   return Con::copyResultText(object->currentLineText().c_str());
}

GUI_SCRIPT_METHOD(DbgFileView, clearBreakPositions, void, 2, 2, "() No line is breakable or has a breakpoint.")
{
   object->clearBreakPositions();
}

GUI_SCRIPT_METHOD(DbgFileView, setBreakPosition, void, 3, 3, "(line) A breakpoint may be set on the line.")
{
   object->setBreakPosition(args.getInt(0));
}

GUI_SCRIPT_METHOD(DbgFileView, setBreak, void, 3, 3, "(line) The line shows a breakpoint.")
{
   object->setBreak(args.getInt(0));
}

GUI_SCRIPT_METHOD(DbgFileView, removeBreak, void, 3, 3, "(line) The line shows no breakpoint.")
{
   object->removeBreak(args.getInt(0));
}

GUI_SCRIPT_METHOD(DbgFileView, findString, bool, 3, 3, "(text) Highlights the next place of the text; no wrap.")
{
   return object->findString(args.text(0));
}
