// A shape instance drawn into a bitmap with alpha: drawn over black and over
// white in the back buffer, the two read back, and each pixel's coverage
// taken from their difference.
#include "qs/qsShapeInstance.h"

#include "dgl/dgl.h"
#include "dgl/gBitmap.h"
#include "platform/applicationServices.h"
#include "platform/gameInterface.h"
#include "platform/glBinding.h"
#include "platform/glContext.h"

#include <algorithm>
#include <vector>

namespace
{
// The GL state a snapshot changes, put back when it ends.
class SavedSnapshotState
{
public:
   // Needs a current GL context. Both matrix stacks are pushed here and popped in the destructor,
   // so code in between may load matrices freely but must leave its own pushes balanced.
   SavedSnapshotState()
   {
      glGetIntegerv(GL_VIEWPORT, mViewport);
      glGetFloatv(GL_COLOR_CLEAR_VALUE, mClearColour);
      glGetIntegerv(GL_DEPTH_FUNC, &mDepthFunction);
      glGetIntegerv(GL_PACK_ALIGNMENT, &mPackAlignment);
      mCull = glIsEnabled(GL_CULL_FACE);
      mLighting = glIsEnabled(GL_LIGHTING);
      mDepthTest = glIsEnabled(GL_DEPTH_TEST);
      glMatrixMode(GL_PROJECTION);
      glPushMatrix();
      glMatrixMode(GL_MODELVIEW);
      glPushMatrix();
   }
   ~SavedSnapshotState()
   {
      glMatrixMode(GL_PROJECTION);
      glPopMatrix();
      glMatrixMode(GL_MODELVIEW);
      glPopMatrix();
      glViewport(mViewport[0], mViewport[1], mViewport[2], mViewport[3]);
      glClearColor(mClearColour[0], mClearColour[1], mClearColour[2], mClearColour[3]);
      glDepthFunc(GLenum(mDepthFunction));
      glPixelStorei(GL_PACK_ALIGNMENT, mPackAlignment);
      restore(GL_CULL_FACE, mCull);
      restore(GL_LIGHTING, mLighting);
      restore(GL_DEPTH_TEST, mDepthTest);
   }

private:
   static void restore(GLenum capability, GLboolean on)
   {
      if (on)
         glEnable(capability);
      else
         glDisable(capability);
   }

   GLint mViewport[4] = {0, 0, 0, 0};
   GLfloat mClearColour[4] = {0, 0, 0, 0};
   GLint mDepthFunction = GL_LESS;
   GLint mPackAlignment = 4;
   GLboolean mCull = GL_FALSE;
   GLboolean mLighting = GL_FALSE;
   GLboolean mDepthTest = GL_FALSE;
};

// The world-to-view matrix of a camera at the position looking along the
// camera matrix's second column.
Matrix4F viewMatrix(const Matrix4F& camera, const Point3F& position)
{
   Matrix4F view;
   // The transpose of a rotation is its inverse, so this holds only for a camera matrix without
   // scale.
   for (U32 row = 0; row < 3; ++row)
      for (U32 column = 0; column < 3; ++column)
         view.m[row * 4 + column] = camera.m[column * 4 + row];
   Point3F moved;
   // The translation is the camera position turned into view space and negated, which brings the
   // camera to the origin.
   view.rotateVector(position, moved);
   view.setColumn(3, Point3F(-moved.x, -moved.y, -moved.z));
   return view;
}
} // namespace

namespace QSSnapshot
{
// Over black a pixel shows colour * a, and over white it shows 255 * (1 - a) more in each channel.
// Summed over three channels the difference is 765 * (1 - a), so v is 765 * a. Black (128, 0, 0)
// with white (255, 127, 127) gives v = 128 - 509 + 765 = 384, a coverage of about 0.5, a red of
// 128 / 0.502 = 255 and an alpha of 384 / 3 = 128.
void combine(const U8* black, const U8* white, U32 sourceWidth, U32 factor, GBitmap& out)
{
   const U32 width = out.getWidth(), height = out.getHeight();
   for (U32 y = 0; y < height; ++y)
      for (U32 x = 0; x < width; ++x)
      {
         F32 colour[3] = {0, 0, 0};
         F32 coverage = 0;
         F32 alpha = 0;
         U32 covered = 0;
         for (U32 sy = 0; sy < factor; ++sy)
            for (U32 sx = 0; sx < factor; ++sx)
            {
               const size_t at = (size_t(y * factor + sy) * sourceWidth + (x * factor + sx)) * 3;
               const S32 v = S32(black[at]) + black[at + 1] + black[at + 2] - white[at] - white[at + 1] -
                             white[at + 2] + 765;
               // Pure background samples are left out of the average. With a factor of 2, one
               // opaque sample among four empty ones' places still gives alpha 765 / 3 = 255, not
               // a quarter of it.
               if (v == 0)
                  continue;
               ++covered;
               for (U32 c = 0; c < 3; ++c)
                  colour[c] += black[at + c];
               coverage += F32(v) / 765.0f;
               alpha += F32(v);
            }
         U8* pixel = out.pixelAddress(x, y);
         for (U32 c = 0; c < 3; ++c)
         {
            // Colours read over black are already multiplied by coverage, so dividing restores
            // them. The threshold avoids dividing by zero or by a tiny sum.
            const F32 value = coverage > (factor > 1 ? 0.01f : 0.0f) ? colour[c] / coverage : 0.0f;
            pixel[c] = U8(std::min(255.0f, value + 0.5f));
         }
         pixel[3] = covered ? U8(std::min(255.0f, alpha / F32(3 * covered) + 0.5f)) : 0;
      }
}
} // namespace QSSnapshot

// Returns a new bitmap that the caller owns, or null without a shape, a GL context or a usable
// size, or when the picture does not fit the drawable area.
GBitmap* QSShapeInstance::snapshot(U32 width, U32 height, bool mipMaps, const Matrix4F& camera, bool highQuality)
{
   if (!mShape || !Game || !Game->services().glContext().hasContext() || width == 0 || height == 0)
      return nullptr;
   const Point2I area = DGL::drawableSize();
   U32 factor = 1;
   // Drawing at double size is dropped quietly when it does not fit: 512 by 512 in an 800 by 600
   // area is drawn at factor 1. The 64-bit products keep the doubling from overflowing.
   if (highQuality && S64(width) * 2 <= area.x && S64(height) * 2 <= area.y)
      factor = 2;
   const U32 sourceWidth = width * factor, sourceHeight = height * factor;
   if (S64(sourceWidth) > area.x || S64(sourceHeight) > area.y)
      return nullptr;

   std::vector<U8> black(size_t(sourceWidth) * sourceHeight * 3), white(black.size());
   {
      // The inner scope ends before the bitmap is built, so the GL state is already back by then.
      SavedSnapshotState saved;
      glViewport((area.x - S32(sourceWidth)) / 2, (area.y - S32(sourceHeight)) / 2, GLsizei(sourceWidth),
                 GLsizei(sourceHeight));
      const F32 radius = mShape->mRadius > 0 ? mShape->mRadius : 1.0f;
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      DGL::setProjection(-radius, radius, -radius, radius, 1.0, 20.0 * radius, true);
      glMatrixMode(GL_MODELVIEW);
      Point3F forward;
      camera.getColumn(1, forward);
      // The camera stands 10 radii in front of the centre. A shape reaching one radius each way
      // then lies 9 to 11 radii off, well short of the far plane at 20.
      const Matrix4F view = viewMatrix(camera, mShape->mCenter - forward * (10.0f * radius));
      DGL::setCurrentMatrix(&view);
      glDisable(GL_CULL_FACE);
      glDisable(GL_LIGHTING);
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      glReadBuffer(GL_BACK);
      // Rows must be packed without padding. With an alignment of 4, a row of 5 pixels would take
      // 16 bytes instead of 15 and the read would run past the vector.
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      // Both passes must draw the identical picture on different backgrounds, so depth is cleared
      // each time and nothing is animated in between.
      for (int pass = 0; pass < 2; ++pass)
      {
         const F32 clear = pass ? 1.0f : 0.0f;
         glClearColor(clear, clear, clear, clear);
         glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
         render();
         std::vector<U8>& target = pass ? white : black;
         glReadPixels((area.x - S32(sourceWidth)) / 2, (area.y - S32(sourceHeight)) / 2, GLsizei(sourceWidth),
                      GLsizei(sourceHeight), GL_RGB, GL_UNSIGNED_BYTE, target.data());
      }
   }
   // GL gives the bottom row first; bitmaps keep the top row first.
   const size_t row = size_t(sourceWidth) * 3;
   // Swaps each row with its mirror from the other end. With an odd count the middle row stays
   // where it is.
   for (U32 y = 0; y < sourceHeight / 2; ++y)
   {
      std::swap_ranges(black.begin() + y * row, black.begin() + (y + 1) * row, black.end() - (y + 1) * row);
      std::swap_ranges(white.begin() + y * row, white.begin() + (y + 1) * row, white.end() - (y + 1) * row);
   }
   GBitmap* bitmap = new GBitmap(width, height, false, GBitmap::RGBA);
   QSSnapshot::combine(black.data(), white.data(), sourceWidth, factor, *bitmap);
   if (mipMaps)
      bitmap->buildMipChain(false);
   return bitmap;
}

// The detail is set before animate() so that the pose is worked out for the level being drawn. The
// instance keeps this detail afterwards, even if the snapshot returns null.
GBitmap* QSShapeInstance::snapshotDetail(U32 width, U32 height, bool mipMaps, const Matrix4F& camera, S32 detail,
                                         F32 intraDetail, bool highQuality)
{
   setCurrentDetail(detail, intraDetail);
   animate();
   return snapshot(width, height, mipMaps, camera, highQuality);
}
