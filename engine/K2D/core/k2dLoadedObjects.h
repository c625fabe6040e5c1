// k2dLoadedObjects: the objects a stream load has made so far, in the order
// they were read. Mount references in object streams name an earlier object
// of the same load by its stream serial. The list holds safe pointers, so an
// object that a script callback deleted during the load reads as null.
#pragma once

#include "console/objects/simObject.h"

#include <unordered_map>
#include <vector>

class k2dSceneObject;

class k2dLoadedObjects
{
public:
   void append(k2dSceneObject* object);
   // Makes room for that many more objects at once: each entry is a safe
   // pointer, which moving to larger storage would take from its object and
   // give back one entry at a time.
   void reserve(U32 more) { mObjects.reserve(mObjects.size() + more); }
   U32 count() const { return U32(mObjects.size()); }
   // Null past the end and for an object deleted since.
   k2dSceneObject* at(U32 index) const;
   // The first live object whose stream serial is that one, or null. Each
   // object's serial is read first thing in its stream, so every object of
   // the list has its own by the time a later one names it: the objects are
   // indexed by serial as they are first looked among, and a look-up takes
   // one step, whatever the length of the load.
   k2dSceneObject* findBySerial(U32 serial) const;
   // How many entries look-ups have examined, for tests and benchmarks.
   U64 getEntriesExamined() const { return mEntriesExamined; }

private:
   std::vector<SafeObjectPtr> mObjects;
   // Serial to the first entry with it, over the first mIndexed entries.
   mutable std::unordered_map<U32, U32> mBySerial;
   mutable U32 mIndexed = 0;
   mutable U64 mEntriesExamined = 0;
};
