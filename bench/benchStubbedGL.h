// Every entry point of the GL binding on a function that does nothing, while
// a StubbedGL lives: benchmarks measure the engine's side of drawing with no
// context and no driver.
#pragma once

#include "platform/glBinding.h"

#include <type_traits>

namespace benchGL
{
template <class Result>
Result nothing()
{
   if constexpr (!std::is_void_v<Result>)
      return Result{};
}
#define KORVAL_BENCH_GL_STUB(group, result, name, parameters, arguments) \
   inline result name##DoesNothing parameters { return nothing<result>(); }
KORVAL_GL_ALL_ENTRY_POINTS(KORVAL_BENCH_GL_STUB)
#undef KORVAL_BENCH_GL_STUB
} // namespace benchGL

struct StubbedGL
{
   StubbedGL() : saved(gGLTable)
   {
#define KORVAL_BENCH_INSTALL_STUB(group, result, name, parameters, arguments) \
   gGLTable.name##Call = &benchGL::name##DoesNothing;
      KORVAL_GL_ALL_ENTRY_POINTS(KORVAL_BENCH_INSTALL_STUB)
#undef KORVAL_BENCH_INSTALL_STUB
   }
   ~StubbedGL() { gGLTable = saved; }
   StubbedGL(const StubbedGL&) = delete;
   StubbedGL& operator=(const StubbedGL&) = delete;
   GLTable saved;
};
