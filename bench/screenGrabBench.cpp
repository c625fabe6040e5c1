// A full-screen effect frame at 640 x 480: the whole window grabbed from the
// back buffer and drawn back through a 33 x 25 vector-field grid, against the
// same GL calls written by hand on the same texture and arrays. With a
// desktop (DISPLAY, e.g. Xvfb with Mesa) they run in a real context on a
// hidden window; without one the benchmarks skip.
#include "benchConsole.h"
#include "dgl/screenGrabTexture.h"
#include "dgl/textureManager.h"
#include "dgl/vectorFieldGrid.h"
#include "platform/applicationServices.h"
#include "platform/gameInterface.h"
#include "platform/glBinding.h"
#include "platform/glContext.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <memory>

namespace
{
const S32 Width = 640;
const S32 Height = 480;

// The context the benchmark made itself, as the texture manager asks for it.
class BenchGlContext : public GlContext
{
public:
   bool hasContext() const override { return true; }
   void writeScreenShot(const char*, const char*, Point2I) override {}
};

class BenchGame : public GameInterface
{
};

void ripple(S32, S32, const VectorFieldGrid*, F32 maxU, F32 maxV, Point2F* point)
{
   point->x += std::sin(point->y / maxV * 12.0f) * maxU * 0.01f;
   point->y += std::cos(point->x / maxU * 12.0f) * maxV * 0.01f;
}

// One hidden 640 x 480 window with its context, the texture manager up in
// it, the grab of the whole window and the grid over it.
class EffectFrame
{
public:
   EffectFrame()
   {
      if (!SDL_getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
         return;
      mWindow = SDL_CreateWindow("bench", 0, 0, Width, Height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      if (mWindow)
         mContext = SDL_GL_CreateContext(mWindow);
      if (!mContext || !GLBinding::load("libGL.so.1", "libGLU.so.1"))
         return;
      ensureConsoleStarted();
      mGame.services().installGlContext(std::make_unique<BenchGlContext>());
      TextureManager::create();
      TextureManager::resurrect();
      glViewport(0, 0, Width, Height);
      glClearColor(0.2f, 0.4f, 0.6f, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      grab = std::make_unique<ScreenGrabTexture>();
      grab->setCaptureRect(RectI(0, 0, Width, Height));
      grid = std::make_unique<VectorFieldGrid>(Point2I(33, 25), grab->usedArea()[2], grab->usedArea()[1], 0,
                                               &ripple);
      glEnable(GL_TEXTURE_2D);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   }
   ~EffectFrame()
   {
      grid.reset();
      grab.reset();
      if (TextureManager::isCreated())
      {
         TextureManager::preDestroy();
         TextureManager::destroy();
      }
      GLBinding::unload();
      if (mContext)
         SDL_GL_DeleteContext(mContext);
      if (mWindow)
         SDL_DestroyWindow(mWindow);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
   }
   bool ready() const { return grab && grab->textureRef().glName() != 0; }

   std::unique_ptr<ScreenGrabTexture> grab;
   std::unique_ptr<VectorFieldGrid> grid;

private:
   BenchGame mGame;
   SDL_Window* mWindow = nullptr;
   SDL_GLContext mContext = nullptr;
};

EffectFrame& frame()
{
   static EffectFrame instance;
   return instance;
}

void EffectFrameThroughGrabAndGrid(benchmark::State& state)
{
   EffectFrame& effect = frame();
   if (!effect.ready())
   {
      state.SkipWithError("no desktop with OpenGL");
      return;
   }
   const U32 texture = effect.grab->textureRef().glName();
   for (auto _ : state)
   {
      effect.grab->copyFromBackBuffer();
      glBindTexture(GL_TEXTURE_2D, texture);
      effect.grid->renderMesh(true);
      glFinish();
   }
}
BENCHMARK(EffectFrameThroughGrabAndGrid)->Unit(benchmark::kMillisecond);

// The anchor: the same calls, by hand.
void EffectFrameByHand(benchmark::State& state)
{
   EffectFrame& effect = frame();
   if (!effect.ready())
   {
      state.SkipWithError("no desktop with OpenGL");
      return;
   }
   const U32 texture = effect.grab->textureRef().glName();
   const VectorFieldGrid& grid = *effect.grid;
   const S32 columns = grid.columns();
   const Point2F* vertices = grid.gridPoints().data();
   const Point2F* texCoords = grid.fieldPoints().data();
   const U16* indices = grid.stripIndices().data();
   for (auto _ : state)
   {
      glReadBuffer(GL_BACK);
      glBindTexture(GL_TEXTURE_2D, texture);
      glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, Width, Height);
      glMatrixMode(GL_PROJECTION);
      glPushMatrix();
      glLoadIdentity();
      gluOrtho2D(0.0, grid.maxU(), 0.0, grid.maxV());
      glMatrixMode(GL_MODELVIEW);
      glPushMatrix();
      glLoadIdentity();
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glColor4f(1, 1, 1, 1);
      glEnableClientState(GL_VERTEX_ARRAY);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      for (S32 r = 0; r + 1 < grid.rows(); ++r)
      {
         glVertexPointer(2, GL_FLOAT, sizeof(Point2F), vertices + r * columns);
         glTexCoordPointer(2, GL_FLOAT, sizeof(Point2F), texCoords + r * columns);
         glDrawElements(GL_QUAD_STRIP, 2 * columns, GL_UNSIGNED_SHORT, indices);
      }
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
      glDisableClientState(GL_VERTEX_ARRAY);
      glDisable(GL_BLEND);
      glMatrixMode(GL_PROJECTION);
      glPopMatrix();
      glMatrixMode(GL_MODELVIEW);
      glPopMatrix();
      glFinish();
   }
}
BENCHMARK(EffectFrameByHand)->Unit(benchmark::kMillisecond);
} // namespace
