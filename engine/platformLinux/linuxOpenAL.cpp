// Loading OpenAL Soft at run time: the library is opened with dlopen and its
// entry points resolved into the binding's table; without it, or with one
// entry point missing, the stubs stay and audio runs silently.
#include "platform/openAL.h"

#include "platform/logSink.h"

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

// Fills every entry point of the table; false when any is missing (each
// missing one is reported).
bool resolveEntryPoints(OpenALFunctions& table)
{
   void* resolved[OpenAL::EntryPointCount];
   bool complete = true;
   for (U32 i = 0; i < OpenAL::EntryPointCount; ++i)
   {
      resolved[i] = gLookup(gLibrary, OpenAL::entryPointNames[i]);
      if (!resolved[i])
      {
         Log::error(" Missing OpenAL function '%s'", OpenAL::entryPointNames[i]);
         complete = false;
      }
   }
   if (!complete)
      return false;
   U32 index = 0;
   // Object and function pointers share one representation on every target
   // dlsym serves.
#define KORVAL_OPENAL_RESOLVE(name, type) table.name = reinterpret_cast<type>(resolved[index++]);
   KORVAL_OPENAL_ENTRY_POINTS(KORVAL_OPENAL_RESOLVE)
#undef KORVAL_OPENAL_RESOLVE
   return true;
}

// Nothing calls the extensions, and OpenAL Soft has neither: their absence
// is worth a line, not an error.
template <class Function>
void resolveExtension(OpenALFunctions& table, Function& slot, Function stub, const char* name)
{
   slot = reinterpret_cast<Function>(table.alGetProcAddress(name));
   if (!slot)
   {
      slot = stub;
      Log::normal(" Missing OpenAL Extension function '%s'", name);
   }
}
} // namespace

bool loadOpenAL()
{
   unloadOpenAL();
   OpenAL::advanceGeneration();
   gLibrary = openLibrary();
   if (!gLibrary)
      return false;
   OpenALFunctions table = OpenAL::stubs();
   if (!resolveEntryPoints(table))
   {
      unloadOpenAL();
      return false;
   }
   resolveExtension(table, table.EAXSet, OpenAL::stubs().EAXSet, "EAXSet");
   resolveExtension(table, table.EAXGet, OpenAL::stubs().EAXGet, "EAXGet");
   OpenAL::installTable(table);
   return true;
}

void unloadOpenAL()
{
   OpenAL::installTable(OpenAL::stubs());
   if (gLibrary)
      dlclose(gLibrary);
   gLibrary = nullptr;
}

namespace OpenAL
{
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
