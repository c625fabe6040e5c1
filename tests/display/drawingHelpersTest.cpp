// The drawing helpers in a real frame: exact pixels of rectangles, lines and
// outlines, the clip rectangle as the pixel coordinate system, the state a
// blit leaves, and matrices moved in and out of GL.
#include "openGLWindowFixture.h"

#include "dgl/dgl.h"
#include "dgl/textureManager.h"
#include "platform/glBinding.h"

#include <cstring>
#include <vector>

namespace
{
using Pixel = std::vector<U8>;
const Pixel Black{0, 0, 0, 255};
const Pixel Green{0, 255, 0, 255};

class DrawingOnDesktop : public OpenGLWindowFixture
{
protected:
   void SetUp() override
   {
      OpenGLWindowFixture::SetUp();
      if (IsSkipped() || HasFatalFailure())
         return;
      DGL::setDrawClipRect(RectI(0, 0, 320, 320));
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
   }
};

TEST_F(DrawingOnDesktop, RectanglesAndLinesLightExactlyTheirPixels)
{
   DGL::fillRect(RectI(10, 10, 5, 5), ColorI(0, 255, 0));
   DGL::drawLineXY(20, 30, 30, 30, ColorI(0, 255, 0));
   DGL::drawRectOutline(RectI(40, 40, 5, 5), ColorI(0, 255, 0));
   glFinish();

   for (S32 i : {10, 14})
   {
      EXPECT_EQ(Green, windowPixel(i, 12)) << i;
      EXPECT_EQ(Green, windowPixel(12, i)) << i;
   }
   for (S32 i : {9, 15})
   {
      EXPECT_EQ(Black, windowPixel(i, 12)) << i;
      EXPECT_EQ(Black, windowPixel(12, i)) << i;
   }
   EXPECT_EQ(Black, windowPixel(19, 30));
   EXPECT_EQ(Green, windowPixel(20, 30));
   EXPECT_EQ(Green, windowPixel(29, 30));
   EXPECT_EQ(Black, windowPixel(25, 29));
   EXPECT_EQ(Black, windowPixel(25, 31));
   EXPECT_EQ(Green, windowPixel(40, 42));
   EXPECT_EQ(Green, windowPixel(44, 42));
   EXPECT_EQ(Black, windowPixel(42, 42));
   EXPECT_EQ(Black, windowPixel(45, 42));
   EXPECT_TRUE(glIsEnabled(GL_BLEND));
   EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(DrawingOnDesktop, TheClipRectangleIsThePixelCoordinateSystem)
{
   DGL::setDrawClipRect(RectI(100, 50, 200, 100));
   EXPECT_EQ(RectI(100, 50, 200, 100), DGL::getDrawClipRect());
   DGL::fillRect(RectI(0, 0, 1, 1), ColorI(0, 255, 0));
   DGL::fillRect(RectI(101, 51, 1, 1), ColorI(0, 255, 0));
   glFinish();
   EXPECT_EQ(Black, windowPixel(0, 0));
   EXPECT_EQ(Black, windowPixel(100, 50));
   EXPECT_EQ(Green, windowPixel(101, 51));

   DGL::setRenderViewport(RectI(10, 20, 30, 40));
   RectI viewport;
   DGL::getRenderViewport(&viewport);
   EXPECT_EQ(RectI(10, 20, 30, 40), viewport);
   GLint glViewportValues[4] = {};
   glGetIntegerv(GL_VIEWPORT, glViewportValues);
   EXPECT_EQ(10, glViewportValues[0]);
   EXPECT_EQ(320 - 20 - 40, glViewportValues[1]);
}

TEST_F(DrawingOnDesktop, ABlitOfNoWidthChangesNothing)
{
   GBitmap* bitmap = new GBitmap(4, 4, false, GBitmap::RGBA);
   std::memset(bitmap->getBits(), 0xFF, bitmap->byteSize);
   TextureRef texture(TextureManager::installBitmap(nullptr, bitmap, PlainTexture, false));
   glDisable(GL_BLEND);
   DGL::blitTexture(texture.entry(), RectI(0, 0, 0, 10), RectI(0, 0, 4, 4), 0, 0.0f, false);
   glFinish();
   EXPECT_EQ(Black, windowPixel(0, 0));
   EXPECT_FALSE(glIsEnabled(GL_BLEND));

   DGL::blitTextureAt(texture.entry(), Point2I(8, 8), 0);
   glFinish();
   EXPECT_EQ((Pixel{255, 255, 255, 255}), windowPixel(8, 8));
   EXPECT_EQ((Pixel{255, 255, 255, 255}), windowPixel(11, 11));
   EXPECT_EQ(Black, windowPixel(12, 12));
   EXPECT_FALSE(glIsEnabled(GL_BLEND));
   EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(DrawingOnDesktop, MatricesGoInAndOutInRows)
{
   Matrix4F matrix;
   for (U32 i = 0; i < 16; ++i)
      matrix.m[i] = F32(i + 1);
   glMatrixMode(GL_MODELVIEW);
   DGL::setCurrentMatrix(&matrix);
   Matrix4F read;
   DGL::readModelviewMatrix(&read);
   EXPECT_EQ(matrix, read);
   EXPECT_EQ(F32(4), read.at(0, 3));
}

TEST_F(DrawingOnDesktop, TheModulationColourIsClampedAndAlsoTheTextBase)
{
   DGL::setDrawModulation(ColorF(2.0f, 0.5f, -1.0f, 1.0f));
   ColorI modulation;
   DGL::getDrawModulation(&modulation);
   EXPECT_EQ(255, modulation.red);
   EXPECT_EQ(0, modulation.blue);
   EXPECT_EQ(modulation, DGL::textBaseColor());
   DGL::resetDrawModulation();
   DGL::getDrawModulation(&modulation);
   EXPECT_EQ(ColorI(255, 255, 255, 255), modulation);
   EXPECT_NE(modulation, DGL::textBaseColor());
}
} // namespace
