// The canvas's script functions ("createCanvas", "setCanvasTitle") and the
// script methods of GuiCanvas. Each method runs inside a deferred-destruction
// scope (GUI_SCRIPT_METHOD).
#include "console/console.h"
#include "console/objects/simManager.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiControlProfile.h"
#include "gui/core/guiScriptMethod.h"
#include "platform/gameInterface.h"
#include "platform/platformString.h"
#include "platform/platformVideo.h"
#include "platform/platformWindow.h"

#include <cmath>
#include <cstdio>

namespace
{
// The method's name as the script called it.
const char* methodName(const ScriptArgs& args)
{
   return args.callVector()[0];
}

// The control named by the argument, or null after the script's message.
GuiControl* controlArgument(const ScriptArgs& args, S32 index)
{
   // Sim::findGuiControl sets control to null both for an unknown name and for an object that is
   // no GuiControl, so the two cases share one message and one null result.
   GuiControl* control = nullptr;
   if (!Sim::findGuiControl(args.text(index), control))
      Con::printNormal("%s(): Invalid control: %s", methodName(args), args.text(index));
   return control;
}

// A float truncated towards zero within the S32 range; NaN gives 0.
S32 saturatedInt(F32 value)
{
   // NaN has to go first: it compares false with both bounds and would otherwise reach the cast,
   // which is undefined for it.
   if (std::isnan(value))
      return 0;
   // The bound is 2^31 because 0x7fffffff has no exact F32. The largest F32 below it, 2147483520,
   // still fits the cast.
   if (value >= 2147483648.0f)
      return 0x7fffffff;
   // The comparison is strict since -2147483648 itself fits an S32.
   if (value < -2147483648.0f)
      return S32(-0x7fffffff - 1);
   return S32(value);
}
} // namespace

// The limits count the function's own name, so 2, 2 means exactly one argument, and args.text(0)
// is the one after the name.
SCRIPT_FUNCTION(createCanvas, bool, 2, 2, "(string windowTitle) Opens the window and makes the canvas \"Canvas\".")
{
   ApplicationServices& services = Game->services();
   // One canvas per application: a second call fails here, before the display is touched.
   if (services.canvas())
   {
      Con::printError("CreateCanvas: canvas has already been instantiated");
      return false;
   }
   if (!Platform::initDisplay(Point2I(320, 320), args.text(0)))
      return false;
   GuiCanvas* canvas = new GuiCanvas;
   if (!canvas->addToSimulationWithName("Canvas"))
      return false;
   // The services learn of the canvas only once it is registered, so a canvas that failed to
   // register is not handed out.
   services.setCanvas(canvas);
   return true;
}

SCRIPT_FUNCTION(setCanvasTitle, void, 2, 2, "(string windowTitle) Retitles the window.")
{
   Platform::changeWindowTitle(args.text(0));
}

// For methods the limits count the name and the object: 2, 2 takes no argument and 3, 3 takes one.
GUI_SCRIPT_METHOD(GuiCanvas, getContent, S32, 2, 2, "() The content's id, -1 when there is none.")
{
   GuiControl* content = object->getContent();
   // No content gives -1, whereas getMouseControl answers 0 for none; scripts must test each with
   // its own value.
   return content ? S32(content->getId()) : -1;
}

GUI_SCRIPT_METHOD(GuiCanvas, setContent, void, 3, 3, "(control) Makes the control the content (layer 0).")
{
   // An empty name leaves the content as it is without a message, while a wrong name is reported
   // by controlArgument.
   if (!*args.text(0))
      return;
   if (GuiControl* control = controlArgument(args, 0))
      object->setContent(control);
}

GUI_SCRIPT_METHOD(GuiCanvas, pushDialog, void, 3, 4, "(control, layer=0) Puts the dialog on the layer.")
{
   if (GuiControl* control = controlArgument(args, 0))
      object->pushDialog(control, args.getInt(1));
}

GUI_SCRIPT_METHOD(GuiCanvas, popDialog, void, 2, 3, "(control) Takes the dialog off; without one the top of layer 0.")
{
   // This goes to popLayer(0) and not to popDialog(nullptr), which would pop the top layer
   // whatever its number.
   if (args.count() == 0)
   {
      object->popLayer(0);
      return;
   }
   if (GuiControl* control = controlArgument(args, 0))
      object->popDialog(control);
}

GUI_SCRIPT_METHOD(GuiCanvas, popLayer, void, 2, 3, "(layer=0) Takes the top dialog of the layer off.")
{
   object->popLayer(args.getInt(0));
}

GUI_SCRIPT_METHOD(GuiCanvas, cursorOn, void, 2, 2, "() Turns the cursor and mouse input on.")
{
   object->enableCursor(true);
}

GUI_SCRIPT_METHOD(GuiCanvas, cursorOff, void, 2, 2, "() Turns the cursor and mouse input off.")
{
   object->enableCursor(false);
}

GUI_SCRIPT_METHOD(GuiCanvas, setCursor, void, 3, 3, "(cursor) The cursor shown where no control picks one.")
{
   const char* name = args.text(0);
   // An empty name clears the cursor; a name that finds no GuiCursor is reported and leaves the
   // present cursor in place.
   if (!*name)
   {
      object->setCursor(nullptr);
      return;
   }
   GuiCursor* cursor = dynamic_cast<GuiCursor*>(Sim::lookupObject(name));
   if (!cursor)
   {
      Con::printNormal("%s is not a valid cursor.", name);
      return;
   }
   object->setCursor(cursor);
}

GUI_SCRIPT_METHOD(GuiCanvas, renderFront, void, 3, 3, "(bool) Draws into the front buffer and presents nothing.")
{
   object->renderFront(args.getBool(0));
}

GUI_SCRIPT_METHOD(GuiCanvas, showCursor, void, 2, 2, "() Shows the cursor.")
{
   object->showCursor(true);
}

GUI_SCRIPT_METHOD(GuiCanvas, hideCursor, void, 2, 2, "() Hides the cursor.")
{
   object->showCursor(false);
}

GUI_SCRIPT_METHOD(GuiCanvas, isCursorOn, bool, 2, 2, "() Whether the cursor and mouse input are on.")
{
   return object->isCursorOn();
}

GUI_SCRIPT_METHOD(GuiCanvas, setDoubleClickDelay, void, 3, 3, "(ms) The time allowed between clicks of a double click.")
{
   object->setDoubleClickDelay(U32(args.getInt(0)));
}

GUI_SCRIPT_METHOD(GuiCanvas, setDoubleClickMoveBuffer, void, 4, 4,
                  "(width, height) How far the cursor may move between clicks of a double click.")
{
   // The sizes are read as floats and brought into S32 range, so 5.7 gives 5 and 1e20 gives
   // 2147483647.
   object->setDoubleClickMoveBuffer(saturatedInt(args.getFloat(0)), saturatedInt(args.getFloat(1)));
}

GUI_SCRIPT_METHOD(GuiCanvas, repaint, void, 2, 2, "() Draws a frame at once.")
{
   object->repaint();
}

GUI_SCRIPT_METHOD(GuiCanvas, reset, void, 2, 2, "() Marks the whole canvas for redrawing.")
{
   object->reset();
}

GUI_SCRIPT_METHOD(GuiCanvas, getCursorPos, const char*, 2, 2, "() The cursor point as \"x y\".")
{
   const Point2I point = object->getCursorPos();
   // 32 bytes hold the longest result: two numbers of up to 11 characters, the space and the
   // terminator make 24.
   char* text = Con::reserveResultText(32);
   formatString(text, 32, "%d %d", point.x, point.y);
   return text;
}

GUI_SCRIPT_METHOD(GuiCanvas, setCursorPos, void, 3, 4, "(\"x y\") or (x, y) Moves the cursor.")
{
   // The zeros stand for whatever sscanf cannot read: "40" gives (40, 0) and an empty string gives
   // (0, 0).
   Point2I point(0, 0);
   if (args.count() == 1)
      std::sscanf(args.text(0), "%d %d", &point.x, &point.y);
   else
      point = Point2I(args.getInt(0), args.getInt(1));
   object->setCursorPos(point);
}

GUI_SCRIPT_METHOD(GuiCanvas, getMouseControl, S32, 2, 2, "() The id of the control under the cursor, 0 when none.")
{
   GuiControl* control = object->getMouseControl();
   return control ? S32(control->getId()) : 0;
}
