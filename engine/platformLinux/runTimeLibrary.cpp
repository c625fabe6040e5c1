// Opening a run-time library and finding its functions.
#include "platformLinux/runTimeLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

void* RunTimeLibrary::handle()
{
   if (void* open = mHandle.load(std::memory_order_acquire))
      return open;
   const std::lock_guard<std::mutex> lock(mOpening);
   if (void* open = mHandle.load(std::memory_order_relaxed))
      return open;
   // Kept for the whole process: a library's threads and handlers may outlive
   // its last use.
   void* opened = dlopen(mFileName, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
   if (!opened)
      fail(dlerror());
   mHandle.store(opened, std::memory_order_release);
   return opened;
}

void* RunTimeLibrary::entryPoint(const char* name)
{
   void* entry = dlsym(handle(), name);
   if (!entry)
      fail(name);
   return entry;
}

void RunTimeLibrary::fail(const char* reason) const
{
   std::fprintf(stderr, "korval: %s could not be loaded: %s\n", mFileName, reason);
   std::fflush(stderr);
   std::_Exit(127);
}
