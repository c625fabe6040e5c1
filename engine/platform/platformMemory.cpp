// Interim heap entry points; the memory manager replaces this file.
#include "platform/platformMemory.h"

#include <cstdlib>

void* systemAlloc(size_t size) { return std::malloc(size); }
void systemFree(void* pointer) { std::free(pointer); }

void* reallocateMemory(void* pointer, size_t newSize, const char*, U32)
{
   if (newSize == 0)
   {
      std::free(pointer);
      return nullptr;
   }
   return std::realloc(pointer, newSize);
}
