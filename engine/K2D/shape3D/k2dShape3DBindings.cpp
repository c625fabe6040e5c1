// The script methods of 3-D shape objects. Vectors are given as (x, y, z)
// with y up the screen, in degrees where they are angles, and handed back in
// the object's own order (x, z, y) and units.
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dScriptProperty.h"
#include "K2D/core/k2dTextElements.h"
#include "K2D/shape3D/k2dShape3D.h"
#include "console/console.h"
#include "math/axisAngle.h"

#include <string>
#include <vector>

namespace
{
// "x y z" as one argument, or x, y and z as three; with allowSingle also one
// argument holding one number x, for (x, x, x). False, with the method's
// warning, for any other form.
bool readScriptVector(const ScriptArgs& args, const char* method, bool allowSingle, Point3F& vector)
{
   // Three arguments are taken as they come: each is read as a number, with no check of its text.
   // The script methods that allow 3 to 5 values count two ahead of the first argument, so one,
   // two or three arguments reach this reader, and two always end at the warning below.
   if (args.count() == 3)
   {
      vector = Point3F(args.getFloat(0), args.getFloat(1), args.getFloat(2));
      return true;
   }
   if (args.count() == 1)
   {
      // A single text must hold exactly three elements, so "1 2" and "1 2 3 4" are both refused.
      // The vector is left untouched on refusal, and callers return before using it.
      const U32 elements = countTextElements(args.text(0));
      if (elements == 3)
      {
         vector = elementsToPoint3F(args.text(0), 0);
         return true;
      }
      // Only setShapeScale passes allowSingle. There "2" becomes (2, 2, 2), which the later
      // exchange of the last two components leaves as it is.
      if (allowSingle && elements == 1)
      {
         const F32 value = args.getFloat(0);
         vector = Point3F(value, value, value);
         return true;
      }
   }
   Con::printWarning("k2dShape3D::%s() - Invalid number of parameters!", method);
   return false;
}


// "%f" of each value, blank-separated, as a result text.
const char* formatFloats(std::initializer_list<F32> values)
{
   // The longest "%f" of an F32 is 47 characters: a sign, 39 digits, the point and 6 decimals. The
   // 48th holds the blank before the next value or the closing zero, so the slots together fit any
   // values. A format with more decimals needs a larger slot.
   const U32 slot = 48;
   char* text = Con::reserveResultText(U32(values.size()) * slot);
   U32 length = 0;
   for (F32 value : values)
   {
      // The blank goes before every value but the first, so the text has none at its end.
      if (length)
         text[length++] = ' ';
      length += formatFloatFixed(text + length, slot, value);
   }
   text[length] = 0;
   return text;
}

// Components are written as the object stores them, without exchanging them back, so the callers'
// help texts say "x z y".
const char* formatVector(const Point3F& vector)
{
   return formatFloats({vector.x, vector.y, vector.z});
}
} // namespace

K2D_SCRIPT_METHOD(k2dShape3D, setShape, bool, 3, 3,
                  "(shapeFile) Shows the shape of that \".qsf\" file.\n@return Whether the shape loaded.")
{
   return object->setShape(args.text(0));
}

K2D_SCRIPT_METHOD(k2dShape3D, setSkin, bool, 4, 4,
                  "(skinSet, skinName) Gives every material the texture "
                  "\"<shape folder>/<skinSet>/<skinSet>.<skinName><extension>\".\n@return Whether a shape was skinned.")
{
   return object->setSkin(args.text(0), args.text(1));
}

K2D_SCRIPT_METHOD(k2dShape3D, getTextureFileList, const char*, 2, 2,
                  "() The shape's existing material files and \"<shape folder>/<object>\" for each named object, "
                  "separated by tabs.")
{
   std::vector<std::string> files;
   // The result is not checked: without a shape the list stays empty and the script gets an empty
   // text.
   object->getTextureFileList(files);
   // Each name is counted with one character more for its tab, and the starting 1 covers the
   // closing zero. Two names of 5 and 7 characters reserve 15, of which the joined text uses 14
   // with its zero.
   U32 size = 1;
   for (const std::string& file : files)
      size += U32(file.size()) + 1;
   char* text = Con::reserveResultText(size);
   std::string joined;
   for (const std::string& file : files)
      joined += (joined.empty() ? "" : "\t") + file;
   // One character more than the joined size is copied, so that the closing zero goes along.
   std::copy(joined.c_str(), joined.c_str() + joined.size() + 1, text);
   return text;
}

K2D_SCRIPT_METHOD(k2dShape3D, playAnimation, bool, 3, 5,
                  "(name, [start], [transition]) Plays the sequence of that name from start (0 to 1), fading "
                  "into it over transition seconds.\n@return Whether it plays.")
{
   return object->playAnimation(args.text(0), args.getFloat(1), args.getFloat(2));
}

K2D_SCRIPT_METHOD(k2dShape3D, playAnimationSequence, bool, 3, 5,
                  "(index, [start], [transition]) Plays the sequence of that index from start (0 to 1), fading "
                  "into it over transition seconds.\n@return Whether it plays.")
{
   return object->playAnimationSequence(args.getInt(0), args.getFloat(1), args.getFloat(2));
}

K2D_SCRIPT_METHOD(k2dShape3D, setTimeScale, bool, 3, 3,
                  "(scale) How fast the animation plays; 1 is its own speed.\n@return Whether it was set.")
{
   return object->setTimeScale(args.getFloat(0));
}

K2D_SCRIPT_METHOD(k2dShape3D, setShapeRotation, bool, 3, 5,
                  "(\"x y z\" | x, y, z) The shape's rotation in degrees about each axis.\n"
                  "@return Whether the rotation was read.")
{
   Point3F degrees;
   if (!readScriptVector(args, "setShapeRotation", false, degrees))
      return false;
   // Degrees become radians and then the last two components are exchanged. A script's "0 90 0", a
   // turn about the axis up the screen, is stored as about (0, 0, 1.5708), a turn about the
   // shape's own up axis.
   object->setShapeRotation(k2dShape3D::internalOrder(k2dShape3D::radiansOf(degrees)));
   return true;
}

K2D_SCRIPT_METHOD(k2dShape3D, setShapeAngularVelocity, bool, 3, 5,
                  "(\"x y z\" | x, y, z) The shape's spin in degrees a second about each axis.\n"
                  "@return Whether the spin was read.")
{
   Point3F degrees;
   if (!readScriptVector(args, "setShapeAngularVelocity", false, degrees))
      return false;
   // The same conversion as for the rotation, since the object keeps its spin in radians a second:
   // "0 0 180" is stored as about (0, 3.1416, 0).
   object->setShapeAngularVelocity(k2dShape3D::internalOrder(k2dShape3D::radiansOf(degrees)));
   return true;
}

K2D_SCRIPT_METHOD(k2dShape3D, setShapeOffset, bool, 3, 5,
                  "(\"x y z\" | x, y, z) Moves the shape inside the object.\n@return Whether the offset was read.")
{
   Point3F offset;
   if (!readScriptVector(args, "setShapeOffset", false, offset))
      return false;
   // An offset is a length, so only the order changes: "1 2 3" is stored as (1, 3, 2) and
   // getShapeOffset hands back those numbers in that order.
   object->setShapeOffset(k2dShape3D::internalOrder(offset));
   return true;
}

K2D_SCRIPT_METHOD(k2dShape3D, setShapeScale, bool, 3, 5,
                  "(\"x y z\" | x, y, z | x) Scales the shape; one value scales all three axes. Every component "
                  "must be above 0.\n@return Whether the scale was taken.")
{
   Point3F scale;
   if (!readScriptVector(args, "setShapeScale", true, scale))
      return false;
   // Reading the vector is not enough here: the object can still refuse the scale, so its own
   // answer is returned where the rotation, spin and offset methods return true.
   return object->setShapeScale(k2dShape3D::internalOrder(scale));
}

K2D_SCRIPT_METHOD(k2dShape3D, setTriggerActive, bool, 3, 3,
                  "(active) Whether the animation's triggers call \"onAnimationTrigger\".\n"
                  "@return Whether it was set.")
{
   return object->setTriggerActive(args.getBool(0));
}

K2D_SCRIPT_METHOD(k2dShape3D, setDetailLevel, bool, 3, 4,
                  "(level, [intraDetail]) The detail level drawn, and how far (1 to 0) it fades toward the next; "
                  "intraDetail is 0 when omitted.\n@return Whether it was set.")
{
   return object->setDetailLevel(args.getInt(0), args.getFloat(1));
}

K2D_SCRIPT_GETTER(k2dShape3D, getDetailLevelCount, S32, "() The shape's number of detail levels.",
                  object->getDetailLevelCount())

K2D_SCRIPT_GETTER(k2dShape3D, getCurrentDetailLevel, S32, "() The detail level the shape is drawn at.",
                  object->getCurrentDetailLevel())

K2D_SCRIPT_GETTER(k2dShape3D, getCurrentIntraDetailLevel, F32,
                  "() How far (1 to 0) the drawn detail level fades toward the next.",
                  object->getCurrentIntraDetailLevel())

K2D_SCRIPT_GETTER(k2dShape3D, getShapeAngularVelocity, const char*, "() The spin as \"x z y\" in radians a second.",
                  formatVector(object->getShapeAngularVelocity()))

K2D_SCRIPT_METHOD(k2dShape3D, getShapeAngularRotation, const char*, 2, 2,
                  "() The current rotation as \"axisX axisY axisZ angle\", the angle in radians.")
{
   // This reads the quaternion, while getShapeRotation reads the separately kept Euler angles.
   // Loading a stream restores the quaternion alone, so the two can then differ. The axis is in
   // the object's (x, z, y) order too.
   AxisAngleF rotation;
   rotation.setFromQuat(object->getShapeQuaternion());
   return formatFloats({rotation.axis.x, rotation.axis.y, rotation.axis.z, rotation.angle});
}

// These getters do not mirror their setters. Passing a result straight back would exchange the
// last two components again, and would treat the radians of a rotation as degrees.
K2D_SCRIPT_GETTER(k2dShape3D, getShapeRotation, const char*, "() The rotation last set, as \"x z y\" in radians.",
                  formatVector(object->getShapeRotation()))

K2D_SCRIPT_GETTER(k2dShape3D, getShapeOffset, const char*, "() The offset as \"x z y\".",
                  formatVector(object->getShapeOffset()))

K2D_SCRIPT_GETTER(k2dShape3D, getShapeScale, const char*, "() The scale as \"x z y\".",
                  formatVector(object->getShapeScale()))
