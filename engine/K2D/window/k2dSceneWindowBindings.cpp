// Script methods of the scene window: they read their text arguments, call
// the window's operations and format the results as text.
#include "K2D/window/k2dSceneWindow.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dSceneObjectArguments.h"
#include "K2D/core/k2dTextElements.h"
#include "console/console.h"
#include "gui/core/guiScriptMethod.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cmath>

namespace
{
// Two corners given as "x1 y1 x2 y2", as "x1 y1", "x2 y2", or as x1, y1, x2, y2.
bool readCorners(const ScriptArgs& args, Point2F& a, Point2F& b)
{
   // The callers of this helper are registered with at least one script argument, so the first
   // text can be counted before the number of arguments is known.
   const U32 first = countTextElements(args.text(0));
   // One argument has to hold exactly four elements. "0 0 100 75" gives a = (0, 0) and b = (100,
   // 75); a single text of two or three elements falls through to false.
   if (args.count() == 1 && first == 4)
   {
      a = elementsToPoint2F(args.text(0), 0);
      b = elementsToPoint2F(args.text(0), 2);
      return true;
   }
   // Both texts must be pairs, so "0 0", "100" is refused rather than read with a missing
   // coordinate.
   if (args.count() == 2 && first == 2 && countTextElements(args.text(1)) == 2)
   {
      a = elementsToPoint2F(args.text(0), 0);
      b = elementsToPoint2F(args.text(1), 0);
      return true;
   }
   // With four arguments only their number decides; the element count of the first text isn't
   // looked at. Three arguments match no form.
   if (args.count() == 4)
   {
      a = Point2F(args.getFloat(0), args.getFloat(1));
      b = Point2F(args.getFloat(2), args.getFloat(3));
      return true;
   }
   // a and b are left unwritten here, so a caller has to return without using them.
   return false;
}

// Sorts the corners on each axis by itself, so any two opposite corners give the same rectangle
// and the extent isn't negative for an extra of zero or more. Corners (10, 5) and (0, 20) with
// extra 1 give point (0, 5) and extent (11, 16): 10 - 0 + 1 and 20 - 5 + 1.
RectF rectBetween(const Point2F& a, const Point2F& b, F32 extra)
{
   const Point2F minimum(std::min(a.x, b.x), std::min(a.y, b.y));
   const Point2F maximum(std::max(a.x, b.x), std::max(a.y, b.y));
   return RectF(minimum.x, minimum.y, maximum.x - minimum.x + extra, maximum.y - minimum.y + extra);
}

// A centre with an optional size ("x y w h"; "x y"; "x y", "w h"; x, y;
// x, y, w, h); the size left out is the current camera's.
bool readCentreAndSize(const ScriptArgs& args, const Point2F& currentSize, Point2F& centre, Point2F& size)
{
   const U32 first = countTextElements(args.text(0));
   // Filled in first, so the forms without a size need no code of their own for it. The forms with
   // a size overwrite it below.
   size = currentSize;
   // "50 40" sets the centre and keeps the size; "50 40 100 80" also takes 100 by 80 from the
   // elements starting at index 2.
   if (args.count() == 1 && (first == 2 || first == 4))
   {
      centre = elementsToPoint2F(args.text(0), 0);
      if (first == 4)
         size = elementsToPoint2F(args.text(0), 2);
      return true;
   }
   // Two arguments are ambiguous by number alone, so the first text decides: "50 40", "100 80" is
   // a centre and a size, while 50, 40 in the next branch is one centre.
   if (args.count() == 2 && first == 2)
   {
      centre = elementsToPoint2F(args.text(0), 0);
      size = elementsToPoint2F(args.text(1), 0);
      return true;
   }
   if (args.count() == 2 && first == 1)
   {
      centre = Point2F(args.getFloat(0), args.getFloat(1));
      return true;
   }
   // Reached with four arguments whatever the first text holds. Three arguments match no branch,
   // as a width without a height would be incomplete.
   if (args.count() == 4)
   {
      centre = Point2F(args.getFloat(0), args.getFloat(1));
      size = Point2F(args.getFloat(2), args.getFloat(3));
      return true;
   }
   return false;
}

// A point given as "x y" or as x, y; false for any other form.
bool readPoint(const ScriptArgs& args, Point2F& point)
{
   // One argument must be a pair of exactly two elements; "1 2 3" is refused and leaves the point
   // unwritten.
   if (args.count() == 1 && countTextElements(args.text(0)) == 2)
   {
      point = elementsToPoint2F(args.text(0), 0);
      return true;
   }
   // Two arguments are taken as x and y without counting the elements in either.
   if (args.count() == 2)
   {
      point = Point2F(args.getFloat(0), args.getFloat(1));
      return true;
   }
   return false;
}

// Declared ahead of its definition to carry the format annotation. Its numbers are parameter
// positions: format is the second and the first value to print is the third, so they must change
// along with the parameter list.
const char* formatResult(U32 size, const char* format, ...) KORVAL_PRINTF(2, 3);
const char* formatResult(U32 size, const char* format, ...)
{
   // The text lives in storage reserved from the console and isn't freed here. Size is both the
   // amount reserved and the limit given to the formatter, so each caller must choose it for its
   // longest result.
   char* text = Con::reserveResultText(size);
   va_list arguments;
   va_start(arguments, format);
   formatStringV(text, size, format, arguments);
   va_end(arguments);
   return text;
}
} // namespace

// The two numbers in each registration are the least and greatest argument counts, including two
// leading ones that args leaves out. So 2, 2 takes no script arguments, and 3, 6 takes one to
// four, which args numbers from 0.
GUI_SCRIPT_METHOD(k2dSceneWindow, getWindowExtents, const char*, 2, 2, "() Position and extent of the window.")
{
   const Point2I& position = object->getPosition();
   const Point2I& extent = object->getExtent();
   // A 32-bit integer needs at most 11 characters with its sign, so four of them, three spaces and
   // the terminator take 48 of the 64.
   return formatResult(64, "%d %d %d %d", position.x, position.y, extent.x, extent.y);
}

GUI_SCRIPT_METHOD(k2dSceneWindow, getSceneGraph, const char*, 2, 2, "() The scene shown, \"\" without one.")
{
   k2dSceneGraph* scene = object->getSceneGraph();
   // An id takes at most 11 characters and the terminator, which fits in 16. Without a scene a
   // literal is returned and no result text is reserved.
   return scene ? formatResult(16, "%d", S32(scene->getId())) : "";
}

GUI_SCRIPT_METHOD(k2dSceneWindow, setSceneGraph, void, 2, 3, "([sceneGraph]) Shows the scene; none shows nothing.")
{
   // Leaving the argument out is the request to show nothing. A name that finds no scene is
   // treated differently: it warns below and the window keeps the scene it has.
   if (!args.has(0))
   {
      object->resetSceneGraph();
      return;
   }
   auto* scene = args.findObject<k2dSceneGraph>(0);
   if (!scene)
   {
      Con::printWarning("k2dSceneWindow::setSceneGraph() - Couldn't find object '%s'.", args.text(0));
      return;
   }
   object->setSceneGraph(scene);
}

GUI_SCRIPT_METHOD(k2dSceneWindow, resetSceneGraph, void, 2, 2, "() Shows no scene.")
{
   object->resetSceneGraph();
}

GUI_SCRIPT_METHOD(k2dSceneWindow, setCurrentCameraArea, void, 3, 6,
                  "(\"x1 y1 x2 y2\" | \"x1 y1\", \"x2 y2\" | x1, y1, x2, y2) The area the camera shows.")
{
   Point2F a, b;
   if (!readCorners(args, a, b))
   {
      Con::printWarning("k2dSceneWindow::setCurrentCameraArea() - Invalid number of parameters!");
      return;
   }
   // With an extra of 0 the extent is the plain difference of the corners, so the text from
   // getCurrentCameraArea can be passed back here and gives the same area, apart from the rounding
   // to six decimals.
   object->setCurrentCameraArea(rectBetween(a, b, 0));
}

GUI_SCRIPT_METHOD(k2dSceneWindow, getCurrentCameraArea, const char*, 2, 2, "() The corners of the camera's area.")
{
   const RectF& area = object->getCurrentCamera().area;
   // Sized for the longest text a float can give: a sign, 39 digits, the point and six decimals
   // make 47 characters. Four of those with three spaces and the terminator are exactly 4 * 48 =
   // 192.
   return formatResult(4 * 48, "%f %f %f %f", F64(area.point.x), F64(area.point.y), F64(area.point.x + area.extent.x),
                       F64(area.point.y + area.extent.y));
}

GUI_SCRIPT_METHOD(k2dSceneWindow, getCurrentCameraSize, const char*, 2, 2, "() Width and height of the camera's area.")
{
   return formatPointResult(object->getCurrentCamera().area.extent);
}

GUI_SCRIPT_METHOD(k2dSceneWindow, setCurrentCameraPosition, void, 3, 6,
                  "(\"x y [w h]\" | \"x y\", \"w h\" | x, y [, w, h]) Centres the camera, with a size or keeping its own.")
{
   Point2F centre, size;
   // The current extent is handed in as the default, so a call with only a centre moves the view
   // without changing its size.
   if (!readCentreAndSize(args, object->getCurrentCamera().area.extent, centre, size))
   {
      Con::printWarning("k2dSceneWindow::setCurrentCameraPosition() - Invalid number of parameters!");
      return;
   }
   object->setCurrentCameraPosition(centre.x, centre.y, size.x, size.y);
}

GUI_SCRIPT_METHOD(k2dSceneWindow, getCurrentCameraPosition, const char*, 2, 2, "() The centre of the camera's area.")
{
   return formatPointResult(object->getCurrentCameraPosition());
}

GUI_SCRIPT_METHOD(k2dSceneWindow, setCurrentCameraZoom, void, 3, 3, "(zoom) The camera's zoom, at once.")
{
   // Unlike the area and position setters, this one also works while the camera is mounted. It
   // ends a running move and makes the target equal to the current camera.
   object->setCurrentCameraZoom(args.getFloat(0));
}

GUI_SCRIPT_METHOD(k2dSceneWindow, getCurrentCameraZoom, F32, 2, 2, "() The camera's zoom.")
{
   return object->getCurrentCamera().zoom;
}

GUI_SCRIPT_METHOD(k2dSceneWindow, setTargetCameraArea, void, 3, 6,
                  "(\"x1 y1 x2 y2\" | \"x1 y1\", \"x2 y2\" | x1, y1, x2, y2) The area a camera move ends on.")
{
   Point2F a, b;
   if (!readCorners(args, a, b))
   {
      Con::printWarning("k2dSceneWindow::setTargetCameraArea() - Invalid number of parameters!");
      return;
   }
   object->setTargetCameraArea(rectBetween(a, b, 1));
}

GUI_SCRIPT_METHOD(k2dSceneWindow, setTargetCameraPosition, void, 3, 6,
                  "(\"x y [w h]\" | \"x y\", \"w h\" | x, y [, w, h]) Where a camera move ends, with a size or keeping the current one.")
{
   Point2F centre, size;
   // The size left out comes from the current camera and not from a target set earlier. After a
   // target of 200 by 150, a call with only a centre puts the target back to the current size.
   if (!readCentreAndSize(args, object->getCurrentCamera().area.extent, centre, size))
   {
      Con::printWarning("k2dSceneWindow::setTargetCameraPosition() - Invalid number of parameters!");
      return;
   }
   object->setTargetCameraPosition(centre.x, centre.y, size.x, size.y);
}

GUI_SCRIPT_METHOD(k2dSceneWindow, setTargetCameraZoom, void, 3, 3, "(zoom) The zoom a camera move ends on.")
{
   // Only sets where the next move ends; the view doesn't change until startCameraMove. A move
   // already running is stopped first.
   object->setTargetCameraZoom(args.getFloat(0));
}

GUI_SCRIPT_METHOD(k2dSceneWindow, setCameraInterpolationTime, void, 3, 3, "(seconds) How long a camera move takes.")
{
   object->setCameraInterpolationTime(args.getFloat(0));
}

GUI_SCRIPT_METHOD(k2dSceneWindow, setCameraInterpolationMode, void, 3, 3,
                  "(LINEAR | SIGMOID) How a camera move runs; any other word is SIGMOID.")
{
   // The comparison ignores case, so "linear" works as well. A misspelt word gives no warning and
   // selects Sigmoid.
   const bool linear = strcasecmp(args.text(0), "LINEAR") == 0;
   object->setCameraInterpolationMode(linear ? k2dSceneWindow::Linear : k2dSceneWindow::Sigmoid);
}

GUI_SCRIPT_METHOD(k2dSceneWindow, startCameraMove, void, 2, 3,
                  "([seconds]) Moves the camera to its target, over the time given or the interpolation time.")
{
   // A time given here is also stored as the interpolation time, so startCameraMove(3) makes later
   // calls without an argument take 3 seconds too. A time of zero puts the camera on its target at
   // once.
   object->startCameraMove(args.getFloat(0, object->getCameraInterpolationTime()));
}

GUI_SCRIPT_METHOD(k2dSceneWindow, stopCameraMove, void, 2, 2, "() Stops the camera where it is.")
{
   // The target is dropped as well: it becomes the camera's present state, so a later
   // startCameraMove doesn't resume the stopped move.
   object->stopCameraMove();
}

GUI_SCRIPT_METHOD(k2dSceneWindow, completeCameraMove, void, 2, 2, "() Puts the camera on its target at once.")
{
   // Has an effect only while a move runs. A target that was set but not started stays as it is,
   // and the camera doesn't jump to it.
   object->completeCameraMove();
}

GUI_SCRIPT_METHOD(k2dSceneWindow, undoCameraMove, void, 2, 3,
                  "([seconds]) Moves the camera back to where its last move started.")
{
   // As with startCameraMove, the time given becomes the stored interpolation time. A mounted
   // camera refuses the call with a warning.
   object->undoCameraMove(args.getFloat(0, object->getCameraInterpolationTime()));
}

GUI_SCRIPT_METHOD(k2dSceneWindow, getIsCameraMoving, bool, 2, 2, "() Whether a camera move runs.")
{
   return object->isCameraMoving();
}

GUI_SCRIPT_METHOD(k2dSceneWindow, getIsCameraMounted, bool, 2, 2, "() Whether the camera follows an object.")
{
   return object->isCameraMounted();
}

GUI_SCRIPT_METHOD(k2dSceneWindow, startCameraShake, void, 4, 4,
                  "(magnitude, seconds) Shakes the view by up to magnitude pixels, fading over the time.")
{
   // The sign of the magnitude doesn't matter, and zero for both values stops the shake.
   object->startCameraShake(args.getFloat(0), args.getFloat(1));
}

GUI_SCRIPT_METHOD(k2dSceneWindow, stopCameraShake, void, 2, 2, "() Stops the shake.")
{
   object->stopCameraShake();
}

GUI_SCRIPT_METHOD(k2dSceneWindow, mount, void, 3, 7,
                  "(object [, \"x y\" | x, y] [, force [, sendToMount]]) The camera follows a point of the object.")
{
   auto* target = args.findObject<k2dSceneObject>(0);
   // mountCamera calls methods of the object straight away, so a lookup that finds nothing must
   // end here. Any existing mount is kept in that case.
   if (!target)
   {
      Con::printWarning("k2dSceneWindow::mount() - Couldn't find/Invalid object '%s'.", args.text(0));
      return;
   }
   Point2F offset(0, 0);
   // Index of the argument after the offset, where the force is expected. It depends on how the
   // offset was written, so both branches below set it.
   S32 next = 1;
   if (args.has(1))
   {
      // The form is chosen by the second argument: two or more elements make it the whole offset,
      // a single one makes it x and requires a y after it.
      if (countTextElements(args.text(1)) >= 2)
      {
         // In this form at most four arguments have a meaning: object, offset, force and
         // sendToMount. A fifth is only valid when x and y are separate.
         if (args.count() > 4)
         {
            Con::printWarning("k2dSceneWindow::mount() - Invalid number of parameters!");
            return;
         }
         offset = elementsToPoint2F(args.text(1), 0);
         next = 2;
      }
      else
      {
         // A lone number can't be a force, because the offset comes first: mount(object, 5) warns
         // instead of guessing.
         if (!args.has(2))
         {
            Con::printWarning("k2dSceneWindow::mount() - Invalid number of parameters!");
            return;
         }
         offset = Point2F(args.getFloat(1), args.getFloat(2));
         // With mount(object, 1, 2, 5, false) the offset is (1, 2), the force is read at index 3
         // as 5 and sendToMount at index 4 as false.
         next = 3;
      }
   }
   // Left out, the force is 0, which ties the camera rigidly to the point, and sendToMount is
   // true, which centres the view on it at once.
   object->mountCamera(target, offset, args.getFloat(next, 0), args.getBool(next + 1, true));
}

GUI_SCRIPT_METHOD(k2dSceneWindow, dismount, void, 2, 2, "() The camera stops following its object.")
{
   object->dismountCamera();
}

GUI_SCRIPT_METHOD(k2dSceneWindow, setViewLimitOn, void, 3, 6,
                  "(\"x1 y1 x2 y2\" | \"x1 y1\", \"x2 y2\" | x1, y1, x2, y2) Keeps the view inside the area.")
{
   Point2F a, b;
   if (!readCorners(args, a, b))
   {
      Con::printWarning("k2dSceneWindow::setViewLimitOn() - Invalid number of parameters!");
      return;
   }
   // The corners are passed on in the order given, without going through rectBetween.
   object->setViewLimitOn(a, b);
}

GUI_SCRIPT_METHOD(k2dSceneWindow, setViewLimitOff, void, 2, 2, "() The view goes anywhere.")
{
   object->setViewLimitOff();
}

GUI_SCRIPT_METHOD(k2dSceneWindow, setRenderGroups, void, 3, 34, "(groups...) Graph groups 0-31 drawn in this window.")
{
   // Has no value until the reader succeeds, so it may only be used inside the condition. When the
   // reader returns false the window's mask stays unchanged. The limit of 34 leaves room for 32
   // numbers, one for each of 0 to 31.
   U32 mask;
   if (readBitListArgument(args, "k2dSceneWindow", "setRenderGroups", "group", 31, mask))
      object->setRenderGroupMask(mask);
}

GUI_SCRIPT_METHOD(k2dSceneWindow, setRenderLayers, void, 3, 34, "(layers...) Layers 0-31 drawn in this window.")
{
   U32 mask;
   // The numbers given replace the whole layer mask; they aren't added to the layers already
   // drawn.
   if (readBitListArgument(args, "k2dSceneWindow", "setRenderLayers", "layer", 31, mask))
      object->setRenderLayerMask(mask);
}

GUI_SCRIPT_METHOD(k2dSceneWindow, setRenderMasks, void, 3, 4, "(layerMask [, groupMask]) Layers and groups drawn.")
{
   // The layer mask comes first here, whereas setObjectMouseEventFilter takes the group mask
   // first. Converting to unsigned keeps the bit pattern, so -1 selects all 32 layers.
   object->setRenderLayerMask(U32(args.getInt(0)));
   // Without a second argument the group mask keeps its value.
   if (args.has(1))
      object->setRenderGroupMask(U32(args.getInt(1)));
}

GUI_SCRIPT_METHOD(k2dSceneWindow, getRenderLayerMask, S32, 2, 2, "() The layers drawn, as bits.")
{
   // Bit 31 becomes the sign, so a mask with layer 31 alone reads as -2147483648. Passing that
   // number to setRenderMasks gives the same bits back.
   return S32(object->getRenderLayerMask());
}

GUI_SCRIPT_METHOD(k2dSceneWindow, getRenderGroupMask, S32, 2, 2, "() The graph groups drawn, as bits.")
{
   return S32(object->getRenderGroupMask());
}

GUI_SCRIPT_METHOD(k2dSceneWindow, getDontRenderObject, S32, 2, 2, "() The object hidden in this window, 0 for none.")
{
   k2dSceneObject* hidden = object->getDontRenderObject();
   return hidden ? S32(hidden->getId()) : 0;
}

GUI_SCRIPT_METHOD(k2dSceneWindow, setDontRenderObject, bool, 3, 3, "(object) An object hidden in this window only.")
{
   // The lookup result is passed on without a check, so a name that finds no scene object reaches
   // the window as null, the value getDontRenderObject reports as 0.
   object->setDontRenderObject(args.findObject<k2dSceneObject>(0));
   return true;
}

GUI_SCRIPT_METHOD(k2dSceneWindow, setUseWindowMouseEvents, void, 3, 3, "(use) Mouse callbacks on the window.")
{
   object->setUseWindowMouseEvents(args.getBool(0));
}

GUI_SCRIPT_METHOD(k2dSceneWindow, getUseWindowMouseEvents, bool, 2, 2, "() Whether the window gets mouse callbacks.")
{
   return object->getUseWindowMouseEvents();
}

GUI_SCRIPT_METHOD(k2dSceneWindow, setUseObjectMouseEvents, void, 3, 3, "(use) Mouse callbacks on the objects.")
{
   object->setUseObjectMouseEvents(args.getBool(0));
}

GUI_SCRIPT_METHOD(k2dSceneWindow, getUseObjectMouseEvents, bool, 2, 2, "() Whether objects get mouse callbacks.")
{
   return object->getUseObjectMouseEvents();
}

GUI_SCRIPT_METHOD(k2dSceneWindow, setObjectMouseEventGroupFilter, void, 3, 34,
                  "(groups...) Graph groups 0-31 whose objects get mouse callbacks.")
{
   U32 mask;
   // Sets the group half of the filter only; the layers and the invisible setting have methods of
   // their own, and setObjectMouseEventFilter sets the three together.
   if (readBitListArgument(args, "k2dSceneWindow", "setObjectMouseEventGroupFilter", "group", 31, mask))
      object->setObjectMouseEventGroupFilter(mask);
}

GUI_SCRIPT_METHOD(k2dSceneWindow, setObjectMouseEventLayerFilter, void, 3, 34,
                  "(layers...) Layers 0-31 whose objects get mouse callbacks.")
{
   U32 mask;
   if (readBitListArgument(args, "k2dSceneWindow", "setObjectMouseEventLayerFilter", "layer", 31, mask))
      object->setObjectMouseEventLayerFilter(mask);
}

GUI_SCRIPT_METHOD(k2dSceneWindow, setObjectMouseEventInvisibleFilter, void, 3, 3,
                  "(use) Whether invisible objects get mouse callbacks.")
{
   object->setObjectMouseEventInvisibleFilter(args.getBool(0));
}

GUI_SCRIPT_METHOD(k2dSceneWindow, setObjectMouseEventFilter, void, 4, 5,
                  "(groupMask, layerMask [, useInvisible]) Which objects get mouse callbacks.")
{
   // Group mask first, then layer mask. Leaving out the third argument passes false, so it
   // switches invisible objects off rather than keeping an earlier setting.
   object->setObjectMouseEventFilter(U32(args.getInt(0)), U32(args.getInt(1)), args.getBool(2, false));
}

GUI_SCRIPT_METHOD(k2dSceneWindow, setLockMouse, void, 3, 3, "(lock) Keep the mouse while a button is held.")
{
   object->setLockMouse(args.getBool(0));
}

GUI_SCRIPT_METHOD(k2dSceneWindow, getLockMouse, bool, 2, 2, "() Whether the window keeps the mouse while a button is held.")
{
   return object->getLockMouse();
}

GUI_SCRIPT_METHOD(k2dSceneWindow, setDebugBanner, void, 4, 12,
                  "(font, size [, \"r g b [a]\" [, \"r g b [a]\"]] | font, size, r, g, b [, a] [, r, g, b [, a]]) The statistics banner's font and colours.")
{
   const S32 count = args.count();
   // Used when a colour is left out: opaque black text on a mostly transparent grey.
   ColorF text(0, 0, 0, 1);
   ColorF background(0.5f, 0.5f, 0.5f, 0.2f);
   if (count > 2)
   {
      // The third argument tells the two forms apart: three or more elements are a whole colour,
      // one element is the red of separate numbers.
      const U32 elements = countTextElements(args.text(2));
      if (elements >= 3 && count <= 4)
      {
         elementsToColorF(args.text(2), text);
         // Fewer than three elements in the background colour end the call before setDebugFont, so
         // the font and text colour of that call aren't applied either.
         if (count == 4 && !elementsToColorF(args.text(3), background))
         {
            Con::printWarning("k2dSceneWindow::setDebugBanner() - Invalid debug banner colour specified; Must be at "
                              "least three elements! (%s)",
                              args.text(3));
            return;
         }
      }
      else if (elements == 1 && count >= 5)
      {
         // The number of arguments tells which colours carry an alpha. After font and size, 5 is
         // rgb, 6 is rgba, 8 is rgb and rgb, and 10 is rgba twice. Nine could be split two ways
         // and is read as rgb for the text, then rgba for the background.
         const bool textAlpha = count == 6 || count == 10;
         text = ColorF(args.getFloat(2), args.getFloat(3), args.getFloat(4), textAlpha ? args.getFloat(5) : 1.0f);
         // Index of the background's red. With ten arguments the text takes 2 to 5 and the
         // background 6 to 9; with eight they take 2 to 4 and 5 to 7.
         const S32 next = textAlpha ? 6 : 5;
         if (count >= 8)
         {
            // A background without an alpha of its own is opaque, unlike the default one, which is
            // kept when no background is given.
            const bool backgroundAlpha = count == 9 || count == 10;
            background = ColorF(args.getFloat(next), args.getFloat(next + 1), args.getFloat(next + 2),
                                backgroundAlpha ? args.getFloat(next + 3) : 1.0f);
         }
      }
      else
      {
         // Also reached when separate numbers stop too early, as in font, size, 1, 0, where blue
         // is missing.
         Con::printWarning("k2dSceneWindow::setDebugBanner() - Invalid debug text colour specified; Must be at least "
                           "three elements! (%s)",
                           args.text(2));
         return;
      }
   }
   object->setDebugFont(args.text(0), args.getInt(1), text, background);
}

GUI_SCRIPT_METHOD(k2dSceneWindow, setMousePosition, void, 3, 4, "(\"x y\" | x, y) Moves the pointer to a world point.")
{
   Point2F point;
   if (!readPoint(args, point))
   {
      Con::printWarning("k2dSceneWindow::setMousePosition() - Invalid number of parameters!");
      return;
   }
   object->setMousePosition(point);
}

GUI_SCRIPT_METHOD(k2dSceneWindow, getMousePosition, const char*, 2, 2, "() The pointer's world point.")
{
   return formatPointResult(object->getMousePosition());
}

GUI_SCRIPT_METHOD(k2dSceneWindow, getWorldPoint, const char*, 3, 4, "(\"x y\" | x, y) The world point of a window point.")
{
   Point2F point;
   if (!readPoint(args, point))
   {
      Con::printWarning("k2dSceneWindow::getWorldPoint() - Invalid number of parameters!");
      // Empty text marks the failure, so a script can tell it from the point "0 0".
      return "";
   }
   return formatPointResult(object->windowToWorldPoint(point));
}

GUI_SCRIPT_METHOD(k2dSceneWindow, getWindowPoint, const char*, 3, 4, "(\"x y\" | x, y) The window point of a world point.")
{
   Point2F point;
   if (!readPoint(args, point))
   {
      Con::printWarning("k2dSceneWindow::getWindowPoint() - Invalid number of parameters!");
      return "";
   }
   return formatPointResult(object->worldToWindowPoint(point));
}

GUI_SCRIPT_METHOD(k2dSceneWindow, getCanvasPoint, const char*, 3, 4, "(\"x y\" | x, y) The canvas point of a window point.")
{
   Point2F point;
   if (!readPoint(args, point))
   {
      Con::printWarning("k2dSceneWindow::getCanvasPoint() - Invalid number of parameters!");
      return "";
   }
   // The conversion to whole pixels drops the fraction: 12.7 becomes 12.
   const Point2I canvas = object->windowToCanvasPoint(Point2I(S32(point.x), S32(point.y)));
   // Two integers of up to 11 characters, a space and the terminator need 24 of the 32.
   return formatResult(32, "%d %d", canvas.x, canvas.y);
}

GUI_SCRIPT_METHOD(k2dSceneWindow, getIsWindowPoint, bool, 3, 4, "(\"x y\" | x, y) Whether a world point lies in the window.")
{
   Point2F point;
   if (!readPoint(args, point))
   {
      Con::printWarning("k2dSceneWindow::getIsWindowPoint() - Invalid number of parameters!");
      return false;
   }
   const Point2F window = object->worldToWindowPoint(point);
   // Rounds down instead of toward zero, so a point just outside the left or top edge stays
   // outside: -0.4 becomes -1, where a plain conversion would give 0, the first column. The
   // window's position is added because the bounds tested below include it.
   const Point2I at(S32(std::floor(window.x)) + object->getPosition().x,
                    S32(std::floor(window.y)) + object->getPosition().y);
   return object->getBounds().containsPoint(at);
}
