// The GL context layer on the main window under Xvfb with Mesa's software
// renderer: the binding loads the system's libraries and calls them, the
// extensions llvmpipe offers are detected, real pixels are read back and
// written as screenshots, the outline mode draws edges and clears after a
// swap, and the window's gamma ramp takes a power ramp and the saved one back.
#include "displayFixture.h"

#include "console/console.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "dgl/gBitmap.h"
#include "dgl/sdlGlContext.h"
#include "platform/applicationServices.h"
#include "platform/frameAllocator.h"
#include "platform/gammaRamp.h"
#include "platform/glBinding.h"
#include "platform/glDebugModes.h"
#include "platform/platformWindow.h"
#include "support/scratchFolder.h"

#include <string>

namespace
{
// Runs each test in a fresh 322 x 320 window with a live SDL context and the GL functions bound.
// The gl calls in the tests go through that binding, so they are valid only between load in SetUp
// and unload in TearDown.
class GlContextOnDesktop : public DisplayFixture
{
protected:
   void SetUp() override
   {
      DisplayFixture::SetUp();
      // A skip inside the base SetUp returns only from that function; without this check the
      // window would still be asked for.
      if (IsSkipped())
         return;
      Platform::buildPixelFormatRequest(32, 24, 8, false);
      // A row of 322 RGB pixels takes 966 bytes, which is not a multiple of 4. At GL's default
      // pack alignment rows would be 968 bytes apart, so a reader that mixes up the two strides
      // gets a skewed picture.
      ASSERT_NE(nullptr, Platform::createWindow(322, 320, false));
      mGame.services().installGlContext(std::make_unique<SdlGlContext>());
      ASSERT_TRUE(context().createContext());
      ASSERT_TRUE(GLBinding::load("libGL.so.1", "libGLU.so.1"));
   }
   // GoogleTest calls this even after a skip or a failed ASSERT in SetUp, so these steps can run
   // with no window, context or library.
   void TearDown() override
   {
      // The outline flag outlives an unload, so it is switched off first, while the wrapped
      // functions are still bound, and doesn't reach the next test.
      GLDebugModes::enableOutline(false);
      GLBinding::unload();
      mGame.services().installGlContext(std::make_unique<HeadlessGlContext>());
      DisplayFixture::TearDown();
   }

   GlContext& context() { return mGame.services().glContext(); }

   // The back buffer's pixel at (x, y), bottom row 0.
   std::string pixel(S32 x, S32 y)
   {
      // A read that fails leaves this buffer alone and comes out as "0 0 0".
      U8 rgb[3] = {};
      glReadBuffer(GL_BACK);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
      return std::to_string(rgb[0]) + " " + std::to_string(rgb[1]) + " " + std::to_string(rgb[2]);
   }
   void fill(S32 x, S32 y, S32 width, S32 height, F32 red, F32 green, F32 blue)
   {
      // glClear ignores the viewport and the projection but obeys the scissor box, so a rectangle
      // can be painted with no vertices. The test is disabled again so that later clears reach the
      // whole buffer.
      glEnable(GL_SCISSOR_TEST);
      glScissor(x, y, width, height);
      glClearColor(red, green, blue, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      glDisable(GL_SCISSOR_TEST);
   }
};

TEST_F(GlContextOnDesktop, TheBindingReachesMesaAndDetectsWhatLlvmpipeOffers)
{
   const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
   // glGetString gives null when no context is current, and a std::string can't be built from
   // that.
   ASSERT_NE(nullptr, renderer);
   EXPECT_NE(std::string(renderer).find("llvmpipe"), std::string::npos) << renderer;

   // Set to 1 beforehand, so that the 0 read back below shows that the detection switched it off.
   Con::writeVariable("$pref::OpenGL::forcePalettedTexture", "1");
   EXPECT_TRUE(GLBinding::detectExtensions());
   // The four flags are joined into one string: paletted textures are missing (0), the other three
   // are there (1 each).
   EXPECT_STREQ(Con::evaluateText("return $PalettedTextureSupported @ $TextureCompressionSupported @ "
                                  "$AnisotropySupported @ $FogCoordSupported;"),
                "0111");
   EXPECT_STREQ(Con::readVariable("$pref::OpenGL::forcePalettedTexture"), "0");
   EXPECT_STREQ(Con::readVariable("$pref::OpenGL::force16BitTexture"), "1");
   EXPECT_TRUE(gGLCapabilities.arbMultitexture);
   EXPECT_FALSE(gGLCapabilities.nvVertexArrayRange);
   EXPECT_EQ(gGLCapabilities.swapControl, context().acceptsSwapInterval());
   // An extension entry point bound through the context works.
   GLint unit = -1;
   // A new context starts on unit 0, so reading unit 1 back shows that the call took effect.
   glActiveTextureARB(GL_TEXTURE1_ARB);
   glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &unit);
   EXPECT_EQ(unit, GL_TEXTURE1_ARB);
}

TEST_F(GlContextOnDesktop, AScreenshotHoldsTheFrameJustDrawnUpright)
{
   FrameAllocator::init(0x300000);
   ScratchFolder folder;
   ResManager::startUp();
   ResManager::setWritableDirectories(folder.path().c_str());

   glViewport(0, 0, 322, 320);
   // Scissor rows count from the bottom: rows 160 to 319 are the upper half and become rows 0 to
   // 159 of the file. Later fills cover earlier ones, so the green column must come last.
   fill(0, 0, 322, 320, 0, 0, 1);
   // The top-left quarter red, a green column at the right edge.
   fill(0, 160, 161, 160, 1, 0, 0);
   fill(321, 0, 1, 320, 0, 1, 0);
   context().writeScreenShot((folder / "a.png").c_str(), "PNG", Point2I(322, 320));

   FileStream stream;
   ASSERT_TRUE(stream.openFile((folder / "a.png").c_str(), File::Read));
   GBitmap bitmap;
   ASSERT_TRUE(bitmap.readPng(stream));
   ASSERT_EQ(bitmap.getWidth(), 322u);
   ASSERT_EQ(bitmap.getHeight(), 320u);
   // Row 0 is the top here, the opposite of pixel().
   auto at = [&bitmap](U32 x, U32 y) {
      const U8* p = bitmap.pixelAddress(x, y);
      return std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]);
   };
   // The points sit on both sides of each border: red ends at column 160 and row 159, blue runs to
   // column 320, and green is column 321 alone. A shift of one pixel or a flipped picture fails.
   EXPECT_EQ(at(0, 0), "255 0 0");
   EXPECT_EQ(at(160, 159), "255 0 0");
   EXPECT_EQ(at(161, 0), "0 0 255");
   EXPECT_EQ(at(0, 160), "0 0 255");
   EXPECT_EQ(at(321, 0), "0 255 0");
   EXPECT_EQ(at(321, 319), "0 255 0");
   EXPECT_EQ(at(320, 319), "0 0 255");
   stream.closeFile();
   ResManager::closeDown();
   FrameAllocator::destroy();
}

TEST_F(GlContextOnDesktop, OutlineModeDrawsAQuadsEdgesAndClearsAfterEachSwap)
{
   glViewport(0, 0, 322, 320);
   glMatrixMode(GL_PROJECTION);
   glLoadIdentity();
   // One unit is one pixel with the origin at the bottom left, so vertices and pixel() share
   // coordinates.
   glOrtho(0, 322, 0, 320, -1, 1);
   glMatrixMode(GL_MODELVIEW);
   glLoadIdentity();
   // The halves put the edges through pixel centres: a line at y = 40.5 colours row 40, the row
   // probed below. GL keeps only the pointer, so the array must outlive the draws.
   const GLfloat quad[] = {40.5f, 40.5f, 200.5f, 40.5f, 200.5f, 200.5f, 40.5f, 200.5f};
   glEnableClientState(GL_VERTEX_ARRAY);
   glVertexPointer(2, GL_FLOAT, 0, quad);
   glColor3f(1, 1, 1);
   auto drawQuad = [] {
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      glDrawArrays(GL_QUADS, 0, 4);
   };

   drawQuad();
   EXPECT_EQ(pixel(120, 120), "255 255 255") << "filled without the mode";

   GLDebugModes::enableOutline(true);
   drawQuad();
   EXPECT_EQ(pixel(120, 120), "0 0 0") << "the inside stays clear";
   EXPECT_EQ(pixel(120, 40), "255 255 255") << "the bottom edge is drawn";
   EXPECT_EQ(pixel(40, 120), "255 255 255") << "the left edge is drawn";

   // drawQuad cleared to black and the edge is white, so blue at that pixel can only come from a
   // clear made after the swap.
   glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
   glSwapBuffers();
   EXPECT_EQ(pixel(120, 40), "0 0 255") << "cleared after the swap";

   // A restart reloads the library: the wrappers are gone while the flag is on.
   GLBinding::unload();
   // Loading binds the plain functions again, so the quad is filled although the flag is still on.
   ASSERT_TRUE(GLBinding::load("libGL.so.1", "libGLU.so.1"));
   glEnableClientState(GL_VERTEX_ARRAY);
   glVertexPointer(2, GL_FLOAT, 0, quad);
   drawQuad();
   EXPECT_EQ(pixel(120, 120), "255 255 255");
   GLDebugModes::enableOutline(true);
   drawQuad();
   EXPECT_EQ(pixel(120, 120), "255 255 255") << "asking again changes nothing";
   // Only a real change of the flag puts the wrappers back, hence off and then on.
   GLDebugModes::enableOutline(false);
   GLDebugModes::enableOutline(true);
   drawQuad();
   EXPECT_EQ(pixel(120, 120), "0 0 0");
}

TEST_F(GlContextOnDesktop, MetricsCountRealDraws)
{
   GLDebugModes::enableMetrics(true);
   // Totals may already hold earlier draws, so only the differences are checked.
   const S32 primitives = gGLCapabilities.primCount[0];
   const S32 triangles = gGLCapabilities.triCount[0];
   const GLfloat triangle[] = {0, 0, 10, 0, 0, 10, 20, 20, 30, 20, 20, 30};
   glEnableClientState(GL_VERTEX_ARRAY);
   glVertexPointer(2, GL_FLOAT, 0, triangle);
   glDrawArrays(GL_TRIANGLES, 0, 6);
   GLDebugModes::enableMetrics(false);
   // Six vertices in one call count as one primitive batch and 6 / 3 = 2 triangles.
   EXPECT_EQ(gGLCapabilities.primCount[0] - primitives, 1);
   EXPECT_EQ(gGLCapabilities.triCount[0] - triangles, 2);
   EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GlContextOnDesktop, TheWindowsGammaRampTakesAPowerRampAndGivesTheSavedOneBack)
{
   // Some X servers refuse ramps (a TrueColor visual without the video-mode
   // extension): then nothing is read and nothing changes.
   U16 red[256], green[256], blue[256];
   // This read also saves the ramp that is written back at the end, so it must come before any
   // change.
   if (!context().readGammaRamp(red, green, blue))
   {
      F32 gamma = -1.0f;
      EXPECT_FALSE(GammaRamp::readGammaCorrection(context(), gamma));
      EXPECT_FALSE(GammaRamp::applyGammaCorrection(context(), 0.8f));
      // Still the starting value: a refused read leaves its output alone.
      EXPECT_EQ(gamma, -1.0f);
      return;
   }
   F32 before = 0.0f;
   ASSERT_TRUE(GammaRamp::readGammaCorrection(context(), before));
   ASSERT_TRUE(GammaRamp::applyGammaCorrection(context(), 0.5f));
   F32 applied = 0.0f;
   ASSERT_TRUE(GammaRamp::readGammaCorrection(context(), applied));
   EXPECT_NEAR(applied, 0.5f, 0.02f);
   // Writes back the saved tables themselves, not a ramp computed from the gamma value, so the
   // tolerance below can be much tighter than the one for the applied ramp.
   ASSERT_TRUE(context().writeGammaRamp(red, green, blue));
   F32 restored = 0.0f;
   ASSERT_TRUE(GammaRamp::readGammaCorrection(context(), restored));
   EXPECT_NEAR(restored, before, 0.001f);
}

TEST_F(GlContextOnDesktop, TheContextGoesWithItsWindowAndPresentsFrames)
{
   EXPECT_TRUE(context().hasContext());
   EXPECT_TRUE(context().swapBuffers());
   EXPECT_TRUE(context().releaseContext());
   // No gl function may be called in this test from here on, and TearDown unloads the binding with
   // the context already gone.
   context().deleteContext();
   EXPECT_FALSE(context().hasContext());
   EXPECT_FALSE(context().swapBuffers());
   EXPECT_EQ(context().procAddress("glActiveTextureARB"), nullptr);
}
} // namespace
