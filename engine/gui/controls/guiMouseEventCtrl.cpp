// The mouse event forwarder and the "$EventModifier::" variables its
// callbacks' modifier masks are read against.
#include "gui/controls/guiMouseEventCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "gui/core/guiEventInfo.h"
#include "platform/keyCodes.h"

#include <cstdio>

DEFINE_SCRIPT_CLASS(GuiMouseEventCtrl);

void GuiMouseEventCtrl::declareFields()
{
   Parent::declareFields();
   // Scripts and GUI files set this flag per control; the four button handlers below read it at
   // each press and release.
   registerField("lockMouse", TypeBool, fieldOffset(&GuiMouseEventCtrl::mLockMouse));
   static const struct
   {
      const char* name;
      S32 mask;
   } modifiers[] = {{"$EventModifier::LSHIFT", InputModifier::LeftShift},
                    {"$EventModifier::RSHIFT", InputModifier::RightShift},
                    {"$EventModifier::SHIFT", InputModifier::Shift},
                    {"$EventModifier::LCTRL", InputModifier::LeftControl},
                    {"$EventModifier::RCTRL", InputModifier::RightControl},
                    {"$EventModifier::CTRL", InputModifier::Control},
                    {"$EventModifier::LALT", InputModifier::LeftAlt},
                    {"$EventModifier::RALT", InputModifier::RightAlt},
                    {"$EventModifier::ALT", InputModifier::Alt}};
   // Written as script variables, so a callback can test its modifier argument against them with a
   // bitwise and.
   for (const auto& modifier : modifiers)
      Con::writeIntVariable(modifier.name, modifier.mask);
}

void GuiMouseEventCtrl::raise(const char* callback, const GuiEventInfo& event)
{
   // Without a script method of that name the event ends here, before any formatting.
   if (!isMethod(callback))
      return;
   char modifier[32];
   char point[32];
   char clicks[32];
   std::snprintf(modifier, sizeof(modifier), "%d", event.modifier);
   // The point goes as one "x y" string, such as "120 45". Two 32-bit numbers take at most 11
   // characters each, so 32 bytes are enough.
   std::snprintf(point, sizeof(point), "%d %d", event.mousePoint.x, event.mousePoint.y);
   std::snprintf(clicks, sizeof(clicks), "%d", event.mouseClickCount);
   // The count of 4 covers the callback's name and the three arguments.
   Con::callScriptMethod(this, 4, callback, modifier, point, clicks);
}

void GuiMouseEventCtrl::onMouseDown(const GuiEventInfo& event)
{
   // The lock is taken whether or not a script handles the press, and before the callback runs.
   if (mLockMouse)
      lockMouse();
   raise("onMouseDown", event);
}

void GuiMouseEventCtrl::onMouseUp(const GuiEventInfo& event)
{
   // Released before the callback, so the script runs with the mouse free, and nothing here
   // touches the control after a script that might delete it.
   if (mLockMouse)
      unlockMouse();
   raise("onMouseUp", event);
}

void GuiMouseEventCtrl::onRightMouseDown(const GuiEventInfo& event)
{
   if (mLockMouse)
      lockMouse();
   raise("onRightMouseDown", event);
}

void GuiMouseEventCtrl::onRightMouseUp(const GuiEventInfo& event)
{
   // The right button shares the one lock with the left, so either button's release frees it.
   if (mLockMouse)
      unlockMouse();
   raise("onRightMouseUp", event);
}

void GuiMouseEventCtrl::onMouseMove(const GuiEventInfo& event)
{
   raise("onMouseMove", event);
}

void GuiMouseEventCtrl::onMouseDragged(const GuiEventInfo& event)
{
   raise("onMouseDragged", event);
}

void GuiMouseEventCtrl::onMouseEnter(const GuiEventInfo& event)
{
   raise("onMouseEnter", event);
}

void GuiMouseEventCtrl::onMouseLeave(const GuiEventInfo& event)
{
   raise("onMouseLeave", event);
}

void GuiMouseEventCtrl::onRightMouseDragged(const GuiEventInfo& event)
{
   raise("onRightMouseDragged", event);
}
