// Raw memory entry points of the engine: the heap blocks the memory manager
// takes its pools from, resizing of blocks handed out by operator new, the
// tracking forms of new, and the free-block dump.
#pragma once

#include "platform/types.h"

#include <new>

class MemoryManager;

// Run-time library heap, for the memory manager's pools and raw buffers.
void* systemAlloc(size_t size);
void systemFree(void* pointer);

// Resizes a block from plain operator new, not from the forms for types
// aligned beyond the heap's blocks (null allocates, size 0 releases).
// The source file and line are accepted for callers' convenience only.
void* reallocateMemory(void* pointer, size_t newSize, const char* sourceFile = nullptr, U32 line = 0);

// How many blocks this thread has asked operator new and reallocateMemory
// for (releases not counted): what tests read to show that a path asks the
// heap for nothing.
U64 heapRequestCount();

// The manager behind operator new; null when the engine is built with the
// system allocator.
MemoryManager* getEngineMemoryManager();

// Replaces the heap call the engine's manager takes its pools from, so tests
// can reach the out-of-memory path; null restores systemAlloc.
typedef void* (*PoolHeapAllocate)(size_t size);
void setPoolHeapHook(PoolHeapAllocate allocate);

// Prints the free blocks of the engine's manager by size class through the
// console (script function "FreeMemoryDump").
void FreeMemoryDump();

// Tracking forms of new: the source file and line are accepted, not recorded.
void* operator new(size_t size, const char* sourceFile, U32 line);
void* operator new[](size_t size, const char* sourceFile, U32 line);
void operator delete(void* pointer, const char* sourceFile, U32 line) noexcept;
void operator delete[](void* pointer, const char* sourceFile, U32 line) noexcept;
