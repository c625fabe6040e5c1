// The drawing helpers in a real frame: exact pixels of rectangles (filled and
// cleared), lines, outlines, images (flipped, turned, as silhouettes) and rotated squares, the
// clip rectangle as the pixel coordinate system, the state each operation
// leaves, and matrices and projections moved in and out of GL.
#include "openGLWindowFixture.h"
#include "pixelColours.h"

#include "dgl/dgl.h"
#include "dgl/textureManager.h"
#include "platform/glBinding.h"

#include <cstring>
#include <vector>

namespace
{
// Gives its tests a back buffer cleared to opaque black, with the clip rectangle covering the 320
// x 320 area they draw in. A pixel that still reads Black was therefore not drawn on, which the
// checks just outside a shape's edges count on.
class DrawingOnDesktop : public OpenGLWindowFixture
{
protected:
   void SetUp() override
   {
      OpenGLWindowFixture::SetUp();
      // The base set-up may skip or fail, and a return from it doesn't stop this method; the
      // drawing calls below need the window and its context.
      if (IsSkipped() || HasFatalFailure())
         return;
      DGL::setDrawClipRect(RectI(0, 0, 320, 320));
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
   }
};

TEST_F(DrawingOnDesktop, RectanglesAndLinesLightExactlyTheirPixels)
{
   // The rectangle's far edges are left out: x = 10 with width 5 covers 10 to 14, so 9 and 15 stay
   // black.
   DGL::fillRect(RectI(10, 10, 5, 5), ColorI(0, 255, 0));
   // The row is pinned from the line's first pixel, 20, to 29, with rows 29 and 31 black; the end
   // point 30 itself is not checked.
   DGL::drawLineXY(20, 30, 30, 30, ColorI(0, 255, 0));
   // Its frame runs through columns 40 and 44, one pixel thick inside the 5 x 5 area, so the
   // middle (42, 42) stays black.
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
   // GL keeps an error until it is read, so this one check at the end answers for the calls before
   // it.
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(DrawingOnDesktop, AClearedRectangleTakesTheColourOverWhateverWasThere)
{
   DGL::fillRect(RectI(0, 0, 60, 60), ColorI(255, 0, 0));
   // Covers columns 10 to 39 and rows 20 to 24. The cases take two opposite corners and the pixels
   // next to them, which must keep the red laid down first.
   DGL::clearRect(RectI(10, 20, 30, 5), ColorI(0, 255, 0));
   glFinish();
   const struct
   {
      S32 x, y;
      Pixel expected;
   } cases[] = {
      {10, 20, Green}, {39, 24, Green}, {9, 20, Red}, {40, 24, Red},
      {10, 19, Red}, {10, 25, Red}, {100, 100, Black},
   };
   for (const auto& c : cases)
      EXPECT_EQ(c.expected, windowPixel(c.x, c.y)) << c.x << "," << c.y;
   // A scissor test left on would confine later drawing, and even glClear, to the scissor
   // rectangle.
   EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(DrawingOnDesktop, TheClipRectangleIsThePixelCoordinateSystem)
{
   // The clip rectangle cuts drawing off but doesn't move the origin. The square at (101, 51)
   // lights window pixel (101, 51), not (201, 101), and the one at (0, 0) falls outside and
   // appears neither there nor at the clip corner (100, 50).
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
   // GL counts the viewport from the bottom of the window, the engine from the top: a height of 40
   // at y = 20 in a window 320 high starts at 260.
   EXPECT_EQ(320 - 20 - 40, glViewportValues[1]);
}

TEST_F(DrawingOnDesktop, ABlitOfNoWidthChangesNothing)
{
   GBitmap* bitmap = new GBitmap(4, 4, false, GBitmap::RGBA);
   std::memset(bitmap->getBits(), 0xFF, bitmap->byteSize);
   TextureRef texture(TextureManager::installBitmap(nullptr, bitmap, PlainTexture, false));
   // Blending starts off, so the checks below show that neither the empty blit nor the real one
   // leaves it on.
   glDisable(GL_BLEND);
   DGL::blitTexture(texture.entry(), RectI(0, 0, 0, 10), RectI(0, 0, 4, 4), 0, 0.0f, false);
   glFinish();
   EXPECT_EQ(Black, windowPixel(0, 0));
   EXPECT_FALSE(glIsEnabled(GL_BLEND));

   // The same texture at its own 4 x 4 size does light pixels 8 to 11, so the black result above
   // comes from the empty width and not from a texture that can't draw.
   DGL::blitTextureAt(texture.entry(), Point2I(8, 8), 0);
   glFinish();
   EXPECT_EQ(White, windowPixel(8, 8));
   EXPECT_EQ(White, windowPixel(11, 11));
   EXPECT_EQ(Black, windowPixel(12, 12));
   EXPECT_FALSE(glIsEnabled(GL_BLEND));
   EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(DrawingOnDesktop, MatricesGoInAndOutInRows)
{
   Matrix4F matrix;
   // Sixteen different values, so an element that comes back in another place breaks the
   // comparison.
   for (U32 i = 0; i < 16; ++i)
      matrix.m[i] = F32(i + 1);
   // The result is read from the modelview matrix, so that matrix must be the current one before
   // the load.
   glMatrixMode(GL_MODELVIEW);
   DGL::setCurrentMatrix(&matrix);
   Matrix4F read;
   DGL::readModelviewMatrix(&read);
   EXPECT_EQ(matrix, read);
   // Row 0, column 3 is m[3], which the loop set to 3 + 1 = 4.
   EXPECT_EQ(F32(4), read.at(0, 3));
}

TEST_F(DrawingOnDesktop, TheModulationColourIsClampedAndAlsoTheTextBase)
{
   // Red 2.0 is cut to 1 and reads 255; blue -1.0 is cut to 0.
   DGL::setDrawModulation(ColorF(2.0f, 0.5f, -1.0f, 1.0f));
   ColorI modulation;
   DGL::getDrawModulation(&modulation);
   EXPECT_EQ(255, modulation.red);
   EXPECT_EQ(0, modulation.blue);
   EXPECT_EQ(modulation, DGL::textBaseColor());
   DGL::resetDrawModulation();
   DGL::getDrawModulation(&modulation);
   EXPECT_EQ(ColorI(255, 255, 255, 255), modulation);
   // The reset turns only the modulation white again; the text base keeps the colour set before.
   EXPECT_NE(modulation, DGL::textBaseColor());
}
} // namespace

namespace
{
// A 100 x 50 image whose texel (x, y) is (x, y, 77), in a 128 x 64 texture.
TextureRef gradientTexture()
{
   // Each texel holds its own position, so a pixel read from the window tells which texel landed
   // there. Both sides stay below 256 and fit a byte.
   GBitmap* bitmap = new GBitmap(100, 50, false, GBitmap::RGB);
   for (U32 y = 0; y < 50; ++y)
      for (U32 x = 0; x < 100; ++x)
      {
         U8* pixel = bitmap->pixelAddress(x, y);
         pixel[0] = U8(x);
         pixel[1] = U8(y);
         // The constant blue tells texel (0, 0), otherwise black, from the cleared background.
         pixel[2] = 77;
      }
   return TextureRef(TextureManager::installBitmap(nullptr, bitmap, PlainTexture, false));
}

// What the window shows where that texel is drawn unblended; the image has no alpha, so the pixel
// is opaque.
Pixel texel(U8 x, U8 y)
{
   return Pixel{x, y, 77, 255};
}

// The window's pixels as RGBA rows from the bottom, for comparing frames.
std::vector<U8> readFrame()
{
   std::vector<U8> frame(320 * 320 * 4);
   glReadBuffer(GL_BACK);
   glPixelStorei(GL_PACK_ALIGNMENT, 1);
   glReadPixels(0, 0, 320, 320, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
   return frame;
}

TEST_F(DrawingOnDesktop, AnImageInALargerTextureDrawsExactlyItsPixels)
{
   const TextureRef texture = gradientTexture();
   // The image fills only part of its texture, so the blit has to stop at 100/128 and 50/64 of it.
   // Stretching the whole texture over the area would shift the texels checked below.
   ASSERT_EQ(128u, texture.entry()->texWidth);
   ASSERT_EQ(64u, texture.entry()->texHeight);
   DGL::blitTextureAt(texture.entry(), Point2I(10, 20), 0);
   glFinish();
   EXPECT_EQ(texel(0, 0), windowPixel(10, 20));
   // Texel (37, 11) of an image placed at (10, 20) belongs at (10 + 37, 20 + 11).
   EXPECT_EQ(texel(37, 11), windowPixel(47, 31));
   EXPECT_EQ(texel(99, 0), windowPixel(109, 20));
   EXPECT_EQ(texel(0, 49), windowPixel(10, 69));
   EXPECT_EQ(texel(99, 49), windowPixel(109, 69));
   // One pixel beyond the right, bottom, left and top edges.
   for (const Point2I& outside : {Point2I(110, 20), Point2I(10, 70), Point2I(9, 20), Point2I(10, 19)})
      EXPECT_EQ(Black, windowPixel(outside.x, outside.y)) << outside.x << ", " << outside.y;

   // A region at its own size.
   DGL::blitTextureRegion(texture.entry(), Point2I(200, 200), RectI(90, 40, 10, 10), 0);
   glFinish();
   // The region starts at texel (90, 40), so its last texel, (99, 49), lies nine pixels further
   // on, at (209, 209).
   EXPECT_EQ(texel(90, 40), windowPixel(200, 200));
   EXPECT_EQ(texel(99, 49), windowPixel(209, 209));
   EXPECT_EQ(Black, windowPixel(210, 210));
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(DrawingOnDesktop, FlipsMirrorTheImage)
{
   const TextureRef texture = gradientTexture();
   // Bit 1 mirrors left to right, bit 2 top to bottom, and 3 does both. With 1, the upper left
   // pixel shows the last texel of the top row, (99, 0).
   const struct
   {
      U32 flips;
      Pixel upperLeft;
      Pixel lowerRight;
   } cases[] = {{1, texel(99, 0), texel(0, 49)}, {2, texel(0, 49), texel(99, 0)}, {3, texel(99, 49), texel(0, 0)}};
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.flips);
      // Without the clear, pixels of the previous flip could pass for this one's.
      glClear(GL_COLOR_BUFFER_BIT);
      DGL::blitTextureAt(texture.entry(), Point2I(10, 20), c.flips);
      glFinish();
      EXPECT_EQ(c.upperLeft, windowPixel(10, 20));
      EXPECT_EQ(c.lowerRight, windowPixel(109, 69));
   }
}

TEST_F(DrawingOnDesktop, RotationTurnsTheImageAboutItsCentre)
{
   const TextureRef texture = gradientTexture();
   const RectI destination(100, 100, 100, 50);
   DGL::blitTextureStretched(texture.entry(), destination, 0, 0.0f, false);
   glFinish();
   const std::vector<U8> unturned = readFrame();
   glClear(GL_COLOR_BUFFER_BIT);
   // The angle is in degrees. A corner lies about 56 pixels from the centre, so this turn moves it
   // by only a thousandth of a pixel, and the frame must equal the unturned one byte for byte.
   DGL::blitTextureStretched(texture.entry(), destination, 0, 0.001f, false);
   glFinish();
   EXPECT_TRUE(unturned == readFrame());

   // Turned by 90 degrees about (150, 125): the image stands 50 wide and 100
   // high, its upper left texel at the lower left corner.
   glClear(GL_COLOR_BUFFER_BIT);
   DGL::blitTextureStretched(texture.entry(), destination, 0, 90.0f, false);
   glFinish();
   // The turn is counter-clockwise on the screen. Around the centre the image now covers columns
   // 125 to 174 and rows 75 to 174, and its top row runs up the left side.
   EXPECT_EQ(texel(0, 0), windowPixel(125, 174));
   EXPECT_EQ(texel(99, 0), windowPixel(125, 75));
   EXPECT_EQ(texel(99, 49), windowPixel(174, 75));
   EXPECT_EQ(texel(0, 49), windowPixel(174, 174));
   EXPECT_EQ(Black, windowPixel(124, 125));
   EXPECT_EQ(Black, windowPixel(150, 74));
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(DrawingOnDesktop, ASilhouetteDrawsTheModulationColourInTheImagesShape)
{
   GBitmap* bitmap = new GBitmap(4, 2, false, GBitmap::RGBA);
   for (U32 x = 0; x < 4; ++x)
      for (U32 y = 0; y < 2; ++y)
      {
         U8* pixel = bitmap->pixelAddress(x, y);
         pixel[0] = 10;
         pixel[1] = 200;
         pixel[2] = U8(60 * x);
         // The left two columns are opaque and the right two transparent. The colours differ from
         // the modulation colour, so any that came through would spoil the magenta.
         pixel[3] = x < 2 ? 255 : 0;
      }
   TextureRef texture(TextureManager::installBitmap(nullptr, bitmap, PlainTexture, false));
   // Each texel becomes 10 x 10 pixels; nearest filtering keeps the edge between columns 19 and 20
   // sharp, where linear filtering would mix the two.
   texture.useNearestFiltering();
   DGL::setDrawModulation(ColorF(1.0f, 0.0f, 1.0f, 1.0f));
   DGL::blitTextureStretched(texture.entry(), RectI(0, 0, 40, 20), 0, 0.0f, true);
   glFinish();
   EXPECT_EQ(Magenta, windowPixel(0, 0));
   EXPECT_EQ(Magenta, windowPixel(19, 19));
   EXPECT_EQ(Black, windowPixel(20, 0));
   EXPECT_EQ(Black, windowPixel(39, 19));
   // Filled with ones so that the zeros expected below can only come from the query.
   GLfloat environment[4] = {1, 1, 1, 1};
   glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, environment);
   EXPECT_EQ((std::vector<GLfloat>{0, 0, 0, 0}), std::vector<GLfloat>(environment, environment + 4));
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

// One operation and the state expected after it. The operation is a plain function pointer, so the
// lambdas in the table can't capture anything and get the texture as their argument.
struct StateCase
{
   const char* name;
   void (*draw)(const TextureEntry* texture);
   bool blend;
   bool texturing;
   GLint environmentMode;
};

// What each operation leaves, from blending off, texturing on and the
// environment mode GL_REPLACE.
TEST_F(DrawingOnDesktop, EachOperationLeavesTheStateItStates)
{
   // The filled and line shapes turn blending on and texturing off but keep the environment mode;
   // the blits turn texturing off and set the mode. A clear or a blit with no width or a negative
   // height leaves all three as they were.
   const StateCase cases[] = {
      {"fillRect", [](const TextureEntry*) { DGL::fillRect(RectI(1, 1, 4, 4), ColorI(0, 255, 0)); }, true, false,
       GL_REPLACE},
      {"clearRect", [](const TextureEntry*) { DGL::clearRect(RectI(1, 1, 4, 4), ColorI(0, 255, 0)); }, false, true,
       GL_REPLACE},
      {"drawLineXY", [](const TextureEntry*) { DGL::drawLineXY(1, 1, 9, 1, ColorI(0, 255, 0)); }, true, false,
       GL_REPLACE},
      {"drawRectOutline", [](const TextureEntry*) { DGL::drawRectOutline(RectI(1, 1, 4, 4), ColorI(0, 255, 0)); },
       true, false, GL_REPLACE},
      {"blitTexture", [](const TextureEntry* t) { DGL::blitTextureAt(t, Point2I(0, 0), 0); }, false, false,
       GL_MODULATE},
      {"silhouette",
       [](const TextureEntry* t) { DGL::blitTextureStretched(t, RectI(0, 0, 8, 8), 0, 0.0f, true); }, false, false,
       GL_BLEND},
      {"rotated blit",
       [](const TextureEntry* t) { DGL::blitTextureStretched(t, RectI(0, 0, 8, 8), 2, 30.0f, false); }, false,
       false, GL_MODULATE},
      {"blit of no width",
       [](const TextureEntry* t) { DGL::blitTexture(t, RectI(5, 5, 0, 8), RectI(0, 0, 4, 4), 0, 0.0f, true); },
       false, true, GL_REPLACE},
      {"blit of no height",
       [](const TextureEntry* t) { DGL::blitTexture(t, RectI(5, 5, 8, -1), RectI(0, 0, 4, 4), 0, 0.0f, true); },
       false, true, GL_REPLACE},
   };
   const TextureRef texture = gradientTexture();
   for (const StateCase& c : cases)
   {
      SCOPED_TRACE(c.name);
      // Set again for each case, since the one before may have changed any of the three.
      glDisable(GL_BLEND);
      glEnable(GL_TEXTURE_2D);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
      c.draw(texture.entry());
      EXPECT_EQ(c.blend, bool(glIsEnabled(GL_BLEND)));
      EXPECT_EQ(c.texturing, bool(glIsEnabled(GL_TEXTURE_2D)));
      GLint mode = 0;
      glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
      EXPECT_EQ(c.environmentMode, mode);
      // The blend function matters only where blending stays on; it must then be ordinary alpha
      // blending.
      if (c.blend)
      {
         GLint source = 0, destination = 0;
         glGetIntegerv(GL_BLEND_SRC, &source);
         glGetIntegerv(GL_BLEND_DST, &destination);
         EXPECT_EQ(GL_SRC_ALPHA, source);
         EXPECT_EQ(GL_ONE_MINUS_SRC_ALPHA, destination);
      }
      EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
   }
}

// The projection is the ortho or frustum matrix times the turn from the
// engine's z-up world (x right, y forward) into GL's view space.
TEST_F(DrawingOnDesktop, TheProjectionTurnsTheZUpWorld)
{
   // The point lies 0.5 right, 5 forward and 0.25 up, which is (0.5, 0.25, -5) in view space. With
   // near 1 and far 10, ortho depth is 10/9 - 11/9 = -1/9. The frustum gives 55/9 - 20/9 = 35/9,
   // and its w is the distance forward, 5.
   const struct
   {
      bool ortho;
      F32 clip[4];
   } cases[] = {{true, {0.5f, 0.25f, -1.0f / 9.0f, 1.0f}}, {false, {0.5f, 0.25f, 35.0f / 9.0f, 5.0f}}};
   const F32 world[4] = {0.5f, 5.0f, 0.25f, 1.0f};
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.ortho);
      glMatrixMode(GL_PROJECTION);
      // Starting from the identity keeps the previous case's projection out of this one.
      glLoadIdentity();
      DGL::setProjection(-1, 1, -1, 1, 1, 10, c.ortho);
      F32 columns[16];
      glGetFloatv(GL_PROJECTION_MATRIX, columns);
      for (U32 row = 0; row < 4; ++row)
      {
         F32 value = 0;
         // GL returns the matrix column by column, so an element is at column * 4 + row. For ortho
         // depth, row 2, columns[6] = 2/9 times 5 plus columns[14] = -11/9 gives -1/9.
         for (U32 column = 0; column < 4; ++column)
            value += columns[column * 4 + row] * world[column];
         EXPECT_NEAR(c.clip[row], value, 1e-5f) << row;
      }
   }
   glMatrixMode(GL_MODELVIEW);
}

TEST_F(DrawingOnDesktop, ARotatedSquareSpansItsTextureCorners)
{
   GBitmap* bitmap = new GBitmap(2, 2, false, GBitmap::RGB);
   const U8 colours[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
   // The top row is red and green, the bottom row blue and yellow. Copying all 12 bytes at once
   // relies on rows of 6 bytes with no padding between them.
   std::memcpy(bitmap->getBits(), colours, sizeof(colours));
   TextureRef texture(TextureManager::installBitmap(nullptr, bitmap, PlainTexture, false));
   texture.useNearestFiltering();
   // drawRotatedSquare is given no texture, so it draws with the bound one and the caller's state.
   // GL_REPLACE shows the texel colours without the current colour mixed in.
   glEnable(GL_TEXTURE_2D);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

   // The point is the square's centre: a side of 40 covers pixels 80 to 119, so 79 and 120 stay
   // black.
   DGL::drawRotatedSquare(Point2F(100, 100), 40, 0.0f);
   glFinish();
   EXPECT_EQ(Red, windowPixel(81, 81));
   EXPECT_EQ(Green, windowPixel(118, 81));
   EXPECT_EQ(Blue, windowPixel(81, 118));
   EXPECT_EQ(Yellow, windowPixel(118, 118));
   EXPECT_EQ(Black, windowPixel(79, 100));
   EXPECT_EQ(Black, windowPixel(120, 100));

   // Turned by 45 degrees: a diamond with texel (0, 0) at its left
   // point and texel (1, 0) at its top.
   glClear(GL_COLOR_BUFFER_BIT);
   // This angle is in radians, unlike the blits' degrees. The diamond's points lie 20 * sqrt(2),
   // about 28, from the centre, so pixels 25 away along the axes are inside. (82, 82), inside the
   // unturned square, is now outside.
   DGL::drawRotatedSquare(Point2F(100, 100), 40, F32(M_PI / 4));
   glFinish();
   EXPECT_EQ(Red, windowPixel(75, 100));
   EXPECT_EQ(Green, windowPixel(100, 75));
   EXPECT_EQ(Yellow, windowPixel(125, 100));
   EXPECT_EQ(Blue, windowPixel(100, 125));
   EXPECT_EQ(Black, windowPixel(82, 82));
   // The test turned texturing on itself, so it turns it off again.
   glDisable(GL_TEXTURE_2D);
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}
} // namespace
