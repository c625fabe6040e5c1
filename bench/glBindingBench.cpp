// The GL binding's cost: 1,000 cheap GL calls (glColor4ub, and empty
// glDrawArrays) through the table against the same calls straight into
// libGL, and the draws again with the metrics and outline wrappers on. With a
// desktop (DISPLAY, e.g. Xvfb with Mesa) the calls run in a real context on
// a hidden window; without one they reach libGL's no-context dispatch.
#include "platform/glBinding.h"
#include "platform/glDebugModes.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

void directColourCalls(int count);
void directDrawCalls(int count);

namespace
{
const int Calls = 1000;

// One hidden GL window and the binding loaded for the whole run.
class GLBenchContext
{
public:
   GLBenchContext()
   {
      if (SDL_getenv("DISPLAY") && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
      {
         mWindow = SDL_CreateWindow("bench", 0, 0, 320, 320, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
         if (mWindow)
            mContext = SDL_GL_CreateContext(mWindow);
      }
      GLBinding::load("libGL.so.1", "libGLU.so.1");
   }
   ~GLBenchContext()
   {
      GLBinding::unload();
      if (mContext)
         SDL_GL_DeleteContext(mContext);
      if (mWindow)
         SDL_DestroyWindow(mWindow);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
   }

private:
   SDL_Window* mWindow = nullptr;
   SDL_GLContext mContext = nullptr;
};

GLBenchContext& context()
{
   static GLBenchContext instance;
   return instance;
}

void GLBindingColourThroughTable(benchmark::State& state)
{
   context();
   for (auto _ : state)
      for (int i = 0; i < Calls; ++i)
         glColor4ub(GLubyte(i), 2, 3, 255);
   state.SetItemsProcessed(state.iterations() * Calls);
}
BENCHMARK(GLBindingColourThroughTable);

void GLBindingColourDirect(benchmark::State& state)
{
   context();
   for (auto _ : state)
      directColourCalls(Calls);
   state.SetItemsProcessed(state.iterations() * Calls);
}
BENCHMARK(GLBindingColourDirect);

// 0 no wrapper, 1 metrics, 2 outline.
void GLBindingDrawThroughTable(benchmark::State& state)
{
   context();
   GLDebugModes::enableMetrics(state.range(0) == 1);
   GLDebugModes::enableOutline(state.range(0) == 2);
   for (auto _ : state)
      for (int i = 0; i < Calls; ++i)
         glDrawArrays(GL_POINTS, 0, 0);
   GLDebugModes::enableMetrics(false);
   GLDebugModes::enableOutline(false);
   state.SetItemsProcessed(state.iterations() * Calls);
}
BENCHMARK(GLBindingDrawThroughTable)->Arg(0)->Arg(1)->Arg(2);

void GLBindingDrawDirect(benchmark::State& state)
{
   context();
   for (auto _ : state)
      directDrawCalls(Calls);
   state.SetItemsProcessed(state.iterations() * Calls);
}
BENCHMARK(GLBindingDrawDirect);
} // namespace
