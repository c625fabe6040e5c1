// Raw memory entry points of the engine: the heap blocks the memory manager
// takes its pools from, and resizing of blocks handed out by operator new.
#pragma once

#include "platform/types.h"

// Run-time library heap, for the memory manager's pools and raw buffers.
void* systemAlloc(size_t size);
void systemFree(void* pointer);

// Resizes a block from operator new (null allocates, size 0 releases).
// The source file and line are accepted for callers' convenience only.
void* reallocateMemory(void* pointer, size_t newSize, const char* sourceFile = nullptr, U32 line = 0);
