// The script methods of GuiControl. Each runs inside a deferred-destruction
// scope (GUI_SCRIPT_METHOD).
#include "console/console.h"
#include "console/objects/simManager.h"
#include "gui/core/guiControl.h"
#include "gui/core/guiScriptMethod.h"
#include "platform/platformString.h"

namespace
{
// Gives scripts a thin layer over GuiControl: the wrappers convert script arguments, call the
// control and turn the result into something a script can hold. Points leave as "x y" text through
// pointText, which writes into storage reserved from the console rather than a local array, so the
// pointer is still usable after the return. Controls leave as numeric ids, with 0 for none. The
// counts in a declaration are two higher than the number of values the method reads: with 4, 4 it
// reads args 0 and 1.
const char* pointText(const Point2I& point)
{
   // A 32-bit value prints in at most 11 characters, so two of them with the space and the
   // terminator need 24 bytes and fit.
   char* text = Con::reserveResultText(64);
   formatString(text, 64, "%d %d", point.x, point.y);
   return text;
}
} // namespace

GUI_SCRIPT_METHOD(GuiControl, setCanSave, void, 3, 3, "(bool) Whether the control is written when its tree is saved.")
{
   object->setCanSave(args.getBool(0));
}

GUI_SCRIPT_METHOD(GuiControl, pointInControl, bool, 4, 4, "(x, y) Whether the point, in the parent's coordinates, is inside.")
{
   return object->pointInControl(Point2I(args.getInt(0), args.getInt(1)));
}

GUI_SCRIPT_METHOD(GuiControl, addGuiControl, void, 3, 3, "(control) Adds the control as the last child.")
{
   // An argument that yields no GuiControl leaves the child list untouched.
   if (GuiControl* child = args.findObject<GuiControl>(0))
      object->addObject(child);
}

GUI_SCRIPT_METHOD(GuiControl, reorderChild, void, 4, 4, "(child, before) Moves child in front of before.")
{
   // Both arguments are read as numbers and looked up by id. The dynamic_cast turns an object of
   // another class into null, so the test below covers a wrong class as well as a missing object.
   GuiControl* child = dynamic_cast<GuiControl*>(Sim::findObjectById(SimId(args.getInt(0))));
   GuiControl* before = dynamic_cast<GuiControl*>(Sim::findObjectById(SimId(args.getInt(1))));
   if (child && before)
      object->reorderChild(child, before);
}

GUI_SCRIPT_METHOD(GuiControl, getParent, S32, 2, 2, "() The parent control's id, 0 when none.")
{
   GuiControl* parent = object->getParent();
   return parent ? S32(parent->getId()) : 0;
}

GUI_SCRIPT_METHOD(GuiControl, setValue, void, 3, 3, "(value) Sets the control's value.")
{
   object->setValue(args.text(0));
}

GUI_SCRIPT_METHOD(GuiControl, getValue, const char*, 2, 2, "() The control's value.")
{
   const char* value = object->getValue();
   // Scripts receive empty text in place of a null pointer.
   return value ? value : "";
}

GUI_SCRIPT_METHOD(GuiControl, setActive, void, 3, 3, "(bool) Whether the control takes input.")
{
   object->setActive(args.getBool(0));
}

GUI_SCRIPT_METHOD(GuiControl, isActive, bool, 2, 2, "() Whether the control takes input.")
{
   return object->isActive();
}

GUI_SCRIPT_METHOD(GuiControl, setVisible, void, 3, 3, "(bool) Shows or hides the control.")
{
   object->setVisible(args.getBool(0));
}

GUI_SCRIPT_METHOD(GuiControl, makeFirstResponder, void, 3, 3, "(bool) Takes or gives up keyboard focus.")
{
   object->makeFirstResponder(args.getBool(0));
}

GUI_SCRIPT_METHOD(GuiControl, isVisible, bool, 2, 2, "() Whether the control is shown.")
{
   return object->isVisible();
}

GUI_SCRIPT_METHOD(GuiControl, isAwake, bool, 2, 2, "() Whether the control is awake.")
{
   return object->isAwake();
}

GUI_SCRIPT_METHOD(GuiControl, setProfile, void, 3, 3, "(profile) Sets the control's profile.")
{
   // The profile is replaced only when the lookup succeeds; otherwise the raw argument text goes
   // to checkProfileName and setProfile is not called.
   if (GuiControlProfile* profile = args.findObject<GuiControlProfile>(0))
      object->setProfile(profile);
   else
      object->checkProfileName(args.text(0), "the profile stays as it was");
}

GUI_SCRIPT_METHOD(GuiControl, resize, void, 6, 6, "(x, y, w, h) Moves and sizes the control.")
{
   object->resize(Point2I(args.getInt(0), args.getInt(1)), Point2I(args.getInt(2), args.getInt(3)));
}

GUI_SCRIPT_METHOD(GuiControl, getPosition, const char*, 2, 2, "() The position in the parent.")
{
   return pointText(object->getPosition());
}

GUI_SCRIPT_METHOD(GuiControl, getCenter, const char*, 2, 2, "() The centre in the parent's coordinates.")
{
   // Integer halving drops the odd pixel: position (10, 20) with extent (25, 40) gives the centre
   // "22 40".
   const Point2I& extent = object->getExtent();
   return pointText(object->getPosition() + Point2I(extent.x / 2, extent.y / 2));
}

GUI_SCRIPT_METHOD(GuiControl, setCenter, void, 4, 4, "(x, y) Moves the centre there, in the parent's coordinates.")
{
   // Halves the extent just as getCenter does, so the two agree for odd sizes too: with extent
   // (25, 40), centre (22, 40) leads back to position (10, 20).
   const Point2I& extent = object->getExtent();
   object->moveTo(Point2I(args.getInt(0) - extent.x / 2, args.getInt(1) - extent.y / 2));
}

GUI_SCRIPT_METHOD(GuiControl, getGlobalCenter, const char*, 2, 2, "() The centre in canvas coordinates.")
{
   const Point2I& extent = object->getExtent();
   // The control's own origin is converted first and half the extent added afterwards.
   return pointText(object->toGlobalCoords(Point2I(0, 0)) + Point2I(extent.x / 2, extent.y / 2));
}

GUI_SCRIPT_METHOD(GuiControl, getGlobalPosition, const char*, 2, 2, "() The position in canvas coordinates.")
{
   return pointText(object->toGlobalCoords(Point2I(0, 0)));
}

GUI_SCRIPT_METHOD(GuiControl, setPositionGlobal, void, 4, 4, "(x, y) Puts the top-left corner on that canvas point.")
{
   // The target in local coordinates is the distance still to move. With the corner at canvas
   // (110, 70) and position (10, 20), the target (150, 90) is local (40, 20), so the new position
   // is (50, 40).
   object->setPositionDirect(object->getPosition() + object->toLocalCoords(Point2I(args.getInt(0), args.getInt(1))));
}

GUI_SCRIPT_METHOD(GuiControl, setPosition, void, 4, 4, "(x, y) Stores the position in the parent.")
{
   // Goes through setPositionDirect like setPositionGlobal, whereas setCenter uses moveTo.
   object->setPositionDirect(Point2I(args.getInt(0), args.getInt(1)));
}

GUI_SCRIPT_METHOD(GuiControl, getExtent, const char*, 2, 2, "() Width and height.")
{
   return pointText(object->getExtent());
}

GUI_SCRIPT_METHOD(GuiControl, setExtent, void, 4, 4, "(w, h) Sizes the control.")
{
   object->setExtent(Point2I(args.getInt(0), args.getInt(1)));
}

GUI_SCRIPT_METHOD(GuiControl, getMinExtent, const char*, 2, 2, "() The smallest width and height.")
{
   return pointText(object->getMinExtent());
}

GUI_SCRIPT_METHOD(GuiControl, findHitControl, S32, 4, 4, "(x, y) The control hit at that point, 0 when none.")
{
   GuiControl* hit = object->findHitControl(Point2I(args.getInt(0), args.getInt(1)), -1);
   return hit ? S32(hit->getId()) : 0;
}

GUI_SCRIPT_METHOD(GuiControl, setFirstResponder, void, 2, 2, "() Takes keyboard focus.")
{
   object->setFirstResponder();
}

GUI_SCRIPT_METHOD(GuiControl, getScriptFile, const char*, 2, 2, "() The script file that made the control.")
{
   const char* file = object->getScriptFile();
   return file ? file : "";
}
