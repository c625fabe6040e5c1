// Script methods of the scene object's checked setters: layer and graph
// group, collision flags, masks and shape, material values, flips, area,
// blending and debug modes.
#include "K2D/core/k2dBlendFactors.h"
#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dSceneObjectArguments.h"
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dScriptProperty.h"
#include "K2D/core/k2dTextElements.h"

#include "console/console.h"
#include "console/scriptBinding.h"
#include "platform/platformString.h"

#include <algorithm>

namespace
{
// Turns script arguments into calls of the scene object's setters, and its state back into text.
// Range checks are mostly left to the setters; what is settled here is the form of the arguments,
// such as lists of bits, pairs, corners and polygons, and the defaults for those left out. Text
// results are built in buffers reserved from the console, each sized for its longest possible
// content. Methods that change flips or the area also update the spatial config afterwards, since
// those setters do not do it themselves.
const char* formatPair(S32 a, S32 b)
{
   char* text = Con::reserveResultText(32);
   formatString(text, 32, "%d %d", a, b);
   return text;
}

// The bits of a list of numbers 0-31; others are skipped with the message.
U32 maskFromList(const ScriptArgs& args, const char* message)
{
   Vector<S32> refused;
   const U32 mask = readBitList(args, 31, refused);
   // The message is used as a format and so must hold one %d, for the refused number. Good numbers
   // in the same list still count.
   for (S32 number : refused)
      Con::printWarning(message, number);
   return mask;
}

// The set bits in ascending order, single blanks between them.
const char* listFromMask(U32 mask)
{
   // Three characters for each of 32 bits, a blank and two digits, plus the terminator.
   char* text = Con::reserveResultText(32 * 3 + 1);
   char* write = text;
   *write = 0;
   // The limit of 4 is the longest piece, " 31", with its terminator. The first piece goes without
   // a blank, as nothing has been written yet: mask 13 has bits 0, 2 and 3 and gives "0 2 3". A
   // mask of 0 gives an empty string.
   for (S32 bit = 0; bit < 32; ++bit)
      if (mask & (1u << bit))
         write += formatString(write, 4, write == text ? "%d" : " %d", bit);
   return text;
}

U32 debugMaskFromList(const ScriptArgs& args, const char* method)
{
   // Modes are bits 0-7, so 7 is the highest accepted. The warning takes the method's name as well
   // as the number, which maskFromList has no place for.
   Vector<S32> refused;
   const U32 mask = readBitList(args, 7, refused);
   for (S32 number : refused)
      Con::printWarning("k2dSceneObject::%s() - Invalid debug mode specified (%d); skipped!", method, number);
   return mask;
}
} // namespace

K2D_SCRIPT_SETTER(k2dSceneObject, setLayer, S32, "(layer) The render layer, 0-31.", object->setLayer(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getLayer, S32, "() The render layer.", object->getLayer())

K2D_SCRIPT_SETTER(k2dSceneObject, setGraphGroup, S32, "(group) The graph group, 0-31.", object->setGraphGroup(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getGraphGroup, S32, "() The graph group.", object->getGraphGroup())

K2D_SCRIPT_METHOD(k2dSceneObject, setCollisionActive, void, 4, 4,
                  "(send, receive) Whether the object looks for collisions and can be collided with.")
{
   // A flag the object does not allow is turned off there with a warning, while the other one is
   // still set.
   object->setCollisionActive(args.getBool(0), args.getBool(1));
}

K2D_SCRIPT_SETTER(k2dSceneObject, setCollisionActiveSend, bool, "(status) Whether it looks for collisions.",
                  object->setCollisionActiveSend(value))

K2D_SCRIPT_SETTER(k2dSceneObject, setCollisionActiveReceive, bool, "(status) Whether others can collide with it.",
                  object->setCollisionActiveReceive(value))

K2D_SCRIPT_METHOD(k2dSceneObject, getCollisionActive, const char*, 2, 2,
                  "() \"send receive\", each false while collisions are suppressed.")
{
   // Suppression hides the flags in the answer without changing them; once it is lifted the stored
   // values show again.
   const bool suppressed = object->getCollisionSuppress();
   return formatPair(object->getCollisionActiveSend() && !suppressed,
                     object->getCollisionActiveReceive() && !suppressed);
}

K2D_SCRIPT_METHOD(k2dSceneObject, setCollisionPhysics, void, 4, 4,
                  "(send, receive) Whether its own collisions and others' move it.")
{
   object->setCollisionPhysics(args.getBool(0), args.getBool(1));
}

K2D_SCRIPT_METHOD(k2dSceneObject, getCollisionPhysics, const char*, 2, 2,
                  "() \"send receive\", each false while physics is suppressed.")
{
   // This asks for the physics suppression, which is separate from the collision suppression
   // getCollisionActive looks at.
   const bool suppressed = object->getPhysics().getPhysicsSuppress();
   return formatPair(object->getCollisionPhysicsSend() && !suppressed,
                     object->getCollisionPhysicsReceive() && !suppressed);
}

K2D_SCRIPT_METHOD(k2dSceneObject, setCollisionMasks, void, 3, 4,
                  "(groupMask, [layerMask = -1]) The groups and layers it collides with.")
{
   // Left out, the layer mask is -1, which as U32 has all 32 bits set: the object then collides
   // with every layer.
   object->setCollisionMasks(U32(args.getInt(0)), U32(args.getInt(1, -1)));
}

// The masks are printed as signed numbers, so a full mask reads "-1" and can be passed to
// setCollisionMasks again as it is.
K2D_SCRIPT_GETTER(k2dSceneObject, getCollisionMasks, const char*, "() \"groupMask layerMask\".",
                  formatPair(S32(object->getCollisionGroups()), S32(object->getCollisionLayers())))

K2D_SCRIPT_METHOD(k2dSceneObject, setCollisionGroups, void, 3, 34,
                  "(groups...) The graph groups it collides with, 0-31, in one argument or several.")
{
   // Replaces the whole group mask and passes the present layers back in, since the setter takes
   // both. The list "1 3" gives 2 + 8 = 10. The limit of 34 leaves room for 32 separate numbers
   // after the two leading arguments.
   object->setCollisionMasks(maskFromList(args, "k2dSceneObject::setCollisionGroups() - Invalid group specified (%d); skipped!"),
                             object->getCollisionLayers());
}

K2D_SCRIPT_METHOD(k2dSceneObject, setCollisionLayers, void, 3, 34,
                  "(layers...) The layers it collides with, 0-31, in one argument or several.")
{
   // The counterpart for layers: the group mask is passed back unchanged.
   object->setCollisionMasks(object->getCollisionGroups(),
                             maskFromList(args, "k2dSceneObject::setCollisionLayers() - Invalid layer specified (%d); skipped!"));
}

// The same bits as in getCollisionMasks, written as numbers: a mask of 10 reads "1 3", a form
// setCollisionGroups takes back.
K2D_SCRIPT_GETTER(k2dSceneObject, getCollisionGroups, const char*, "() The graph groups it collides with.",
                  listFromMask(object->getCollisionGroups()))

K2D_SCRIPT_GETTER(k2dSceneObject, getCollisionLayers, const char*, "() The layers it collides with.",
                  listFromMask(object->getCollisionLayers()))

K2D_SCRIPT_SETTER(k2dSceneObject, setCollisionCallback, bool, "(status) Raises \"onCollision\".",
                  object->setCollisionCallback(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getCollisionCallback, bool, "() Whether it raises \"onCollision\".",
                  object->getCollisionCallback())

K2D_SCRIPT_SETTER(k2dSceneObject, setCollisionSuppress, bool, "(status) Takes it out of every collision.",
                  object->setCollisionSuppress(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getCollisionSuppress, bool, "() Whether it is out of every collision.",
                  object->getCollisionSuppress())

K2D_SCRIPT_METHOD(k2dSceneObject, setCollisionPolyScale, void, 3, 4,
                  "(\"x y\" | scale | x, y) Scales the collision polygon, each within 0-1.")
{
   Point2F scale;
   // Arguments that cannot be read as a scale leave the object untouched; the limits of 0 and 1
   // are checked by the setter.
   if (!readPairOrSquare(args, "setCollisionPolyScale", scale))
      return;
   object->setCollisionPolyScale(scale);
}

K2D_SCRIPT_GETTER(k2dSceneObject, getCollisionPolyScale, const char*, "() The collision polygon's scale.",
                  object->getPhysics().getCollisionPolyScale())

K2D_SCRIPT_SETTER(k2dSceneObject, setCollisionCircleScale, F32, "(scale) Scales the collision circle.",
                  object->setCollisionCircleScale(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getCollisionCircleScale, F32, "() The collision circle's scale.",
                  object->getPhysics().getCollisionCircleScale())

K2D_SCRIPT_METHOD(k2dSceneObject, setCollisionPolyPrimitive, void, 3, 3,
                  "(edges) A regular collision polygon of that many edges.")
{
   // Raised to 0 before the cast, as a negative number would turn into a huge U32: -3 would be
   // reported as too many edges, while 0 gets the message for an invalid count.
   object->setCollisionPolyPrimitive(U32(std::max(args.getInt(0), 0)));
}

K2D_SCRIPT_METHOD(k2dSceneObject, setCollisionPolyCustom, void, 4, 67,
                  "(count, vertices...) A collision polygon in unit space: \"x y\" per argument, all numbers"
                  " in one argument, or each number on its own.")
{
   Point2F vertices[k2dPhysics::MaxPolygonVertices];
   // A count of 0 means no usable polygon was read, and the object keeps the one it has. The range
   // of the coordinates is checked by the setter.
   const U32 count = readPolygonArguments(args, 0, vertices, false);
   if (count > 0)
      object->setCollisionPolyCustom(count, vertices);
}

K2D_SCRIPT_METHOD(k2dSceneObject, getCollisionPoly, const char*, 2, 2, "() The local collision polygon's vertices.")
{
   const Vector<Point2F>& polygon = object->getPhysics().getLocalPolygon();
   // "%0.5f %0.5f " of any F32 takes at most 2 x 48 characters.
   const U32 widest = 96;
   // One share of the buffer per vertex and one character for the terminator, so an object without
   // a polygon gives an empty string. Each vertex is followed by a blank, the last one too.
   char* text = Con::reserveResultText(polygon.count() * widest + 1);
   char* write = text;
   *write = 0;
   for (const Point2F& vertex : polygon)
      write += formatString(write, widest, "%0.5f %0.5f ", F64(vertex.x), F64(vertex.y));
   return text;
}

K2D_SCRIPT_GETTER(k2dSceneObject, getCollisionPolyCount, S32, "() The collision polygon's vertex count.",
                  object->getPhysics().getLocalPolygon().count())

K2D_SCRIPT_SETTER(k2dSceneObject, setCollisionMaterial, const char*,
                  "(material) Takes the values of a k2dCollisionMaterialDatablock.",
                  object->setCollisionMaterial(value))

K2D_SCRIPT_SETTER(k2dSceneObject, setFriction, F32, "(friction) At least 0.", object->setFriction(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getFriction, F32, "() The friction.", object->getPhysics().getFriction())

K2D_SCRIPT_SETTER(k2dSceneObject, setRestitution, F32, "(restitution) Within 0-1.", object->setRestitution(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getRestitution, F32, "() The restitution.", object->getPhysics().getRestitution())

K2D_SCRIPT_SETTER(k2dSceneObject, setDensity, F32, "(density) At least 0.", object->setDensity(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getDensity, F32, "() The density.", object->getPhysics().getDensity())

K2D_SCRIPT_GETTER(k2dSceneObject, getDamping, F32, "() The damping.", object->getPhysics().getDamping())

K2D_SCRIPT_METHOD(k2dSceneObject, setFlip, void, 4, 4, "(flipX, flipY) Mirrors the object.")
{
   object->setFlip(args.getBool(0), args.getBool(1));
   // setFlip rebuilds the collision polygon and marks the physics changed, but leaves the spatial
   // config to its caller.
   object->updateSpatialConfig(true);
}

K2D_SCRIPT_METHOD(k2dSceneObject, setFlipX, void, 3, 3, "(flipX) Mirrors the object left to right.")
{
   object->setFlipX(args.getBool(0));
   object->updateSpatialConfig(true);
}

K2D_SCRIPT_METHOD(k2dSceneObject, setFlipY, void, 3, 3, "(flipY) Mirrors the object top to bottom.")
{
   object->setFlipY(args.getBool(0));
   object->updateSpatialConfig(true);
}

K2D_SCRIPT_GETTER(k2dSceneObject, getFlip, const char*, "() \"flipX flipY\".",
                  formatPair(object->getFlipX(), object->getFlipY()))

K2D_SCRIPT_METHOD(k2dSceneObject, setArea, void, 3, 6,
                  "(\"x1 y1 x2 y2\" | \"x1 y1\", \"x2 y2\" | x1, y1, x2, y2) Places and sizes the object, unturned.")
{
   Point2F a, b;
   // The form is told by the number of arguments and the elements in them: "0 0 10 5", "0 0" with
   // "10 5", and four separate numbers all give the corners (0, 0) and (10, 5). Three arguments
   // pass the method's own count but match no form and are refused below.
   if (args.count() == 1 && countTextElements(args.text(0)) == 4)
   {
      a = elementsToPoint2F(args.text(0), 0);
      b = elementsToPoint2F(args.text(0), 2);
   }
   else if (args.count() == 2 && countTextElements(args.text(0)) == 2 && countTextElements(args.text(1)) == 2)
   {
      a = elementsToPoint2F(args.text(0), 0);
      b = elementsToPoint2F(args.text(1), 0);
   }
   else if (args.count() == 4)
   {
      a = Point2F(args.getFloat(0), args.getFloat(1));
      b = Point2F(args.getFloat(2), args.getFloat(3));
   }
   else
   {
      Con::printWarning("k2dSceneObject::setArea() - Invalid number of parameters!");
      return;
   }
   // The corners may come in either order, as setArea sorts them. It also sets the rotation to 0,
   // so the spatial update has to wait until it is done.
   object->setArea(a, b);
   object->updateSpatialConfig(true);
}

K2D_SCRIPT_METHOD(k2dSceneObject, getArea, const char*, 2, 2, "() \"minX minY maxX maxY\" of its world clip.")
{
   const RectF clip = object->worldClipBounds();
   // The longest F32 under %f takes 47 characters: a sign, 39 digits, the point and 6 decimals.
   // With a blank that makes 48 for each of the four numbers.
   char* text = Con::reserveResultText(4 * 48 + 1);
   formatString(text, 4 * 48 + 1, "%f %f %f %f", F64(clip.point.x), F64(clip.point.y),
                F64(clip.point.x + clip.extent.x), F64(clip.point.y + clip.extent.y));
   return text;
}

K2D_SCRIPT_SETTER(k2dSceneObject, setSrcBlendFactor, const char*, "(factor) The source blend factor by name.",
                  object->setSrcBlendFactor(value))

K2D_SCRIPT_SETTER(k2dSceneObject, setDstBlendFactor, const char*, "(factor) The destination blend factor by name.",
                  object->setDstBlendFactor(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getSrcBlendFactor, const char*, "() The source blend factor's name.",
                  k2dSrcBlendFactorToName(object->getSrcBlendFactor()))

K2D_SCRIPT_GETTER(k2dSceneObject, getDstBlendFactor, const char*, "() The destination blend factor's name.",
                  k2dDstBlendFactorToName(object->getDstBlendFactor()))

K2D_SCRIPT_METHOD(k2dSceneObject, setBlending, void, 3, 5,
                  "(enabled, [srcFactor = SRC_ALPHA], [dstFactor = ONE_MINUS_SRC_ALPHA]) Blending and its factors.")
{
   // Set before the factors are looked at, so it takes effect whatever the names are.
   object->setBlendingEnabled(args.getBool(0));
   const char* source = args.text(1, "SRC_ALPHA");
   const char* destination = args.text(2, "ONE_MINUS_SRC_ALPHA");
   // Tested here because the setter would keep the old factor on an unknown name, while this
   // method promises the default instead.
   if (k2dSrcBlendFactorFromName(source) < 0)
   {
      Con::printWarning("k2dSceneObject::setBlending() - Invalid srcBlendFactor '%s', defaulting to SRC_ALPHA!", source);
      source = "SRC_ALPHA";
   }
   if (k2dDstBlendFactorFromName(destination) < 0)
   {
      Con::printWarning(
         "k2dSceneObject::setBlending() - Invalid dstBlendFactor '%s', defaulting to ONE_MINUS_SRC_ALPHA!",
         destination);
      destination = "ONE_MINUS_SRC_ALPHA";
   }
   // Both factors are written on every call: setBlending(true) alone also puts them back to
   // SRC_ALPHA and ONE_MINUS_SRC_ALPHA.
   object->setSrcBlendFactor(source);
   object->setDstBlendFactor(destination);
}

K2D_SCRIPT_METHOD(k2dSceneObject, getBlending, const char*, 2, 2, "() \"enabled srcFactor dstFactor\".")
{
   // The default pair, "1 SRC_ALPHA ONE_MINUS_SRC_ALPHA", takes 31 of these characters.
   char* text = Con::reserveResultText(64);
   formatString(text, 64, "%d %s %s", object->getBlendingEnabled() ? 1 : 0,
                k2dSrcBlendFactorToName(object->getSrcBlendFactor()),
                k2dDstBlendFactorToName(object->getDstBlendFactor()));
   return text;
}

K2D_SCRIPT_METHOD(k2dSceneObject, setDebugOn, void, 3, 10, "(modes...) Debug overlays 0-7 to draw.")
{
   // Counts the elements of the first argument, where a list such as "0 6" has two. None, or more
   // than the eight modes there are, refuses the whole call before any mode is changed.
   const U32 elements = countTextElements(args.text(0));
   if (elements == 0 || elements > 8)
   {
      Con::printWarning("k2dSceneObject::setDebugOn() - Invalid number of parameters!");
      return;
   }
   // Modes already on stay on, as the mask is added to the present one; a number above 7 is
   // skipped with a warning and the rest still apply.
   object->setDebugOn(debugMaskFromList(args, "setDebugOn"));
}

K2D_SCRIPT_METHOD(k2dSceneObject, setDebugOff, void, 3, 10, "(modes...) Debug overlays 0-7 to stop drawing.")
{
   // An empty first argument is refused rather than taken to mean all modes. Unlike setDebugOn,
   // this sets no upper limit on the elements.
   if (countTextElements(args.text(0)) == 0)
   {
      Con::printWarning("k2dSceneObject::setDebugOff() - Invalid number of parameters!");
      return;
   }
   object->setDebugOff(debugMaskFromList(args, "setDebugOff"));
}
