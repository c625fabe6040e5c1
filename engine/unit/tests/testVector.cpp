// The growable array keeps its elements through removals from the front and
// a count set to itself.
#include "unit/tests/testVector.h"

#include "core/tVector.h"

void TestVectorAllocate::runTest()
{
   Vector<U32> values;
   for (U32 value = 10000; value < 11000; ++value)
      values.pushBack(value);
   for (U32 i = 0; i < 500; ++i)
      values.eraseAt(0);
   values.setCount(values.count());
   check(values.count() == 500, "Vector was unexpectedly short!");
   values.clear();
   checkForLeaks("Vector allocation test leaked memory!");
}
