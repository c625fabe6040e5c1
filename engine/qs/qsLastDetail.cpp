// Billboard detail levels: their images rendered from a ring of directions,
// the image chosen for a view, the camera-facing square drawn with it, and
// the shape's billboard levels decoded from their packed descriptions.
#include "qs/qsLastDetail.h"

#include "console/console.h"
#include "dgl/dgl.h"
#include "dgl/gBitmap.h"
#include "math/mathKernels.h"
#include "math/mathScalar.h"
#include "platform/glBinding.h"
#include "qs/qsShape.h"
#include "qs/qsShapeInstance.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// A level past these takes more memory than any view of it is worth; the
// packed description's fields alone can ask for gigabytes.
const U64 MaxBillboardImages = 1024;
// 64 MiB. At dimension 128 an image with its smaller copies takes 87380 bytes, so 768 of them fit.
const U64 MaxBillboardBytes = 64ull << 20;

Matrix4F eulerRotation(F32 x, F32 y, F32 z)
{
   Matrix4F rotation;
   eulerToMatrix(Point3F(x, y, z), rotation);
   return rotation;
}

// The packed description of a billboard level (its object detail number).
struct BillboardDescription
{
   // From the lowest bit: 7 bits of equator steps, 6 of polar steps, 6 of polar angle, 4 of detail
   // level, 8 of dimension and 1 for the poles. 0xC0040108 reads as 8 equator steps, 2 polar
   // steps, angle 32 (a quarter of pi), level 0, dimension 128, with poles.
   explicit BillboardDescription(U32 packed)
      : equatorSteps(packed & 0x7F), polarSteps((packed >> 7) & 0x3F),
        polarAngle(F32((packed >> 13) & 0x3F) * kPiF32 / 128.0f), detailLevel(S32((packed >> 19) & 0xF)),
        dimension((packed >> 23) & 0xFF), includePoles((packed >> 31) != 0)
   {
   }

   U32 equatorSteps;
   U32 polarSteps;
   // At most 63/128 of pi, so always short of a right angle, which keeps the step between polar
   // images above zero.
   F32 polarAngle;
   S32 detailLevel;
   U32 dimension;
   bool includePoles;
};
} // namespace

// Each equator step has one level image and polarSteps on either side of it: 8 and 2 with poles
// make 8 * 5 + 2 = 42. The sum is done in 64 bits so that large steps can't wrap it below a limit.
U64 QSLastDetail::imageCount(U32 equatorSteps, U32 polarSteps, bool includePoles)
{
   return U64(equatorSteps) * (2 * U64(polarSteps) + 1) + (includePoles ? 2 : 0);
}

// Counts four bytes a pixel for the image and each halving of it down to one pixel: dimension 4
// takes 64 + 16 + 4 = 84 bytes.
U64 QSLastDetail::imageBytes(U64 images, U32 dimension)
{
   U64 perImage = 0;
   for (U64 side = dimension; side > 0; side /= 2)
      perImage += side * side * 4;
   return images * perImage;
}

// The order is a contract with chooseImage, which computes an index instead of searching: all
// polar images of one equator step, then those of the next, and the two poles last.
std::vector<Matrix4F> QSLastDetail::cameraMatrices(U32 equatorSteps, U32 polarSteps, F32 polarAngle,
                                                   bool includePoles)
{
   const F32 equatorStep = equatorSteps ? 2.0f * kPiF32 / F32(equatorSteps) : 0.0f;
   // With 2 polar steps and an angle of 45 degrees the images tilt by -45, -22.5, 0, 22.5 and 45
   // degrees.
   const F32 polarStep = polarSteps ? (kPiF32 / 2.0f - polarAngle) / F32(polarSteps) : 0.0f;
   const F32 firstPolar = polarSteps ? polarAngle - kPiF32 / 2.0f : 0.0f;
   std::vector<Matrix4F> cameras;
   cameras.reserve(size_t(imageCount(equatorSteps, polarSteps, includePoles)));
   for (U32 i = 0; i < equatorSteps; ++i)
   {
      const F32 z = F32(i) * equatorStep - kPiF32;
      for (U32 j = 0; j < 2 * polarSteps + 1; ++j)
      {
         Matrix4F camera = eulerRotation(0, 0, z);
         camera.multiplyBy(eulerRotation(firstPolar + F32(j) * polarStep, 0, 0));
         cameras.push_back(camera);
      }
   }
   if (includePoles)
   {
      cameras.push_back(eulerRotation(kPiF32 / 2.0f, 0, 0));
      cameras.push_back(eulerRotation(-kPiF32 / 2.0f, 0, 0));
   }
   return cameras;
}

// Takes every picture at once through the instance and leaves it at whatever detail the snapshots
// set; setupBillboardDetails puts the detail back.
QSLastDetail::QSLastDetail(QSShapeInstance* instance, U32 equatorSteps, U32 polarSteps, F32 polarAngle,
                           bool includePoles, S32 detailLevel, U32 dimension)
   : mNumEquatorSteps(equatorSteps), mNumPolarSteps(polarSteps), mPolarAngle(polarAngle),
     mIncludePoles(includePoles), mCenter(instance->getShape()->mCenter), mRadius(instance->getShape()->mRadius)
{
   const std::vector<Matrix4F> cameras = cameraMatrices(equatorSteps, polarSteps, polarAngle, includePoles);
   mTextures.resize(cameras.size());
   for (size_t i = 0; i < cameras.size(); ++i)
   {
      std::unique_ptr<GBitmap> image(
         instance->snapshotDetail(dimension, dimension, true, cameras[i], detailLevel, 1.0f, true));
      // The texture manager is handed the bitmap; without one the pointer frees it. A missing
      // image keeps its empty slot, so the later indices still match their cameras.
      if (image && TextureManager::isCreated())
         mTextures[i] = TextureManager::installUpdatableBitmap(nullptr, image.release(), true);
   }
}

void QSLastDetail::chooseImage(const Matrix4F& modelview)
{
   // Set first, so that an early return leaves the first image, unturned.
   mChosenImage = 0;
   mRotationAngle = 0;
   const S32 count = S32(mTextures.size());
   if (count == 0 || mNumEquatorSteps == 0)
      return;
   Point3F translation = modelview.getPosition(), column[3];
   for (U32 i = 0; i < 3; ++i)
      modelview.getColumn(i, column[i]);
   // The translation measured along the matrix's columns is the direction from the eye to the
   // centre in the shape's own axes.
   const Point3F d(dotProduct(translation, column[0]), dotProduct(translation, column[1]),
                   dotProduct(translation, column[2]));

   F32 polar = 0;
   if (mIncludePoles || mNumPolarSteps)
   {
      const F32 length = std::sqrt(dotProduct(d, d));
      // No direction to look from: the first image.
      if (!(length > 0))
      {
         mRotationAngle = std::atan2(modelview.at(0, 2), modelview.at(2, 2));
         return;
      }
      // Rounding can carry the quotient just past 1, where acos gives no number.
      polar = std::acos(std::max(-1.0f, std::min(1.0f, d.z / length)));
   }

   S32 image;
   if (mIncludePoles && (mPolarAngle > polar || polar > kPiF32 - mPolarAngle))
   {
      // With 8 equator and 2 polar steps the poles are images 40 and 41; the first serves
      // directions near +z, the second those near -z.
      image = S32((2 * mNumPolarSteps + 1) * mNumEquatorSteps) + (polar > mPolarAngle ? 1 : 0);
      mRotationAngle = std::atan2(modelview.at(1, 1), modelview.at(1, 0));
   }
   else
   {
      const F32 equatorStep = 2.0f * kPiF32 / F32(mNumEquatorSteps);
      // The factor keeps a full turn inside the last step: with 8 steps, atan2 giving pi makes
      // 7.992, so step 7 and not 8, and its images start at 35.
      image = S32(((std::atan2(d.x, d.y) + kPiF32) * 0.999f) / equatorStep) * S32(2 * mNumPolarSteps + 1);
      if (mNumPolarSteps)
      {
         // With 2 polar steps from 45 degrees, a polar angle of 100 degrees lies 2.44 steps on,
         // which picks the third image of the step.
         const F32 polarStep = (kPiF32 / 2.0f - mPolarAngle) / F32(mNumPolarSteps);
         image = S32((polar - mPolarAngle) / polarStep + F32(image));
      }
      mRotationAngle = std::atan2(modelview.at(0, 2), modelview.at(2, 2));
   }
   // render indexes the textures with this unchecked, so it must stay in range.
   mChosenImage = std::max(0, std::min(count - 1, image));
}

void QSLastDetail::render(F32 alpha, const Point3F* scale)
{
   if (mTextures.empty())
      return;
   glMatrixMode(GL_MODELVIEW);
   glPushMatrix();
   Matrix4F modelview;
   DGL::readModelviewMatrix(&modelview);
   // The origin moves to the shape's centre before the image is chosen, so the direction is taken
   // to the middle of the square.
   Point3F center;
   modelview.rotateVector(mCenter, center);
   modelview.setPosition(modelview.getPosition() + center);
   chooseImage(modelview);

   // Turns under about 0.01 radians are dropped. The new columns replace the view's rotation,
   // which makes the square face the viewer, and lose any scale it held; the scale passed in is
   // therefore applied afterwards.
   const Matrix4F turn =
      mRotationAngle * mRotationAngle > 0.0001f ? eulerRotation(0, mRotationAngle, 0) : Matrix4F();
   for (U32 column = 0; column < 3; ++column)
   {
      Point3F axis;
      turn.getColumn(column, axis);
      modelview.setColumn(column, axis);
   }
   if (scale)
   {
      const F32 factors[3] = {scale->x, scale->y, scale->z};
      for (U32 column = 0; column < 3; ++column)
         for (U32 row = 0; row < 3; ++row)
            modelview.m[row * 4 + column] *= factors[column];
   }
   DGL::setCurrentMatrix(&modelview);

   // Zero when no image could be made for this direction: nothing is drawn, but the matrix is
   // still popped.
   const U32 glName = mTextures[size_t(mChosenImage)].glName();
   if (glName)
   {
      const F32 r = mRadius;
      const GLfloat corners[12] = {-r, 0, r, r, 0, r, r, 0, -r, -r, 0, -r};
      const GLfloat texCoords[8] = {0, 1, 1, 1, 1, 0, 0, 0};
      const GLfloat normals[12] = {0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0};
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, glName);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // The square's transparent parts would otherwise write depth and hide what is drawn behind
      // them later.
      glDepthMask(GL_FALSE);
      // The fade reaches the square with lighting off as well as on.
      const GLfloat colour[4] = {1, 1, 1, alpha};
      glColor4fv(colour);
      glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, colour);
      glEnableClientState(GL_VERTEX_ARRAY);
      glEnableClientState(GL_NORMAL_ARRAY);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glVertexPointer(3, GL_FLOAT, 0, corners);
      glNormalPointer(GL_FLOAT, 0, normals);
      glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
      glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
      glDisableClientState(GL_VERTEX_ARRAY);
      glDisableClientState(GL_NORMAL_ARRAY);
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
      // Blending and texturing end up off and depth writes on, whatever they were before the call.
      glDisable(GL_BLEND);
      glDisable(GL_TEXTURE_2D);
      glDepthMask(GL_TRUE);
   }
   glPopMatrix();
}

void QSShape::setupBillboardDetails(QSShapeInstance* instance)
{
   // The full count marks the work as done, so levels refused below aren't tried again on the next
   // call.
   if (mBillboardDetails.count() == U32(mNumDetails))
      return;
   mBillboardDetails.setCount(U32(mNumDetails));
   for (S32 level = 0; level < mNumDetails; ++level)
      mBillboardDetails[U32(level)] = nullptr;

   // The images take the instance through the levels they show; it is left
   // at the detail it had.
   const S32 detail = instance->getCurrentDetail();
   const F32 intraDetail = instance->getCurrentIntraDetail();
   for (S32 level = 0; level < mNumDetails; ++level)
   {
      // A negative sub-shape number marks a billboard level; the others keep their null entry.
      if (mDetails[level].subShapeNum >= 0)
         continue;
      const BillboardDescription description(U32(mDetails[level].objectDetailNum));
      const U64 images =
         QSLastDetail::imageCount(description.equatorSteps, description.polarSteps, description.includePoles);
      const S32 source = description.detailLevel;
      // The source must be a level with geometry of its own, never another billboard. Its range is
      // tested before it is used as an index.
      const bool usable = description.equatorSteps > 0 && description.dimension > 0 && source < mNumDetails &&
                          mDetails[source].subShapeNum >= 0 && images <= MaxBillboardImages &&
                          QSLastDetail::imageBytes(images, description.dimension) <= MaxBillboardBytes;
      if (!usable)
      {
         Con::printError("%s.qsf - billboard detail level %d asks for %d images of %d x %d; none built.",
                         instance->getShapeName().c_str(), level, S32(images), S32(description.dimension),
                         S32(description.dimension));
         continue;
      }
      mBillboardDetails[U32(level)] =
         new QSLastDetail(instance, description.equatorSteps, description.polarSteps, description.polarAngle,
                          description.includePoles, source, description.dimension);
   }
   instance->setCurrentDetail(detail, intraDetail);
}
