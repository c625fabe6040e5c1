// QSShapeInstance: one drawable, animatable copy of a shared shape: its node
// transforms, object states, animated materials, threads, current detail
// level and fade, and the drawing of a detail level through GL.
#pragma once

#include "core/resourceRef.h"
#include "math/matrix4.h"
#include "math/point3.h"
#include "platform/types.h"
#include "qs/qsIntegerSet.h"
#include "qs/qsShape.h"

#include <string>
#include <vector>

class GBitmap;
class QSMaterialList;
class QSThread;

class QSShapeInstance
{
public:
   // The dirty bits of each sub-shape: the sequences' own (QSShape::Sequence)
   // and threads changed, which sorts them again.
   enum DirtyFlags : U32
   {
      ThreadDirty = 0x40,
      AllDirtyMask = 0x7F,
   };

   struct ObjectInstance
   {
      virtual ~ObjectInstance() = default;
      virtual void render(S32 objectDetail, QSMaterialList* materials) = 0;
      S32 nodeIndex = -1;
   };
   struct MeshObjectInstance : ObjectInstance
   {
      void render(S32 objectDetail, QSMaterialList* materials) override;
      QSMesh* getMesh(S32 objectDetail) const;

      const QSMeshSlot* meshList = nullptr;
      const QSShape::Object* object = nullptr;
      S32 frame = 0;
      S32 matFrame = 0;
      F32 visible = 1;
   };
   // Decals draw nothing.
   struct DecalObjectInstance : ObjectInstance
   {
      void render(S32, QSMaterialList*) override {}

      // The decal's meshes, with null where the target object has no mesh.
      std::vector<QSDecalMesh*> meshes;
      MeshObjectInstance* target = nullptr;
      const QSShape::Decal* decal = nullptr;
      S32 frame = 0;
   };
   struct IflInstance
   {
      const QSShape::IflMaterial* material = nullptr;
      S32 frame = -1;
   };

   // The resource must hold a QSShape.
   QSShapeInstance(const ResourceRef& shape, bool loadMaterials);
   ~QSShapeInstance();
   QSShapeInstance(const QSShapeInstance&) = delete;
   QSShapeInstance& operator=(const QSShapeInstance&) = delete;

   QSShape* getShape() const { return mShape; }
   // The shape's file name without its ".qsf", as messages name it.
   std::string getShapeName() const;
   QSMaterialList* getMaterialList() const { return mMaterialList; }
   void setMaterialList(QSMaterialList* list);
   void cloneMaterialList();
   bool ownsMaterialList() const { return mOwnMaterialList; }

   void setCurrentDetail(S32 detail, F32 intraDetail = 1.0f);
   S32 getCurrentDetail() const { return mCurrentDetail; }
   F32 getCurrentIntraDetail() const { return mCurrentIntraDetail; }
   S32 getNumDetails() const { return mShape ? mShape->mNumDetails : 0; }
   S32 getLastDetailMappedLevel() const { return mLastDetailMapped; }

   void setFadeAlpha(F32 alpha);
   F32 getFadeAlpha() const { return mFadeAlpha; }

   // Draws the current detail level, cross-fading to the next one where the
   // shape says so.
   void render();
   // Levels outside the shape draw nothing; a billboard level draws its
   // square, or nothing when the shape has no billboard for it.
   void renderDetail(S32 detail, F32 intraDetail, const Point3F* scale);

   // The current level drawn into an RGBA bitmap whose alpha is the
   // coverage; null without a GL context. The camera matrix's second column
   // is the view direction.
   GBitmap* snapshot(U32 width, U32 height, bool mipMaps, const Matrix4F& camera, bool highQuality);
   GBitmap* snapshotDetail(U32 width, U32 height, bool mipMaps, const Matrix4F& camera, S32 detail,
                           F32 intraDetail, bool highQuality);

   // Threads.
   QSThread* addThread();
   void destroyThread(QSThread* thread);
   U32 threadCount() const { return U32(mThreadList.size()); }
   QSThread* getThread(U32 index) const { return mThreadList[index]; }
   bool setSequence(QSThread* thread, S32 sequenceIndex, F32 position);
   bool transitionToSequence(QSThread* thread, S32 sequenceIndex, F32 position, F32 duration,
                             bool continuePlaying);
   void clearTransition(QSThread* thread);
   void updateTransitions();
   void advanceTime(F32 seconds, QSThread* thread);

   void setTriggerStateBit(U32 mask, bool on);
   // Trigger n is bit (n - 1) & 31 of the state word.
   bool getTriggerState(U32 number, bool clear);
   U32 getTriggerStateWord() const { return mTriggerStates; }

   void animate();
   void animate(S32 detail);
   void animateNodeSubtrees(bool force);
   void animateSubtrees(bool force);
   void setDirty(U32 bits);
   void clearDirty(U32 bits);
   U32 getDirty(S32 subShape) const { return mDirtyFlags[size_t(subShape)]; }
   bool isScaleAnimated() const { return mScaleAnimated; }

   // The skin of the mesh deformed by this instance's node transforms.
   void updateSkin(QSSkinMesh* mesh) const;

   std::vector<MeshObjectInstance> mMeshObjects;
   std::vector<DecalObjectInstance> mDecalObjects;
   std::vector<IflInstance> mIflMaterialInstances;
   std::vector<Matrix4F> mNodeTransforms;

   // The pose a transition fades from, per node.
   std::vector<Quat16> mNodeReferenceRotations;
   std::vector<Point3F> mNodeReferenceTranslations;
   std::vector<F32> mNodeReferenceUniformScales;
   std::vector<Point3F> mNodeReferenceScaleFactors;
   std::vector<Quat16> mNodeReferenceArbitraryScaleRots;

   QSIntegerSet mTransitionRotationNodes;
   QSIntegerSet mTransitionTranslationNodes;
   QSIntegerSet mTransitionScaleNodes;

private:
   friend class QSThread;

   void buildInstanceData(bool loadMaterials);
   // Each object of the level's sub-shape that has a mesh at the level's
   // object detail: visit(object index, mesh).
   template <class Visit>
   void forEachLevelMesh(const QSShape::Detail& detail, Visit visit);
   void computeLastDetailMapped();
   void checkCollisionNames();
   void recomputeScaleAnimated();
   void sortThreads();

   void animateNodes(S32 subShape);
   void handleTransitionNodes(S32 first, S32 end);
   void handleBlendSequence(QSThread* thread, S32 first, S32 end);
   void animateVisibility(S32 subShape);
   void animateFrames(S32 subShape, QSIntegerSet QSShape::Sequence::*mask, S32 QSShape::ObjectState::*state,
                      S32 MeshObjectInstance::*frame);
   void animateDecals(S32 subShape);
   void animateIfls();

   void renderObjects(S32 subShape, S32 objectDetail);

   ResourceRef mShapeResource;
   QSShape* mShape = nullptr;
   QSMaterialList* mMaterialList = nullptr;
   bool mOwnMaterialList = false;

   S32 mCurrentDetail = 0;
   F32 mCurrentIntraDetail = 1;
   S32 mLastDetailMapped = -1;
   bool mDrawTranslucent = false;
   F32 mFadeAlpha = 1;

   std::vector<QSThread*> mThreadList;
   std::vector<QSThread*> mTransitionThreads;

   U32 mTriggerStates = 0;
   std::vector<U32> mDirtyFlags;
   bool mScaleAnimated = false;
};

template <class Visit>
void QSShapeInstance::forEachLevelMesh(const QSShape::Detail& detail, Visit visit)
{
   if (detail.subShapeNum < 0 || detail.subShapeNum >= mShape->mNumSubShapes)
      return;
   const S32 first = mShape->mSubShapeFirstObject[detail.subShapeNum];
   const S32 end = first + mShape->mSubShapeNumObjects[detail.subShapeNum];
   for (S32 i = first; i < end; ++i)
      if (QSMesh* mesh = mMeshObjects[size_t(i)].getMesh(detail.objectDetailNum))
         visit(i, mesh);
}

namespace QSSnapshot
{
// The bitmap's pixels from the same view read back over black and over
// white (RGB rows of sourceWidth, top row first), factor x factor source
// pixels to each: the colour over black divided by the coverage, clamped to
// 255, and the coverage as alpha.
void combine(const U8* black, const U8* white, U32 sourceWidth, U32 factor, GBitmap& out);
} // namespace QSSnapshot
