// The OpenGL window every texture and drawing case starts from.
#include "openGLWindowFixture.h"

#include "console/console.h"
#include "dgl/dgl.h"
#include "dgl/sdlGlContext.h"
#include "dgl/textureManager.h"
#include "platform/applicationServices.h"
#include "platform/glBinding.h"
#include "platform/platformWindow.h"
#include "platform/textureServices.h"
#include "video/openGLDevice.h"

#include <SDL.h>

#include <string>

namespace
{
// The device's texture hooks reach the manager the fixture created.
class ManagerTextures : public TextureServices
{
public:
   // Both calls are static, so this object holds no state and may be installed before or after the
   // manager is created.
   void zombify() override { TextureManager::zombify(); }
   void resurrect() override { TextureManager::resurrect(); }
};
} // namespace

void OpenGLWindowFixture::SetUp()
{
   DisplayFixture::SetUp();
   if (IsSkipped())
      return;
   for (const char* name : {"displayDevice", "fullScreen", "resolution"})
      Con::writeVariable((std::string("$pref::Video::") + name).c_str(), "");
   // Written as width and height without a depth, such as "320 320"; with the other preferences
   // blank, the window opens at the size the case asked for.
   Con::writeVariable("$pref::Video::windowedRes",
                      (std::to_string(mWindowSize.x) + " " + std::to_string(mWindowSize.y)).c_str());
   Con::writeVariable("$DisableSystemProfiling", "1");
   mGame.services().installGlContext(std::make_unique<SdlGlContext>());
   mPreviousProbe = Video::installOpenGLProbe(OpenGLDevice::create);
   TextureManager::resetForTests();
   DGL::resetForTests();
   TextureManager::setTexelCounter(&mTexels);
   // The manager and its hooks must be in place before initDisplay, because it is the device's
   // first start that resurrects the textures. The isZombie check at the end confirms that it did.
   TextureManager::create();
   mGame.services().installTextures(std::make_unique<ManagerTextures>());
   beforeWindowOpens();
   // A failed ASSERT in the override returns only from the override, so it is looked for here
   // before a window is opened.
   if (HasFatalFailure())
      return;
   Platform::initDisplay(mWindowSize, "Korval");
   ASSERT_TRUE(mGame.services().glContext().hasContext());
   ASSERT_FALSE(TextureManager::isZombie());
}

void OpenGLWindowFixture::TearDown()
{
   if (!IsSkipped())
   {
      // The textures go while their GL context still exists; shutdownVideo comes after.
      TextureManager::preDestroy();
      TextureManager::destroy();
      TextureManager::resetForTests();
      Platform::shutdownVideo();
      Video::resetState();
      Video::installOpenGLProbe(mPreviousProbe);
      GLBinding::unload();
      mGame.services().installGlContext(std::make_unique<HeadlessGlContext>());
      mGame.services().installTextures(std::make_unique<TextureServices>());
   }
   DisplayFixture::TearDown();
}

void OpenGLWindowFixture::switchMode(S32 width, S32 height)
{
   ASSERT_TRUE(Video::setScreenMode(U32(width), U32(height), 32, false));
   // At most 200 rounds with 10 ms of sleep, about two seconds, pumping events each time so that
   // the resize can arrive.
   for (S32 attempt = 0; attempt < 200; ++attempt)
   {
      pump();
      S32 drawableWidth = 0;
      S32 drawableHeight = 0;
      SDL_GL_GetDrawableSize(display().window(), &drawableWidth, &drawableHeight);
      if (drawableWidth == width && drawableHeight == height)
      {
         Video::presentFrame();
         return;
      }
      SDL_Delay(10);
   }
   FAIL() << "the window did not reach " << width << " x " << height;
}

std::vector<U8> OpenGLWindowFixture::windowPixel(S32 x, S32 y)
{
   std::vector<U8> pixel(4);
   glReadBuffer(GL_BACK);
   glPixelStorei(GL_PACK_ALIGNMENT, 1);
   // GL counts rows from the bottom, so y is flipped: in a window 480 high, y = 0 reads row 479.
   glReadPixels(x, Platform::currentWindowSize().y - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
   return pixel;
}
