// Taking apart chains of filter streams.
#include "core/filterChain.h"

#include "core/filterStream.h"

// Walks inward from `top`, fetching each source before its filter is detached and deleted; a null
// source ends the walk too.
Stream* takeApartFilterChain(Stream* top)
{
   Stream* current = top;
   while (FilterStream* filter = dynamic_cast<FilterStream*>(current))
   {
      Stream* inner = filter->getSource();
      filter->detachSource();
      delete filter;
      current = inner;
   }
   return current;
}
