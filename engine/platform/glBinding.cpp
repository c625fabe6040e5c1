// The binding's table: the not-loaded stubs, loading and unloading the OpenGL
// and GLU libraries and binding each group of entry points. The library
// handles live only between load and unload; the libraries stay mapped.
#include "platform/glBinding.h"

#include "platform/logSink.h"
#include "platform/applicationServices.h"
#include "platform/gameInterface.h"
#include "platform/glContext.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

GLCapabilities gGLCapabilities;

namespace
{
template <typename Result>
Result zeroResult()
{
   return Result();
}
template <>
void zeroResult<void>()
{
}

void reportMissedCall(const char* name)
{
   Log::normal("Could not load this GL function: %s", name);
}

// Each stub takes its entry point's arguments, says which one was missed and
// answers zero.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define KORVAL_GL_STUB(group, result, name, parameters, arguments) \
   result name##Stub parameters \
   { \
      reportMissedCall(#name); \
      return zeroResult<result>(); \
   }
KORVAL_GL_ALL_ENTRY_POINTS(KORVAL_GL_STUB)
#undef KORVAL_GL_STUB
#pragma GCC diagnostic pop

} // namespace

// Constant-initialised, so even static constructors reach the stubs.
GLTable gGLTable = {
#define KORVAL_GL_STUB_PAIR(group, result, name, parameters, arguments) name##Stub, name##Stub,
   KORVAL_GL_ALL_ENTRY_POINTS(KORVAL_GL_STUB_PAIR)
#undef KORVAL_GL_STUB_PAIR
};

namespace
{
GLboolean swapThroughContext()
{
   if (!Game)
      return GL_FALSE;
   return Game->services().glContext().swapBuffers() ? GL_TRUE : GL_FALSE;
}

class SystemLibraryLoader : public GLLibraryLoader
{
public:
   void* openLibrary(const char* name) override { return dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE); }
   void closeLibrary(void* library) override { dlclose(library); }
   void* findSymbol(void* library, const char* name) override { return dlsym(library, name); }
   void* findExtensionSymbol(const char* name) override
   {
      return Game ? Game->services().glContext().procAddress(name) : nullptr;
   }
   bool contextAcceptsSwapInterval() override { return Game && Game->services().glContext().acceptsSwapInterval(); }
};

SystemLibraryLoader gSystemLoader;

// Mesa's GL (through glvnd), its dispatch table, its DRI driver and the LLVM
// that llvmpipe compiles with.
int keepLoadedIfGL(dl_phdr_info* info, size_t, void*)
{
   const char* name = info->dlpi_name;
   if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium") || std::strstr(name, "libGL") ||
                std::strstr(name, "libglapi") || std::strstr(name, "libLLVM")))
      // The handle is left open on purpose: the library stays for good.
      dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
   return 0;
}

GLLibraryLoader* gLoader = &gSystemLoader;
void* gGLLibrary = nullptr;
void* gGLULibrary = nullptr;

void pointEveryEntryAtItsStub()
{
#define KORVAL_GL_RESET(group, result, name, parameters, arguments) \
   gGLTable.name##Call = name##Stub; \
   gGLTable.name##Library = name##Stub;
   KORVAL_GL_ALL_ENTRY_POINTS(KORVAL_GL_RESET)
#undef KORVAL_GL_RESET
}

// Found: the library pointer takes the address; not found: it keeps what it
// held and, unless the entry point is optional, the miss is reported. Either
// way the call pointer follows the library pointer.
template <typename Function>
bool bindEntry(Function& call, Function& library, void* address, const char* missingFormat, const char* name)
{
   bool found = address != nullptr;
   if (found)
      library = reinterpret_cast<Function>(address);
   else if (missingFormat)
      Log::print(ConsoleLogError, ConsoleMessageGeneral, missingFormat, name);
   call = library;
   return found;
}
} // namespace

namespace GLBinding
{
GLLibraryLoader* installLoader(GLLibraryLoader* loader)
{
   GLLibraryLoader* previous = gLoader == &gSystemLoader ? nullptr : gLoader;
   gLoader = loader ? loader : &gSystemLoader;
   return previous;
}

bool contextAcceptsSwapInterval()
{
   return gLoader->contextAcceptsSwapInterval();
}

void keepDriversLoaded()
{
   dl_iterate_phdr(keepLoadedIfGL, nullptr);
}

bool isLoaded()
{
   return gGLLibrary && gGLULibrary;
}

bool bindCore()
{
   bool allFound = true;
#define KORVAL_GL_BIND_CORE(group, result, name, parameters, arguments) \
   allFound &= bindEntry(gGLTable.name##Call, gGLTable.name##Library, gLoader->findSymbol(gGLLibrary, #name), \
                         " Missing OpenGL function '%s'", #name);
   KORVAL_GL_CORE_ENTRY_POINTS(KORVAL_GL_BIND_CORE)
#undef KORVAL_GL_BIND_CORE
#define KORVAL_GL_BIND_OPTIONAL(group, result, name, parameters, arguments) \
   bindEntry(gGLTable.name##Call, gGLTable.name##Library, gLoader->findSymbol(gGLLibrary, #name), nullptr, #name);
   KORVAL_GL_VERTEX_BUFFER_ENTRY_POINTS(KORVAL_GL_BIND_OPTIONAL)
#undef KORVAL_GL_BIND_OPTIONAL
   return allFound;
}

bool bindGLU()
{
   bool allFound = true;
#define KORVAL_GL_BIND_GLU(group, result, name, parameters, arguments) \
   allFound &= bindEntry(gGLTable.name##Call, gGLTable.name##Library, gLoader->findSymbol(gGLULibrary, #name), \
                         " Missing GLU function '%s'", #name);
   KORVAL_GLU_ENTRY_POINTS(KORVAL_GL_BIND_GLU)
#undef KORVAL_GL_BIND_GLU
   return allFound;
}

bool bindExtensions(U32 requestMask)
{
   bool allFound = true;
#define KORVAL_GL_BIND_EXTENSION(group, result, name, parameters, arguments) \
   if (requestMask & (group)) \
      allFound &= bindEntry(gGLTable.name##Call, gGLTable.name##Library, gLoader->findExtensionSymbol(#name), \
                            " Missing OpenGL extension '%s'", #name);
   KORVAL_GL_EXTENSION_ENTRY_POINTS(KORVAL_GL_BIND_EXTENSION)
#undef KORVAL_GL_BIND_EXTENSION
   return allFound;
}

bool load(const char* glLibraryName, const char* gluLibraryName)
{
   if (isLoaded())
      return true;
   if (!gGLLibrary)
      gGLLibrary = gLoader->openLibrary(glLibraryName);
   if (!gGLULibrary)
      gGLULibrary = gLoader->openLibrary(gluLibraryName);
   if (!isLoaded())
      return false;

   if (!bindCore())
      Log::error("You are missing some OpenGL functions.  That's bad.");
   if (!bindGLU())
      Log::error("You are missing some GLU functions.  That's bad.");
   gGLTable.glSwapBuffersLibrary = swapThroughContext;
   gGLTable.glSwapBuffersCall = swapThroughContext;
   return true;
}

void unload()
{
   if (gGLLibrary)
      gLoader->closeLibrary(gGLLibrary);
   if (gGLULibrary)
      gLoader->closeLibrary(gGLULibrary);
   gGLLibrary = nullptr;
   gGLULibrary = nullptr;
   pointEveryEntryAtItsStub();
   gGLCapabilities.swapControl = false;
}
} // namespace GLBinding
