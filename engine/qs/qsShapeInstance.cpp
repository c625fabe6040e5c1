// Making a shape instance: its object, decal and animated-material
// instances, its material list and textures, the last detail-mapped level
// and the collision-name check; and its threads' bookkeeping.
#include "qs/qsShapeInstance.h"

#include "console/console.h"
#include "core/resourceObject.h"
#include "qs/qsMaterialList.h"
#include "qs/qsThread.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <strings.h>

// Builds one instance's own state over a shared shape and keeps the threads that animate it. The
// constructor sets the material list first because the search for detail-mapped levels reads it,
// and an unresolved shape leaves the instance without objects or nodes. Threads belong to the
// instance. Starting, switching and ending them keeps the dirty flags, the scale flag and the
// three transition node sets in step with the thread lists.
QSShapeInstance::QSShapeInstance(const ResourceRef& shape, bool loadMaterials) : mShapeResource(shape)
{
   mShape = mShapeResource.as<QSShape>();
   if (!mShape)
      return;
   if (loadMaterials)
      setMaterialList(mShape->mMaterialList.get());
   buildInstanceData(loadMaterials);
   computeLastDetailMapped();
   animateSubtrees(true);
   if (loadMaterials)
      mShape->setupBillboardDetails(this);
   checkCollisionNames();
}

QSShapeInstance::~QSShapeInstance()
{
   // destroyThread takes the thread out of mThreadList, which is what ends this loop.
   while (!mThreadList.empty())
      destroyThread(mThreadList.back());
   // Only a list made by cloneMaterialList is deleted; a list that was passed in stays with its
   // owner.
   if (mOwnMaterialList)
      delete mMaterialList;
   mMaterialList = nullptr;
}

void QSShapeInstance::buildInstanceData(bool loadMaterials)
{
   const QSShape& shape = *mShape;
   // The array gets its final size before the decals below store pointers into it; resizing it
   // later would leave those pointers dangling.
   mMeshObjects.assign(size_t(shape.mNumObjects), MeshObjectInstance());
   for (S32 i = 0; i < shape.mNumObjects; ++i)
   {
      const QSShape::Object& object = shape.mObjects[i];
      MeshObjectInstance& instance = mMeshObjects[size_t(i)];
      instance.object = &object;
      instance.nodeIndex = object.nodeIndex;
      // An object without meshes gets a null list, which getMesh checks before it indexes.
      instance.meshList = object.numMeshes > 0 ? &shape.mMeshes[object.startMeshIndex] : nullptr;
      const QSShape::ObjectState& state = shape.mObjectStates[i];
      instance.visible = state.vis;
      instance.frame = state.frameIndex;
      instance.matFrame = state.matFrameIndex;
   }

   mDecalObjects.assign(size_t(shape.mNumDecals), DecalObjectInstance());
   for (S32 i = 0; i < shape.mNumDecals; ++i)
   {
      const QSShape::Decal& decal = shape.mDecals[i];
      DecalObjectInstance& instance = mDecalObjects[size_t(i)];
      instance.decal = &decal;
      instance.target = &mMeshObjects[size_t(decal.objectIndex)];
      instance.nodeIndex = instance.target->nodeIndex;
      instance.frame = shape.mDecalStates[i].frameIndex;
      for (S32 j = 0; j < decal.numMeshes; ++j)
      {
         QSDecalMesh* mesh = shape.mMeshes[decal.startMeshIndex + j].decal;
         QSMesh* target = instance.target->getMesh(j);
         // The target is written into the shape's own decal mesh, so it is shared by the instances
         // of that shape.
         if (mesh && target)
            mesh->mTargetMesh = target;
         // A null entry is kept for a missing pair so that index j still matches the object's
         // detail number.
         instance.meshes.push_back(mesh && target ? mesh : nullptr);
      }
   }

   if (loadMaterials)
   {
      mIflMaterialInstances.assign(size_t(shape.mNumIflMaterials), IflInstance());
      for (S32 i = 0; i < shape.mNumIflMaterials; ++i)
      {
         mIflMaterialInstances[size_t(i)].material = &shape.mIflMaterials[i];
         mIflMaterialInstances[size_t(i)].frame = -1;
      }
   }

   mNodeTransforms.assign(size_t(shape.mNumNodes), Matrix4F());
   // One word of dirty bits for each sub-shape; setDirty and clearDirty change them all together.
   mDirtyFlags.assign(size_t(shape.mNumSubShapes), 0);
}

// The detail number counts from the object's first mesh: with 3 meshes, 0 to 2 are looked up,
// while -1 and 3 give null. An entry in range can be null too, so callers test the result.
QSMesh* QSShapeInstance::MeshObjectInstance::getMesh(S32 objectDetail) const
{
   if (!meshList || objectDetail < 0 || objectDetail >= object->numMeshes)
      return nullptr;
   return meshList[objectDetail].mesh;
}

void QSShapeInstance::MeshObjectInstance::render(S32 objectDetail, QSMaterialList* materials)
{
   if (QSMesh* mesh = getMesh(objectDetail))
      mesh->render(frame, matFrame, materials);
}

void QSShapeInstance::setMaterialList(QSMaterialList* list)
{
   // The owned copy is freed before the new list is taken, so the caller has to pass a different
   // list.
   if (mOwnMaterialList)
      delete mMaterialList;
   mOwnMaterialList = false;
   mMaterialList = list;
   if (!list || !mShape)
      return;
   const ResourceObject* object = mShapeResource.object();
   const char* folder = object && object->path ? object->path : "";
   // The shape's animated materials go with its own list, so they are not read for a list from
   // elsewhere.
   if (list == mShape->mMaterialList.get())
      mShape->readIflMaterials(folder);
   // The texture kind and clamping are set before the load so that they are in place when the
   // textures are requested.
   list->setTextureKind(HeldTexture);
   list->setClamp(true);
   list->loadAllTextures(*folder ? folder : nullptr);
}

// Gives the instance a private copy, so that later changes to its materials leave the shape's list
// alone. A second call does nothing, and without a list there is nothing to copy.
void QSShapeInstance::cloneMaterialList()
{
   if (mOwnMaterialList || !mMaterialList)
      return;
   mMaterialList = new QSMaterialList(*mMaterialList);
   mOwnMaterialList = true;
}

void QSShapeInstance::computeLastDetailMapped()
{
   // -1 means that no level has a detail map, which is also the result without a material list.
   mLastDetailMapped = -1;
   if (!mMaterialList)
      return;
   const QSMaterialList& materials = *mMaterialList;
   for (S32 level = 0; level < mShape->mNumDetails; ++level)
      forEachLevelMesh(mShape->mDetails[level], [&](S32, QSMesh* mesh) {
         for (U32 p = 0; p < mesh->mNumPrimitives; ++p)
         {
            // The word packs flags together with the material index, so the index is masked out
            // and then checked against the list's size.
            const U32 word = mesh->mPrimitives[p].matIndex;
            const U32 index = word & QSPrimitive::MaterialMask;
            if (!(word & QSPrimitive::NoMaterial) && index < materials.mDetailMaps.count() &&
                materials.mDetailMaps[index] >= 0)
            {
               mesh->mMeshType |= QSMesh::HasDetailTexture;
               // Keeps the highest level number: if levels 0 and 2 have detail maps and level 1
               // has none, the result is 2.
               mLastDetailMapped = std::max(mLastDetailMapped, level);
               // This leaves only the callback for the current mesh; one detail-mapped primitive
               // is enough to mark it.
               return;
            }
         }
      });
}

std::string QSShapeInstance::getShapeName() const
{
   const ResourceObject* object = mShapeResource.object();
   std::string file = object && object->name ? object->name : "";
   // The extension is matched in any case, so "Crate.QSF" becomes "Crate"; other names are
   // returned whole.
   if (file.size() >= 4 && strcasecmp(file.c_str() + file.size() - 4, ".qsf") == 0)
      file.resize(file.size() - 4);
   return file;
}

void QSShapeInstance::checkCollisionNames()
{
   const std::string file = getShapeName();
   for (S32 n = 1; n <= 16; ++n)
   {
      char name[32];
      std::snprintf(name, sizeof(name), "Collision-%d", n);
      const S32 nameIndex = mShape->findName(name);
      if (nameIndex < 0)
         continue;
      // The name can be in the shape's table without belonging to a detail level.
      const S32 level = mShape->findDetail(nameIndex);
      if (level < 0)
         continue;
      forEachLevelMesh(mShape->mDetails[level], [&](S32 object, QSMesh*) {
         const char* objectName = mShape->getName(mShape->mObjects[object].nameIndex);
         // The prefixes are compared without regard to case, so "collider" passes and "Box" is
         // reported. The check only prints; the shape stays usable.
         if (strncasecmp(objectName, "Col", 3) != 0 && strncasecmp(objectName, "LOSCol", 6) != 0)
            Con::printError("%s.qsf - Collision mesh names should start with Col or LOSCol, encountered '%s' in "
                            "detail level %d",
                            file.c_str(), objectName, level);
      });
   }
}

void QSShapeInstance::setCurrentDetail(S32 detail, F32 intraDetail)
{
   mCurrentDetail = detail;
   // Clamps to 0 through 1: 1.5 becomes 1 and -0.2 becomes 0. A NaN fails both comparisons and
   // also becomes 0.
   mCurrentIntraDetail = intraDetail > 1.0f ? 1.0f : intraDetail > 0.0f ? intraDetail : 0.0f;
}

void QSShapeInstance::setFadeAlpha(F32 alpha)
{
   mFadeAlpha = alpha;
   // An alpha just under 1 still counts as opaque: 0.995 does, 0.98 does not.
   mDrawTranslucent = alpha < 0.99f;
}

// Threads.

QSThread* QSShapeInstance::addThread()
{
   // The new thread starts on sequence 0, so the shape needs at least one sequence.
   if (!mShape || mShape->mSequences.count() == 0)
      return nullptr;
   QSThread* thread = new QSThread(this);
   mThreadList.push_back(thread);
   thread->setSequence(0, 0.0f);
   setDirty(AllDirtyMask);
   recomputeScaleAnimated();
   return thread;
}

void QSShapeInstance::destroyThread(QSThread* thread)
{
   if (!thread)
      return;
   // This has to come before the delete, because it reads the thread and drops it from
   // mTransitionThreads, whose entries are dereferenced later.
   clearTransition(thread);
   mThreadList.erase(std::remove(mThreadList.begin(), mThreadList.end(), thread), mThreadList.end());
   delete thread;
   setDirty(AllDirtyMask);
   // Runs after the erase so that the removed thread's sequence no longer counts.
   recomputeScaleAnimated();
}

void QSShapeInstance::recomputeScaleAnimated()
{
   mScaleAnimated = false;
   for (const QSThread* thread : mThreadList)
      if (thread->mSequence && (thread->mSequence->flags & QSShape::Sequence::AnyScale))
         mScaleAnimated = true;
}

bool QSShapeInstance::setSequence(QSThread* thread, S32 sequenceIndex, F32 position)
{
   // Only the low 24 bits are the index, and the thread receives the full value: 0x01000002 is
   // checked as sequence 2. An index of -1 becomes 16777215 and fails the range check.
   if (!thread || U32(sequenceIndex & 0xFFFFFF) >= mShape->mSequences.count())
      return false;
   // Runs while the thread still has its old sequence, so the nodes in transition are animated
   // from that state before it changes.
   if (!mTransitionThreads.empty())
      animateNodeSubtrees(true);
   thread->setSequence(sequenceIndex, position);
   setDirty(AllDirtyMask);
   // One scaling sequence is enough to set the flag, but clearing it takes a scan of all threads,
   // since another may still scale.
   if (thread->mSequence->flags & QSShape::Sequence::AnyScale)
      mScaleAnimated = true;
   else if (mScaleAnimated)
      recomputeScaleAnimated();
   updateTransitions();
   return true;
}

bool QSShapeInstance::transitionToSequence(QSThread* thread, S32 sequenceIndex, F32 position, F32 duration,
                                           bool continuePlaying)
{
   if (!thread || U32(sequenceIndex & 0xFFFFFF) >= mShape->mSequences.count())
      return false;
   animateNodeSubtrees(true);
   thread->transitionToSequence(sequenceIndex, position, duration, continuePlaying);
   setDirty(AllDirtyMask);
   if (thread->mSequence->flags & QSShape::Sequence::AnyScale)
      mScaleAnimated = true;
   else if (mScaleAnimated)
      recomputeScaleAnimated();
   // mSequence is already the new sequence here, so the sets gain the nodes of both: if the old
   // one moves nodes 1 and 2 and the new one 2 and 3, all three are in transition.
   mTransitionRotationNodes.unite(thread->mTransition.oldRotationNodes);
   mTransitionRotationNodes.unite(thread->mSequence->rotationMatters);
   mTransitionTranslationNodes.unite(thread->mTransition.oldTranslationNodes);
   mTransitionTranslationNodes.unite(thread->mSequence->translationMatters);
   mTransitionScaleNodes.unite(thread->mTransition.oldScaleNodes);
   mTransitionScaleNodes.unite(thread->mSequence->scaleMatters);
   // A thread that starts another transition before the first ends stays in the list once.
   if (std::find(mTransitionThreads.begin(), mTransitionThreads.end(), thread) == mTransitionThreads.end())
      mTransitionThreads.push_back(thread);
   updateTransitions();
   return true;
}

void QSShapeInstance::clearTransition(QSThread* thread)
{
   // Lets destroyThread call this for a thread that is not in transition.
   if (!thread->mTransition.inTransition)
      return;
   if (mTransitionThreads.size() > 1)
      animateNodeSubtrees(true);
   thread->mTransition.inTransition = false;
   mTransitionThreads.erase(std::remove(mTransitionThreads.begin(), mTransitionThreads.end(), thread),
                            mTransitionThreads.end());
   // The sets are rebuilt from the remaining threads, because a node of the ended transition may
   // also belong to another one.
   mTransitionRotationNodes.clearAll();
   mTransitionTranslationNodes.clearAll();
   mTransitionScaleNodes.clearAll();
   for (const QSThread* t : mTransitionThreads)
   {
      mTransitionRotationNodes.unite(t->mTransition.oldRotationNodes);
      mTransitionRotationNodes.unite(t->mSequence->rotationMatters);
      mTransitionTranslationNodes.unite(t->mTransition.oldTranslationNodes);
      mTransitionTranslationNodes.unite(t->mSequence->translationMatters);
      mTransitionScaleNodes.unite(t->mTransition.oldScaleNodes);
      mTransitionScaleNodes.unite(t->mSequence->scaleMatters);
   }
   setDirty(ThreadDirty);
   updateTransitions();
}

void QSShapeInstance::advanceTime(F32 seconds, QSThread* thread)
{
   thread->advanceTime(seconds);
}

void QSShapeInstance::setTriggerStateBit(U32 mask, bool on)
{
   if (on)
      mTriggerStates |= mask;
   else
      mTriggerStates &= ~mask;
}

bool QSShapeInstance::getTriggerState(U32 number, bool clear)
{
   // Trigger numbers start at 1: trigger 1 is bit 0 and trigger 32 is bit 31. The mask keeps the
   // shift below 32, so 33 wraps to bit 0. setTriggerStateBit takes a ready mask instead of a
   // number.
   const U32 bit = 1u << ((number - 1) & 31);
   const bool set = (mTriggerStates & bit) != 0;
   // Clearing on read lets a caller see each trigger once.
   if (clear)
      mTriggerStates &= ~bit;
   return set;
}

void QSShapeInstance::setDirty(U32 bits)
{
   for (U32& word : mDirtyFlags)
      word |= bits;
}

void QSShapeInstance::clearDirty(U32 bits)
{
   for (U32& word : mDirtyFlags)
      word &= ~bits;
}

void QSShapeInstance::updateSkin(QSSkinMesh* mesh) const
{
   // The skin follows whatever pose mNodeTransforms holds now, so the nodes have to be animated
   // first.
   mesh->updateSkin(mNodeTransforms.data());
}
