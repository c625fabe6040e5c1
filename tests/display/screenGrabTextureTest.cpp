// Screen grabs and the vector-field grid in a real frame: what a grab copies
// from the back buffer, how its texture follows the rectangles, how it lives
// through flushes, device restarts and the first context, and the grid
// drawing the grab straight, mirrored and as its debug view.
#include "openGLWindowFixture.h"
#include "pixelColours.h"

#include "console/console.h"
#include "dgl/dgl.h"
#include "dgl/screenGrabTexture.h"
#include "dgl/textureManager.h"
#include "dgl/vectorFieldGrid.h"
#include "platform/glBinding.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The tests draw flat colours into the back buffer of a 320 x 320 window and compare bytes read
// back from GL, either from a grab's texture or from the window itself. The fixture clears the
// window to red before a test starts, so a copied pixel can be told from a stale or missing one by
// its colour. Two row orders are in use: texels count from the bottom, as GL stores them, while
// rectangles and the rows of windowPixels count from the top. The GL context and the texture
// manager are shared state, which the restart tests take down and bring back in a fixed order:
// zombify first, then the device, then resurrect.
const S32 WindowSide = 320;

class GrabsOnDesktop : public OpenGLWindowFixture
{
protected:
   void SetUp() override
   {
      OpenGLWindowFixture::SetUp();
      // A skip or a failed ASSERT in the base SetUp returns only from that function, so it is
      // tested here before GL is used without a window.
      if (IsSkipped() || HasFatalFailure())
         return;
      clearTo(1, 0, 0);
   }

   static void clearTo(F32 red, F32 green, F32 blue)
   {
      // The clip covers the whole window, so a narrower one set earlier can't limit the drawing
      // that follows.
      DGL::setDrawClipRect(RectI(0, 0, WindowSide, WindowSide));
      glClearColor(red, green, blue, 1);
      glClear(GL_COLOR_BUFFER_BIT);
   }

   // Level 0 of the grab's texture, rows from the bottom as GL keeps them.
   struct Texels
   {
      GLint width = 0;
      GLint height = 0;
      std::vector<U8> bytes;
      // The four RGBA bytes of one texel, with y counted from the bottom and no range check. In a
      // texture 64 wide, at(8, 63) starts at byte (63 * 64 + 8) * 4 = 16160.
      Pixel at(S32 x, S32 y) const
      {
         const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
         return Pixel(bytes.begin() + i, bytes.begin() + i + 4);
      }
   };
   static Texels texelsOf(const ScreenGrabTexture& grab)
   {
      Texels texels;
      glBindTexture(GL_TEXTURE_2D, grab.textureRef().glName());
      glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &texels.width);
      glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &texels.height);
      // GL reports the size of the whole texture, not of the grabbed part, so the buffer must hold
      // the padding up to the power of two as well.
      texels.bytes.resize(size_t(std::max(texels.width, 0)) * size_t(std::max(texels.height, 0)) * 4);
      glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.bytes.data());
      return texels;
   }

   // The whole window as RGBA rows from the top.
   static std::vector<U8> windowPixels()
   {
      std::vector<U8> pixels(size_t(WindowSide) * WindowSide * 4);
      std::vector<U8> bottomUp(pixels.size());
      glFinish();
      // The frame is read before any swap, so the pixels are those just drawn.
      glReadBuffer(GL_BACK);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, WindowSide, WindowSide, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
      const size_t row = size_t(WindowSide) * 4;
      // GL returns the bottom row first; row 0 of the result is taken from row 319 of what was
      // read.
      for (S32 y = 0; y < WindowSide; ++y)
         std::copy_n(bottomUp.begin() + (WindowSide - 1 - y) * row, row, pixels.begin() + y * row);
      return pixels;
   }

   // A picture that tells left from right and top from bottom: red, a green
   // square at the upper left and a blue bar at the right.
   static void drawPicture()
   {
      clearTo(1, 0, 0);
      DGL::fillRect(RectI(0, 0, 40, 40), ColorI(0, 255, 0));
      DGL::fillRect(RectI(280, 100, 40, 100), ColorI(0, 0, 255));
      // Blending is off from here on, so the grid test starts from a known state and can expect it
      // off after the mesh is drawn.
      glDisable(GL_BLEND);
   }

   // Every channel of every pixel within tolerance.
   static S32 largestDifference(const std::vector<U8>& a, const std::vector<U8>& b)
   {
      // The worst difference of any byte, alpha included. The loop runs over a's size, so b must
      // be at least as long.
      S32 largest = 0;
      for (size_t i = 0; i < a.size(); ++i)
         largest = std::max(largest, std::abs(S32(a[i]) - S32(b[i])));
      return largest;
   }
};

TEST_F(GrabsOnDesktop, AGrabCopiesItsRectangleOfTheBackBufferBottomUp)
{
   // The square covers window rows 0 to 7. In a grab 64 high these become texture rows 63 down to
   // 56, so the green ends at row 56 and column 7, and the texels just outside, (8, 63) and (0,
   // 55), must be red.
   DGL::fillRect(RectI(0, 0, 8, 8), ColorI(0, 255, 0));
   ScreenGrabTexture grab;
   grab.setCaptureRect(RectI(0, 0, 64, 64));
   grab.copyFromBackBuffer();
   const Texels texels = texelsOf(grab);
   ASSERT_EQ(64, texels.width);
   ASSERT_EQ(64, texels.height);
   EXPECT_EQ(Red, texels.at(0, 0));
   for (S32 x : {0, 7})
      for (S32 y : {56, 63})
         EXPECT_EQ(Green, texels.at(x, y)) << x << ", " << y;
   EXPECT_EQ(Red, texels.at(8, 63));
   EXPECT_EQ(Red, texels.at(0, 55));
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(GrabsOnDesktop, TheTextureGrowsNeverShrinksAndTheChainedGrabFollows)
{
   ScreenGrabTexture grab;
   grab.setChainedGrab(std::make_unique<ScreenGrabTexture>());
   // The grab owns the chained one, so this reference is good only while the grab lives and keeps
   // it.
   const ScreenGrabTexture& chained = *grab.chainedGrab();
   EXPECT_FALSE(grab.isValid());

   grab.setCaptureRect(RectI(10, 20, 100, 50));
   EXPECT_TRUE(grab.isValid());
   EXPECT_EQ(100, grab.grabWidth());
   EXPECT_EQ(50, grab.grabHeight());
   // The position is the rectangle's lower left corner in GL's bottom-up window coordinates: 320 -
   // 50 - 20 = 250.
   EXPECT_EQ(Point2I(10, WindowSide - 50 - 20), grab.capturePosition());
   EXPECT_EQ(Point2I(100, 50), grab.captureExtent());
   // The used area mixes units: entries 0 and 3 are the rectangle's x and y in window pixels,
   // entries 1 and 2 the height and width as fractions of the texture. The texture is 100 x 50
   // rounded up to powers of two, 128 x 64.
   const std::vector<F32> firstArea{10, 50.0f / 64, 100.0f / 128, 20};
   EXPECT_EQ(firstArea, std::vector<F32>(grab.usedArea(), grab.usedArea() + 4));
   // Kept through the test to tell, by entry and GL name, whether a later rectangle reused the
   // texture or replaced it.
   const TextureRef first = grab.textureRef();
   ASSERT_TRUE(first);
   EXPECT_NE(0u, first.glName());
   EXPECT_EQ(128u, first.entry()->texWidth);
   EXPECT_EQ(64u, first.entry()->texHeight);
   EXPECT_EQ(1, first.entry()->clamp);
   EXPECT_EQ(KeepBitmapTexture, first.entry()->kind);

   // Smaller: the same texture, only the sizes recorded change.
   grab.setCaptureRect(RectI(0, 0, 64, 32));
   EXPECT_EQ(first.entry(), grab.textureRef().entry());
   EXPECT_EQ(first.glName(), grab.textureRef().glName());
   EXPECT_EQ(64u, first.entry()->bitmapWidth);
   EXPECT_EQ(32u, first.entry()->bitmapHeight);
   // The grab's width stays at the size the texture was made for, while the fractions follow the
   // new rectangle over the old texture: 32 / 64 and 64 / 128, both one half.
   EXPECT_EQ(100, grab.grabWidth());
   const std::vector<F32> smallerArea{0, 32.0f / 64, 64.0f / 128, 0};
   EXPECT_EQ(smallerArea, std::vector<F32>(grab.usedArea(), grab.usedArea() + 4));
   // The same size elsewhere moves only the position.
   grab.setCaptureRect(RectI(5, 6, 64, 32));
   EXPECT_EQ(Point2I(5, WindowSide - 32 - 6), grab.capturePosition());
   EXPECT_EQ(first.entry(), grab.textureRef().entry());

   // Larger: a new texture of the new size.
   grab.setCaptureRect(RectI(0, 0, 200, 100));
   EXPECT_NE(first.entry(), grab.textureRef().entry());
   EXPECT_EQ(256u, grab.textureRef().entry()->texWidth);
   EXPECT_EQ(200, grab.grabWidth());
   EXPECT_EQ(100, grab.grabHeight());

   // The cast gives both pointers one type, without which the braced list would not compile.
   for (const ScreenGrabTexture* each : {static_cast<const ScreenGrabTexture*>(&grab), &chained})
   {
      EXPECT_EQ(Point2I(200, 100), each->captureExtent());
      EXPECT_EQ(200, each->grabWidth());
      EXPECT_EQ(100.0f / 128, each->usedArea()[1]);
      EXPECT_EQ(200.0f / 256, each->usedArea()[2]);
   }
   EXPECT_EQ(grab.capturePosition(), chained.capturePosition());

   // A side below 1 leaves both as they were.
   const TextureEntry* before = grab.textureRef().entry();
   // The rectangles start at (1, 2) rather than (0, 0), so a position taken over from a refused
   // rectangle would show.
   for (const RectI& empty : {RectI(1, 2, 0, 10), RectI(1, 2, -5, 10), RectI(1, 2, 10, -5)})
   {
      grab.setCaptureRect(empty);
      for (const ScreenGrabTexture* each : {static_cast<const ScreenGrabTexture*>(&grab), &chained})
      {
         EXPECT_EQ(Point2I(200, 100), each->captureExtent());
         EXPECT_EQ(Point2I(0, WindowSide - 100), each->capturePosition());
         EXPECT_EQ(0.0f, each->usedArea()[0]);
      }
      EXPECT_EQ(before, grab.textureRef().entry());
   }
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

// What a listener added after the grab sees of it.
struct GrabWatch
{
   const ScreenGrabTexture* grab;
   std::vector<bool> holdsTexture;
};

// Notes whether the grab holds a texture at each event, whichever event it is. The data must point
// to a GrabWatch that outlives the registration.
void watchGrab(U32, void* data)
{
   GrabWatch* watch = static_cast<GrabWatch*>(data);
   watch->holdsTexture.push_back(bool(watch->grab->textureRef()));
}

TEST_F(GrabsOnDesktop, AGrabMakesItsTextureAgainAfterAFlushAndADeviceRestart)
{
   ScreenGrabTexture grab;
   grab.setCaptureRect(RectI(0, 0, 100, 50));
   // The second, smaller rectangle separates two sizes: the texture must come back at 128 x 64 for
   // the 100 x 50 grab, not at the 64 x 32 that would be enough for 60 x 30.
   grab.setCaptureRect(RectI(0, 0, 60, 30));
   GrabWatch watch{&grab, {}};
   const S32 key = TextureManager::addEventListener(&watchGrab, &watch);
   TextureManager::flush();
   // The watch is a local, so its listener must go before the test ends; removed here, it records
   // the flush's events and not those of the restart below.
   TextureManager::removeEventListener(key);
   // Zombify and begin-resurrect: none; end of the resurrect: the new one.
   EXPECT_EQ((std::vector<bool>{false, false, true}), watch.holdsTexture);

   // Blue replaces the red of SetUp, so blue texels prove a new copy; (59, 29) is the far corner
   // of the 60 x 30 capture. An ASSERT in here leaves only the lambda, not the test.
   const auto copiesAgain = [&](const char* when) {
      const TextureRef texture = grab.textureRef();
      ASSERT_TRUE(texture) << when;
      ASSERT_NE(0u, texture.glName()) << when;
      EXPECT_EQ(128u, texture.entry()->texWidth) << when;
      EXPECT_EQ(64u, texture.entry()->texHeight) << when;
      EXPECT_EQ(60u, texture.entry()->bitmapWidth) << when;
      clearTo(0, 0, 1);
      grab.copyFromBackBuffer();
      const Texels texels = texelsOf(grab);
      EXPECT_EQ(Blue, texels.at(0, 0)) << when;
      EXPECT_EQ(Blue, texels.at(59, 29)) << when;
      EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError()) << when;
   };
   copiesAgain("after a flush");
   EXPECT_EQ(100, grab.grabWidth());

   // A restart of the device, with the texture hooks the game runs.
   TextureManager::zombify();
   EXPECT_FALSE(grab.textureRef());
   EXPECT_EQ("1", std::string(Con::evaluateText("return setDisplayDevice(\"OpenGL\");")));
   TextureManager::resurrect();
   copiesAgain("after a device restart");
}

TEST_F(GrabsOnDesktop, AGrabMadeBeforeTheWindowWorksOnceItIsOpen)
{
   // Closes the window the fixture opened, so that the grab is made with no GL context: it has a
   // texture handle but GL name 0, and a copy in that state must be harmless.
   Platform::shutdownVideo();
   TextureManager::zombify();
   ScreenGrabTexture grab;
   grab.setCaptureRect(RectI(0, 0, 16, 16));
   EXPECT_EQ(0u, grab.textureRef().glName());
   grab.copyFromBackBuffer();

   Platform::initDisplay(Point2I(WindowSide, WindowSide), "Korval");
   // The first context's resurrect, with no zombify the grab saw before it.
   TextureManager::resurrect();
   ASSERT_NE(0u, grab.textureRef().glName());
   clearTo(0, 1, 0);
   grab.copyFromBackBuffer();
   EXPECT_EQ(Green, texelsOf(grab).at(15, 15));
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(GrabsOnDesktop, TheGridRedrawsTheGrabStraightOrMirrored)
{
   drawPicture();
   const std::vector<U8> picture = windowPixels();
   ScreenGrabTexture grab;
   grab.setCaptureRect(RectI(0, 0, WindowSide, WindowSide));
   grab.copyFromBackBuffer();
   // The horizontal fraction is entry 2 and the vertical one entry 1. For 320 pixels in a 512
   // texture both are 0.625.
   const F32 maxU = grab.usedArea()[2];
   const F32 maxV = grab.usedArea()[1];

   const auto drawThroughGrid = [&](VectorFieldFunction field) {
      // The picture has no black in it, so any pixel the grid fails to cover stands out.
      clearTo(0, 0, 0);
      const VectorFieldGrid grid(Point2I(9, 7), maxU, maxV, 0, field);
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, grab.textureRef().glName());
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
      grid.renderMesh(true);
      glDisable(GL_TEXTURE_2D);
      return windowPixels();
   };

   // Without a field the points stay in place and the picture must come back unchanged, give or
   // take 2 per channel for rounding.
   EXPECT_LE(largestDifference(picture, drawThroughGrid(nullptr)), 2);
   EXPECT_FALSE(glIsEnabled(GL_BLEND));

   // This mirrors only if u is the full width of the grid's area: x 0 becomes 0.625, 0.625 becomes
   // 0 and the middle stays.
   const std::vector<U8> mirrored = drawThroughGrid(
      [](S32, S32, const VectorFieldGrid*, F32 u, F32, Point2F* point) { point->x = u - point->x; });
   std::vector<U8> expected(picture.size());
   // Each row is reversed in place, so the blue bar of columns 280 to 319 lands in columns 0 to
   // 39.
   for (S32 y = 0; y < WindowSide; ++y)
      for (S32 x = 0; x < WindowSide; ++x)
         std::copy_n(picture.begin() + (size_t(y) * WindowSide + size_t(WindowSide - 1 - x)) * 4, 4,
                     expected.begin() + (size_t(y) * WindowSide + size_t(x)) * 4);
   EXPECT_LE(largestDifference(expected, mirrored), 2);
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(GrabsOnDesktop, TheDebugViewDrawsItsLinesAndPointsAndRestoresThePolygonMode)
{
   clearTo(0, 0, 0);
   // Front and back get different modes, so restoring one value to both faces would be caught
   // below.
   glPolygonMode(GL_FRONT, GL_FILL);
   glPolygonMode(GL_BACK, GL_POINT);
   // The centre point moves a quarter of the grid right and up.
   const VectorFieldGrid grid(Point2I(3, 3), 1, 1, 0,
                              [](S32 column, S32 row, const VectorFieldGrid*, F32, F32, Point2F* point) {
                                 if (column == 1 && row == 1)
                                    *point = Point2F(0.75f, 0.75f);
                              });
   grid.renderDebug(1.0f);
   const std::vector<U8> pixels = windowPixels();
   const auto pixel = [&](S32 x, S32 y) {
      return Pixel(pixels.begin() + (size_t(y) * WindowSide + x) * 4,
                   pixels.begin() + (size_t(y) * WindowSide + x) * 4 + 4);
   };
   // Looks at the 3 x 3 pixels around the spot, since a line may be rasterized one pixel off.
   // There is no range check, so the spot must lie at least one pixel inside the window.
   const auto near = [&](S32 x, S32 y, bool (*matches)(const Pixel&)) {
      for (S32 dy = -1; dy <= 1; ++dy)
         for (S32 dx = -1; dx <= 1; ++dx)
            if (matches(pixel(x + dx, y + dy)))
               return true;
      return false;
   };
   const auto green = [](const Pixel& p) { return p == Green; };
   // Smoothing softens the point's edge: mostly red is red enough.
   const auto red = [](const Pixel& p) { return p[0] > 128 && p[1] < 64 && p[2] < 64; };
   // The green line runs from the centre (160, 160) to (240, 80) in window
   // pixels; the red point sits on the centre.
   EXPECT_TRUE(near(200, 120, green));
   EXPECT_TRUE(near(220, 100, green));
   EXPECT_TRUE(near(160, 160, red));
   EXPECT_FALSE(near(100, 100, green));
   EXPECT_FALSE(near(200, 120, red));

   GLint modes[2] = {};
   // GL returns two values here, the front mode and then the back mode.
   glGetIntegerv(GL_POLYGON_MODE, modes);
   EXPECT_EQ(GL_FILL, modes[0]);
   EXPECT_EQ(GL_POINT, modes[1]);
   GLfloat pointSize = 0;
   glGetFloatv(GL_POINT_SIZE, &pointSize);
   EXPECT_EQ(1.0f, pointSize);
   EXPECT_FALSE(glIsEnabled(GL_POINT_SMOOTH));
   EXPECT_FALSE(glIsEnabled(GL_BLEND));
   // The back faces are still in point mode, as set above, and would spoil filled drawing done
   // later in this context.
   glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}
} // namespace
