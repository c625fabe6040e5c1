// RunTimeLibrary: a system library korval doesn't link but opens with dlopen
// at the first call of one of its functions, so a run that never calls it
// maps none of it (nor the libraries it brings). Each function the engine
// calls is defined under its own name by KORVAL_FORWARD_TO, which passes the
// call on to the library's own. A system without the library or one of its
// functions (a broken install: the library is a dependency of the package)
// ends the run at that call with the loader's reason, as the loader would
// have at start-up.
#pragma once

#include <atomic>
#include <mutex>

class RunTimeLibrary
{
public:
   // The library's file name (its soname).
   constexpr explicit RunTimeLibrary(const char* fileName) : mFileName(fileName) {}

   // The function's address, opening the library first when it isn't open.
   void* entryPoint(const char* name);
   bool isOpen() const { return mHandle.load(std::memory_order_acquire) != nullptr; }

private:
   void* handle();
   [[noreturn]] void fail(const char* reason) const;

   const char* mFileName;
   std::atomic<void*> mHandle{nullptr};
   std::mutex mOpening;
};

// Defines `result name parameters` to call the library's function of that
// name with `arguments`, looked up once. Object and function pointers share
// one representation wherever dlsym serves.
#define KORVAL_FORWARD_TO(library, result, name, parameters, arguments)                                       \
   result name parameters                                                                                      \
   {                                                                                                           \
      static const auto entry = reinterpret_cast<decltype(&name)>((library).entryPoint(#name));               \
      return entry arguments;                                                                                  \
   }

// The same for a function declared never to return (an error routine that
// jumps back to its caller's setjmp): the pointer's type can't say so.
#define KORVAL_FORWARD_NEVER_RETURNING(library, name, parameters, arguments)                                  \
   void name parameters                                                                                        \
   {                                                                                                           \
      static const auto entry = reinterpret_cast<decltype(&name)>((library).entryPoint(#name));               \
      entry arguments;                                                                                         \
      __builtin_unreachable();                                                                                 \
   }
