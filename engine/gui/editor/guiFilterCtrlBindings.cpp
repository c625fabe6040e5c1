// The filter control's script methods: its knots set from a list of values,
// and reset to a straight line.
#include "gui/editor/guiFilterCtrl.h"

#include "gui/core/guiScriptMethod.h"
#include "platform/platformString.h"

GUI_SCRIPT_METHOD(GuiFilterCtrl, setValue, void, 3, 20, "(knots) The knots: one text of blank-separated values, or one value an argument.")
{
   Vector<F32> values;
   if (args.count() == 1)
   {
      const char* text = args.text(0);
      while (*text)
      {
         while (*text == ' ')
            ++text;
         if (!*text)
            break;
         values.pushBack(parseFloat(text));
         while (*text && *text != ' ')
            ++text;
      }
   }
   else
      for (S32 i = 0; i < args.count(); ++i)
         values.pushBack(args.getFloat(i));
   object->setKnots(values.begin(), values.count());
}

GUI_SCRIPT_METHOD(GuiFilterCtrl, identity, void, 2, 2, "() The knots on a straight line from 0 to 1.")
{
   object->identity();
}
