// QSLastDetail: the billboard form of a shape's detail level: the level's
// geometry rendered once from a ring of directions (and the two poles) into
// images, then drawn as one textured square turned to the camera with the
// image nearest the view direction. The shape owns them, one per billboard
// level, built by the first instance with materials.
#pragma once

#include "dgl/textureManager.h"
#include "math/matrix4.h"
#include "math/point3.h"
#include "platform/types.h"

#include <vector>

class QSShapeInstance;

class QSLastDetail
{
public:
   // The images a description asks for, and the bytes they take with their
   // mip-maps.
   static U64 imageCount(U32 equatorSteps, U32 polarSteps, bool includePoles);
   static U64 imageBytes(U64 images, U32 dimension);

   // The camera of each image, in image order: for each equator step, the
   // polar angles from the lowest up; then the two poles.
   static std::vector<Matrix4F> cameraMatrices(U32 equatorSteps, U32 polarSteps, F32 polarAngle, bool includePoles);

   // Renders the images from the instance at the detail level (intra-detail
   // 1), dimension x dimension each; an image whose snapshot failed (no
   // window) keeps no texture.
   QSLastDetail(QSShapeInstance* instance, U32 equatorSteps, U32 polarSteps, F32 polarAngle, bool includePoles,
                S32 detailLevel, U32 dimension);
   QSLastDetail(const QSLastDetail&) = delete;
   QSLastDetail& operator=(const QSLastDetail&) = delete;

   // The square with the image for the current modelview's view direction,
   // faded by alpha, scaled by scale when given.
   void render(F32 alpha, const Point3F* scale);

   // Picks the image and the square's turn about the view axis for the
   // modelview (its translation the shape's center in view space).
   void chooseImage(const Matrix4F& modelview);
   S32 getChosenImage() const { return mChosenImage; }
   F32 getRotationAngle() const { return mRotationAngle; }

   U32 getImageCount() const { return U32(mTextures.size()); }
   const TextureRef& getTexture(U32 image) const { return mTextures[image]; }

private:
   U32 mNumEquatorSteps;
   U32 mNumPolarSteps;
   F32 mPolarAngle;
   bool mIncludePoles;
   Point3F mCenter;
   F32 mRadius;
   S32 mChosenImage = 0;
   F32 mRotationAngle = 0;
   // One per image, empty for an image that was not rendered.
   std::vector<TextureRef> mTextures;
};
