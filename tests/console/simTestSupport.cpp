// Shared by the object-model tests.
#include "simTestSupport.h"

std::string memberIds(const SimSet* set)
{
   std::string text;
   for (U32 i = 0; i < set->count(); ++i)
      text += (i ? " " : "") + std::to_string(S32(set->at(i)->getId()));
   return text;
}
