// The scene object's copy methods: "clone" and "cloneWithBehaviors" make a
// new object, "copy" takes another's settings, "saveCopy" and "loadCopy" go
// through a file.
#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dScriptMethod.h"
#include "console/console.h"

// Hands script calls to the scene object's copy methods and turns their results into script
// values. The clone methods answer with an id, where 0 stands for a null result, and the others
// with success or failure. Only "copy" looks up a second object, and it does so before the
// object's own method is called.
K2D_SCRIPT_METHOD(k2dSceneObject, clone, S32, 2, 3,
                  "([copyFields]) A new object of this class in this scene with this object's settings; 0 when "
                  "none was made.")
{
   k2dSceneObject* clone = object->clone(args.getBool(0));
   return clone ? S32(clone->getId()) : 0;
}

K2D_SCRIPT_METHOD(k2dSceneObject, cloneWithBehaviors, S32, 2, 3,
                  "([disable]) A new object with this object's fields, state and behaviors, enabled unless "
                  "disable; 0 when none was made.")
{
   k2dSceneObject* clone = object->cloneWithBehaviors(args.getBool(0));
   // The result is also 0 when a callback deleted the new object while it was being set up.
   return clone ? S32(clone->getId()) : 0;
}

K2D_SCRIPT_METHOD(k2dSceneObject, copy, bool, 3, 4,
                  "(source [, copyFields]) Takes the settings of the source, an object of the same class in a "
                  "scene, and joins its scene.")
{
   auto* source = args.findObject<k2dSceneObject>(0);
   if (!source)
   {
      // The source is resolved here because the method it is passed to reads it without a null
      // test.
      Con::printWarning("k2dSceneObject::copy() - Couldn't find/Invalid object '%s'.", args.text(0));
      return false;
   }
   return object->copy(source, args.getBool(1));
}

K2D_SCRIPT_METHOD(k2dSceneObject, saveCopy, bool, 3, 3, "(file) Writes the object alone to the file.")
{
   return object->saveCopy(args.text(0));
}

K2D_SCRIPT_METHOD(k2dSceneObject, loadCopy, bool, 3, 3, "(file) Takes the settings of the object in the file.")
{
   return object->loadCopy(args.text(0));
}
