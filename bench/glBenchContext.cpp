// The GL benchmarks' hidden window, its context and the application object
// that reports it.
#include "glBenchContext.h"

#include "benchConsole.h"
#include "core/resManager.h"
#include "dgl/bitmapResources.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "platform/applicationServices.h"
#include "platform/frameAllocator.h"
#include "platform/gameInterface.h"
#include "platform/glBinding.h"
#include "platform/glContext.h"
#include "qs/qsShape.h"
#include "support/buildPaths.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

namespace
{
// Reports the benchmark's own context; making and deleting it is the
// window's business below.
class BenchGlContext : public GlContext
{
public:
   // Asks SDL each time instead of keeping a flag, so the answer follows the window's context as
   // it is made and deleted.
   bool hasContext() const override { return SDL_GL_GetCurrentContext() != nullptr; }
   void writeScreenShot(const char*, const char*, Point2I) override {}
};

class BenchGame : public GameInterface
{
public:
   BenchGame() { services().installGlContext(std::make_unique<BenchGlContext>()); }
};

class BenchWindow
{
public:
   BenchWindow()
   {
      // The last argument, 0, keeps a value already in the environment. It is set before the
      // context is made so that Mesa's renderer finds it at start-up.
      setenv("LP_NUM_THREADS", "2", 0);
      if (SDL_getenv("DISPLAY") && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
      {
         mWindow = SDL_CreateWindow("bench", 0, 0, 640, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
         // SDL also makes the new context current, which the GL call below relies on. Without a
         // display, or if a step fails, the pointers stay null and hasContext() returns false.
         if (mWindow)
            mContext = SDL_GL_CreateContext(mWindow);
      }
      GLBinding::load("libGL.so.1", "libGLU.so.1");
      // Rows are uploaded tightly packed. With GL's default alignment of 4, a row of 5 bytes would
      // be taken as 8 bytes long and the image would be read skewed.
      if (mContext)
         glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
   }
   // Takes things down in the reverse order of the constructor: the binding, the context, the
   // window it belongs to, then SDL's video.
   ~BenchWindow()
   {
      GLBinding::unload();
      if (mContext)
         SDL_GL_DeleteContext(mContext);
      if (mWindow)
         SDL_DestroyWindow(mWindow);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
   }
   bool hasContext() const { return mContext != nullptr; }

private:
   // Declared first, so the context service is installed before the constructor body makes the
   // window, and it is destroyed only after the destructor body has finished.
   BenchGame mGame;
   SDL_Window* mWindow = nullptr;
   SDL_GLContext mContext = nullptr;
};
} // namespace

namespace GLBench
{
bool ensureContext()
{
   static BenchWindow window;
   return window.hasContext();
}

bool startTextDrawing(ScratchFolder& folder, ScopedEnvironment& environment)
{
   ensureConsoleStarted();
   if (FrameAllocator::getSize() == 0)
      FrameAllocator::init(3 << 20);
   // Both variables have to be set before the first font is looked up, since Fontconfig reads its
   // configuration once, when it initialises.
   environment.set("FONTCONFIG_FILE", buildPaths::fontconfigFile());
   environment.set("XDG_DATA_HOME", folder / ".xdg");
   const bool hasContext = ensureContext();
   // The checks here and below let both start functions run in one process, in either order,
   // without starting a manager twice.
   if (!ResManager::exists())
      ResManager::startUp();
   registerFontResourceType();
   if (!TextureManager::isCreated())
      TextureManager::create();
   // Comes after the context and the manager exist, as textures are uploaded into the current
   // context.
   TextureManager::resurrect();
   DGL::setDrawClipRect(RectI(0, 0, 640, 480));
   return hasContext;
}

bool startShapeDrawing()
{
   ensureConsoleStarted();
   const bool hasContext = ensureContext();
   if (!ResManager::exists())
      ResManager::startUp();
   registerBitmapResourceTypes();
   registerShapeResourceType();
   if (!TextureManager::isCreated())
      TextureManager::create();
   TextureManager::resurrect();
   return hasContext;
}
} // namespace GLBench
