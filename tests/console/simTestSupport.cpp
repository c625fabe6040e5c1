// Shared by the object-model tests.
#include "simTestSupport.h"

// The signed cast prints SimId(-1) as "-1".
std::string memberIds(const SimSet* set)
{
   std::string text;
   for (U32 i = 0; i < set->count(); ++i)
      text += (i ? " " : "") + std::to_string(S32(set->at(i)->getId()));
   return text;
}

// A new iterator already stands on the first object, so current() is read before any advance().
std::vector<SimObject*> nestedWalk(SimSet* set)
{
   std::vector<SimObject*> visited;
   NestedSetIterator walk(set);
   for (SimObject* object = walk.current(); object; object = walk.advance())
      visited.push_back(object);
   return visited;
}
