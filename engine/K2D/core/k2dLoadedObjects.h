// k2dLoadedObjects: the objects a stream load has made so far, in the order
// they were read. Mount references in object streams name an earlier object
// of the same load by its stream serial. The list holds safe pointers, so an
// object that a script callback deleted during the load reads as null.
#pragma once

#include "console/objects/simObject.h"

#include <vector>

class k2dSceneObject;

class k2dLoadedObjects
{
public:
   void append(k2dSceneObject* object);
   U32 count() const { return U32(mObjects.size()); }
   // Null past the end and for an object deleted since.
   k2dSceneObject* at(U32 index) const;
   // The first live object whose stream serial is that one, or null.
   k2dSceneObject* findBySerial(U32 serial) const;

private:
   std::vector<SafeObjectPtr> mObjects;
};
