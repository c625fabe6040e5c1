// Loading OpenAL Soft at run time: the library is opened with dlopen and its
// entry points resolved into the binding's table; without it, or with one
// entry point missing, the stubs stay and audio runs silently.
#include "platform/openAL.h"

#include <cstdlib>
#include <dlfcn.h>

namespace
{
void* gLibrary = nullptr;

void* lookUpWithDlsym(void* library, const char* name)
{
   return dlsym(library, name);
}

OpenAL::SymbolLookup gLookup = &lookUpWithDlsym;

void* openLibrary()
{
   if (const char* named = std::getenv("KORVAL_OPENAL_LIBRARY"))
      return dlopen(named, RTLD_NOW | RTLD_LOCAL);
   // The development link name only exists with the headers installed.
   if (void* library = dlopen("libopenal.so.1", RTLD_NOW | RTLD_LOCAL))
      return library;
   return dlopen("libopenal.so", RTLD_NOW | RTLD_LOCAL);
}

// Fills every entry point of the table; false when any is missing (all the
// missing ones are reported).
bool resolveEntryPoints(OpenALFunctions& table, OpenAL::LoadReport& report)
{
   void* resolved[OpenAL::EntryPointCount];
   for (U32 i = 0; i < OpenAL::EntryPointCount; ++i)
   {
      resolved[i] = gLookup(gLibrary, OpenAL::entryPointNames[i]);
      if (!resolved[i])
         report.missingFunctions.pushBack(OpenAL::entryPointNames[i]);
   }
   if (!report.missingFunctions.isEmpty())
      return false;
   U32 index = 0;
   // Object and function pointers share one representation on every target
   // dlsym serves.
#define KORVAL_OPENAL_RESOLVE(name, type) table.name = reinterpret_cast<type>(resolved[index++]);
   KORVAL_OPENAL_ENTRY_POINTS(KORVAL_OPENAL_RESOLVE)
#undef KORVAL_OPENAL_RESOLVE
   return true;
}

template <class Function>
void resolveExtension(OpenALFunctions& table, Function& slot, Function stub, const char* name,
                      OpenAL::LoadReport& report)
{
   slot = reinterpret_cast<Function>(table.alGetProcAddress(name));
   if (!slot)
   {
      slot = stub;
      report.missingExtensions.pushBack(name);
   }
}
} // namespace

namespace OpenAL
{
bool loadLibrary(LoadReport& report)
{
   unloadLibrary();
   advanceGeneration();
   gLibrary = openLibrary();
   if (!gLibrary)
      return false;
   OpenALFunctions table = stubs();
   if (!resolveEntryPoints(table, report))
   {
      unloadLibrary();
      return false;
   }
   resolveExtension(table, table.EAXSet, stubs().EAXSet, "EAXSet", report);
   resolveExtension(table, table.EAXGet, stubs().EAXGet, "EAXGet", report);
   installTable(table);
   return true;
}

void unloadLibrary()
{
   installTable(stubs());
   if (gLibrary)
      dlclose(gLibrary);
   gLibrary = nullptr;
}

bool isLibraryLoaded()
{
   return gLibrary != nullptr;
}

SymbolLookup setSymbolLookup(SymbolLookup lookup)
{
   const SymbolLookup previous = gLookup;
   gLookup = lookup ? lookup : &lookUpWithDlsym;
   return previous;
}
} // namespace OpenAL
