// The shape's completion after a read or an import, its look-ups, its names,
// its sequence records and the check of every index it holds.
#include "qs/qsShape.h"

#include "core/stream.h"
#include "qs/qsLastDetail.h"
#include "qs/qsMaterialList.h"

#include <strings.h>
#include <vector>

// Completes, searches, checks and takes down a loaded shape. checkIndices tests the ranges that
// nodes, objects, meshes and sequences refer to, and it must pass before init, which follows those
// indices untested to build the child, object and decal chains, the fade widths, polygon counts,
// merge buffer layout and translucency marks. Sequence::read takes one record in the layout of the
// given version. Names are held once in a shared list, and the other records refer to them by
// index, with -1 for none.
QSShape::QSShape() = default;

QSShape::~QSShape()
{
   destroyMeshes();
   // The billboard details are owned by the shape and were allocated one by one, unlike the
   // meshes.
   for (QSLastDetail* detail : mBillboardDetails)
      delete detail;
}

void QSShape::destroyMeshes()
{
   // The meshes live in the memory block: destroyed in place, freed with it.
   for (S32 i = 0; i < mNumMeshes && mMeshes; ++i)
   {
      // The destructor is called directly, as delete would try to free an address inside the
      // block.
      if (mMeshes[i].mesh)
         mMeshes[i].mesh->~QSMesh();
      if (mMeshes[i].decal)
         mMeshes[i].decal->~QSDecalMesh();
      mMeshes[i] = QSMeshSlot();
   }
   // The storage goes only after the loop, because the destructors still use the meshes in it.
   // With the pointer and count cleared, a second call finds nothing to destroy.
   mMeshes = nullptr;
   mNumMeshes = 0;
   mMemoryBlock.reset();
   mFileBuffer.reset();
   mConvertedWords = QSUnzeroedVector<S32>();
   mConvertedHalves = QSUnzeroedVector<S16>();
}

// Names

S32 QSShape::findName(const char* name) const
{
   // Case is ignored, so "Arm" finds "arm", and the first match wins.
   for (U32 i = 0; i < mNames.count(); ++i)
      if (strcasecmp(mNames[i], name) == 0)
         return S32(i);
   return -1;
}

const char* QSShape::getName(S32 nameIndex) const
{
   // Only negative indices are handled here; an upper bound is the caller's duty, and checkIndices
   // tests the stored ones.
   return nameIndex < 0 ? "" : mNames[U32(nameIndex)];
}

S32 QSShape::findNode(S32 nameIndex) const
{
   // Several nodes may share a name, and the first is returned. An index of -1 matches a node
   // without a name.
   for (S32 i = 0; i < mNumNodes; ++i)
      if (mNodes[i].nameIndex == nameIndex)
         return i;
   return -1;
}

S32 QSShape::findSequence(S32 nameIndex) const
{
   for (U32 i = 0; i < mSequences.count(); ++i)
      if (mSequences[i].nameIndex == nameIndex)
         return S32(i);
   return -1;
}

S32 QSShape::findDetail(S32 nameIndex) const
{
   for (S32 i = 0; i < mNumDetails; ++i)
      if (mDetails[i].nameIndex == nameIndex)
         return i;
   return -1;
}

// False means the length or the characters could not be read. True with an index of -1 means an
// empty name or, when add is false, one the shape does not have.
bool QSShape::readName(Stream& stream, bool add, S32* index)
{
   S32 length = 0;
   char name[256];
   if (!stream.read(&length) || length < 0 || length > 255 || !stream.readExactly(U32(length), name))
      return false;
   name[length] = 0;
   *index = -1;
   if (length == 0)
      return true;
   *index = add ? findOrAddName(name) : findName(name);
   return true;
}

S32 QSShape::findOrAddName(const char* name)
{
   const S32 index = findName(name);
   if (index >= 0)
      return index;
   // The interned pointer is kept, not the argument, which may be a buffer on the caller's stack
   // as in readName.
   mNames.pushBack(StringTable::intern(name));
   return S32(mNames.count() - 1);
}

// Sequence records

namespace
{
bool readIntegerSet(Stream& stream, QSIntegerSet& set)
{
   U32 ignored = 0;
   U32 count = 0;
   // The first word is dropped and the second says how many words follow. It is tested before the
   // loop stores any of them.
   if (!stream.read(&ignored) || !stream.read(&count) || count > QSIntegerSet::WordCount)
      return false;
   // The file may hold fewer words than the set, so the rest must be cleared beforehand.
   set.clearAll();
   for (U32 i = 0; i < count; ++i)
      if (!stream.read(&set.words[i]))
         return false;
   return true;
}
} // namespace

bool QSShape::Sequence::read(Stream& stream, S32 version, bool readNameIndex)
{
   *this = Sequence();
   // Failures collect in ok through the fixed fields and are tested once, before the sets are
   // read.
   bool ok = true;
   if (readNameIndex)
      ok = stream.read(&nameIndex);
   else
      nameIndex = -1;
   flags = 0;
   if (version >= 22)
      ok = stream.read(&flags) && ok;
   if (version > 16)
      ok = stream.read(&numKeyframes) && ok;
   else
   {
      // Older records give a first and an end keyframe: 40 and 52 make 12 keyframes. The start is
      // kept in baseRotation, where moveOlderSequence expects it.
      S32 start = 0, end = 0;
      ok = stream.read(&start) && stream.read(&end) && ok;
      // A count past S32 reads as none left: checkIndices refuses it.
      if (__builtin_sub_overflow(end, start, &numKeyframes))
         numKeyframes = -1;
      baseRotation = start;
   }
   ok = stream.read(&duration) && ok;
   if (version < 22)
   {
      // Before version 22 three booleans stand in place of the flags word, so such a sequence
      // carries no scale flag.
      bool blend = false, cyclic = false, path = false;
      ok = stream.read(&blend) && stream.read(&cyclic) && stream.read(&path) && ok;
      flags = (blend ? U32(Blend) : 0u) | (cyclic ? U32(Cyclic) : 0u) | (path ? U32(MakePath) : 0u);
   }
   ok = stream.read(&priority) && stream.read(&firstGroundFrame) && stream.read(&numGroundFrames) && ok;
   if (version >= 22)
      ok = stream.read(&baseRotation) && stream.read(&baseTranslation) && stream.read(&baseScale) && ok;
   else if (version >= 17)
   {
      // Versions 17 to 21 store one base for rotations and translations together.
      ok = stream.read(&baseRotation) && ok;
      baseTranslation = baseRotation;
   }
   if (version >= 17)
      ok = stream.read(&baseObjectState) && stream.read(&baseDecalState) && ok;
   if (version >= 9)
      ok = stream.read(&firstTrigger) && stream.read(&numTriggers) && ok;
   if (version >= 8)
      ok = stream.read(&toolBegin) && ok;
   if (!ok)
      return false;

   // Takes the sets that versions before 17 hold but the shape does not keep; they must still be
   // read to reach what follows.
   QSIntegerSet dropped;
   if (!readIntegerSet(stream, rotationMatters))
      return false;
   // Before version 22 one set serves both rotations and translations, and no scale set is read.
   if (version >= 22)
   {
      if (!readIntegerSet(stream, translationMatters) || !readIntegerSet(stream, scaleMatters))
         return false;
   }
   else
      translationMatters = rotationMatters;
   if (version < 17 && !readIntegerSet(stream, dropped))
      return false;
   if (version > 10 && !readIntegerSet(stream, decalMatters))
      return false;
   if (version > 5 && !readIntegerSet(stream, iflMatters))
      return false;
   if (!readIntegerSet(stream, visMatters) || !readIntegerSet(stream, frameMatters) ||
       !readIntegerSet(stream, matFrameMatters))
      return false;
   if (version < 17 && !readIntegerSet(stream, dropped))
      return false;
   computeDirtyFlags();
   return true;
}

void QSShape::Sequence::computeDirtyFlags()
{
   // Derived from the masks and never read from a file, so it has to be computed again whenever a
   // mask changes.
   dirtyFlags = 0;
   if (rotationMatters.testAny() || translationMatters.testAny() || scaleMatters.testAny())
      dirtyFlags |= TransformDirty;
   if (visMatters.testAny())
      dirtyFlags |= VisDirty;
   if (frameMatters.testAny())
      dirtyFlags |= FrameDirty;
   if (matFrameMatters.testAny())
      dirtyFlags |= MatFrameDirty;
   if (decalMatters.testAny())
      dirtyFlags |= DecalDirty;
   if (iflMatters.testAny())
      dirtyFlags |= IflDirty;
}

// Completion

void QSShape::init()
{
   // Each list is appended to at its end, kept in tails so that a node with
   // many children costs no more than one with few.
   std::vector<S32> tails(size_t(mNumNodes), -1);
   // Cleared in a loop of its own: the next loop writes to parents and earlier siblings, and a
   // parent may come after its child, so clearing there would wipe links just made.
   for (S32 i = 0; i < mNumNodes; ++i)
      mNodes[i].firstObject = mNodes[i].firstChild = mNodes[i].nextSibling = -1;
   for (S32 i = 0; i < mNumNodes; ++i)
   {
      const S32 parent = mNodes[i].parentIndex;
      if (parent < 0)
         continue;
      // If nodes 1, 2 and 4 have parent 0, then 0's firstChild is 1, 1's nextSibling is 2 and 2's
      // is 4. Chains therefore run in rising index order.
      S32& tail = tails[size_t(parent)];
      (tail < 0 ? mNodes[parent].firstChild : mNodes[tail].nextSibling) = i;
      tail = i;
   }

   tails.assign(size_t(mNumNodes), -1);
   for (S32 i = 0; i < mNumObjects; ++i)
      mObjects[i].nextSibling = mObjects[i].firstDecal = -1;
   for (S32 i = 0; i < mNumObjects; ++i)
   {
      // An object without a node joins no chain.
      const S32 node = mObjects[i].nodeIndex;
      if (node < 0)
         continue;
      S32& tail = tails[size_t(node)];
      (tail < 0 ? mNodes[node].firstObject : mObjects[tail].nextSibling) = i;
      tail = i;
   }
   tails.assign(size_t(mNumObjects), -1);
   for (S32 i = 0; i < mNumDecals; ++i)
      mDecals[i].nextSibling = -1;
   for (S32 i = 0; i < mNumDecals; ++i)
   {
      // Needs no test for a negative index, since checkIndices refuses a decal without an object.
      const S32 object = mDecals[i].objectIndex;
      S32& tail = tails[size_t(object)];
      (tail < 0 ? mObjects[object].firstDecal : mDecals[tail].nextSibling) = i;
      tail = i;
   }

   // The animated materials' lists, once read, stay read.
   mFlags &= U32(IflInit);
   for (const Sequence& sequence : mSequences)
   {
      const U32 kind = sequence.flags & Sequence::AnyScale;
      // A sequence with several scale bits counts as its most general kind. The shape keeps a
      // single kind, the highest value met, replacing a lower one instead of adding to it.
      const U32 largest = kind & ArbitraryScale ? ArbitraryScale : kind & AlignedScale ? AlignedScale : kind;
      if (largest > (mFlags & ScaleKindMask))
         mFlags = (mFlags & ~U32(ScaleKindMask)) | largest;
   }

   // These are the a and b of crossFadeDraws. With -1 for both, or 0 and -1, any i from 0 up
   // exceeds a + b and the level draws alone. With 0.15 and 0.1 the next level fades in as i falls
   // from 0.25 to 0.1, and the current one fades out from there to 0.
   for (S32 k = 0; k < mNumDetails; ++k)
   {
      if (mDetails[k].size < 0)
         mAlphaIn[k] = mAlphaOut[k] = 0;
      else if (k + 1 == mNumDetails || mDetails[k + 1].size < 0)
      {
         mAlphaIn[k] = 0;
         mAlphaOut[k] = -1;
      }
      else if (mDetails[k + 1].subShapeNum >= 0)
         mAlphaIn[k] = mAlphaOut[k] = -1;
      else
      {
         mAlphaIn[k] = 0.15f;
         mAlphaOut[k] = 0.1f;
      }
   }

   for (S32 k = 0; k < mNumDetails; ++k)
   {
      Detail& detail = mDetails[k];
      const S32 sub = detail.subShapeNum;
      if (sub < 0)
         continue;
      // Summed in 64 bits and capped at the largest S32 when stored.
      S64 polys = 0;
      const S32 start = mSubShapeFirstObject[sub];
      const S32 end = start + mSubShapeNumObjects[sub];
      for (S32 i = start; i < end; ++i)
      {
         const Object& object = mObjects[i];
         // An object with too few meshes for this level adds nothing to the count.
         if (detail.objectDetailNum >= 0 && detail.objectDetailNum < object.numMeshes)
            if (QSMesh* mesh = mMeshes[object.startMeshIndex + detail.objectDetailNum].mesh)
               polys += mesh->getNumPolys();
      }
      detail.polyCount = polys > 0x7FFFFFFF ? 0x7FFFFFFF : S32(polys);
   }

   S32 total = 0;
   for (S32 i = 0; i < mNumObjects; ++i)
   {
      // An object's meshes share one stretch of the merge buffer, as long as the largest needs.
      // Meshes of 30 and 12 indices both start at total, and the next object starts 30 further on.
      S32 largest = 0;
      for (S32 j = 0; j < mObjects[i].numMeshes; ++j)
         if (QSMesh* mesh = mMeshes[mObjects[i].startMeshIndex + j].mesh)
         {
            mesh->mMergeBufferStart = total;
            if (S32(mesh->mNumMergeIndices) > largest)
               largest = S32(mesh->mNumMergeIndices);
         }
      total += largest;
   }
   mMergeBufferSize = total;

   initTranslucency();
}

void QSShape::initTranslucency()
{
   // Cleared first, so that running this again can also turn the flag off.
   mFlags &= ~U32(HasTranslucency);
   const U32 materialCount = mMaterialList ? mMaterialList->mFlags.count() : 0;
   for (S32 sub = 0; sub < mNumSubShapes; ++sub)
   {
      const S32 start = mSubShapeFirstObject[sub];
      const S32 end = start + mSubShapeNumObjects[sub];
      // Without a translucent object the mark stays at the end: three objects from 4 give 7, an
      // empty range of translucent ones.
      mSubShapeFirstTranslucentObject[sub] = end;
      bool found = false;
      for (S32 i = start; i < end && !found; ++i)
      {
         for (S32 j = 0; j < mObjects[i].numMeshes && !found; ++j)
         {
            const QSMesh* mesh = mMeshes[mObjects[i].startMeshIndex + j].mesh;
            for (U32 p = 0; mesh && p < mesh->mNumPrimitives && !found; ++p)
            {
               const U32 matIndex = mesh->mPrimitives[p].matIndex;
               if (matIndex & QSPrimitive::NoMaterial)
                  continue;
               const U32 material = matIndex & QSPrimitive::MaterialMask;
               // A material index past the flags counts as opaque.
               if (material < materialCount && (mMaterialList->mFlags[material] & QSMaterialList::Translucent))
                  found = true;
            }
         }
         // Every loop here but the outermost tests found, so one hit ends them all while i is
         // still the object that holds it.
         if (found)
         {
            mSubShapeFirstTranslucentObject[sub] = i;
            mFlags |= HasTranslucency;
         }
      }
   }
}

// Checks

namespace
{
// The upper bound is excluded. A low of -1 lets an index mean "none", while a low of 0 demands a
// real one.
bool inRange(S64 value, S64 low, S64 high) { return value >= low && value < high; }
// A range of nothing is never read, wherever it starts.
bool rangeInside(S64 start, S64 count, S64 total) { return count == 0 || (start >= 0 && count > 0 && start + count <= total); }
} // namespace

bool QSShape::checkIndices() const
{
   const S64 names = mNames.count();
   const S64 materials = mMaterialList ? mMaterialList->size() : 0;
   auto nameOk = [names](S32 index) { return inRange(index, -1, names); };
   for (S32 i = 0; i < mNumNodes; ++i)
      if (!nameOk(mNodes[i].nameIndex) || !inRange(mNodes[i].parentIndex, -1, mNumNodes))
         return false;
   for (S32 i = 0; i < mNumObjects; ++i)
   {
      const Object& o = mObjects[i];
      if (!nameOk(o.nameIndex) || !inRange(o.nodeIndex, -1, mNumNodes) ||
          !rangeInside(o.startMeshIndex, o.numMeshes, mNumMeshes))
         return false;
   }
   for (S32 i = 0; i < mNumDecals; ++i)
   {
      const Decal& d = mDecals[i];
      if (!nameOk(d.nameIndex) || !inRange(d.objectIndex, 0, mNumObjects) ||
          !rangeInside(d.startMeshIndex, d.numMeshes, mNumMeshes))
         return false;
   }
   // Without a material list materials is 0, so a single animated material fails the check.
   for (S32 i = 0; i < mNumIflMaterials; ++i)
      if (!nameOk(mIflMaterials[i].nameIndex) || !inRange(mIflMaterials[i].materialSlot, 0, materials))
         return false;
   for (S32 i = 0; i < mNumSubShapes; ++i)
      if (!rangeInside(mSubShapeFirstNode[i], mSubShapeNumNodes[i], mNumNodes) ||
          !rangeInside(mSubShapeFirstObject[i], mSubShapeNumObjects[i], mNumObjects) ||
          !rangeInside(mSubShapeFirstDecal[i], mSubShapeNumDecals[i], mNumDecals))
         return false;
   // Only the upper bound is tested, because a level may have a negative sub-shape; init skips
   // those when it counts polygons.
   for (S32 i = 0; i < mNumDetails; ++i)
      if (!nameOk(mDetails[i].nameIndex) || mDetails[i].subShapeNum >= mNumSubShapes)
         return false;
   if (mNumObjectStates < mNumObjects || mNumDecalStates < mNumDecals)
      return false;
   if (mMaterialList)
      for (U32 i = 0; i < mMaterialList->size(); ++i)
         if (!inRange(mMaterialList->mReflectanceMaps[i], -1, materials) ||
             !inRange(mMaterialList->mBumpMaps[i], -1, materials) || !inRange(mMaterialList->mDetailMaps[i], -1, materials))
            return false;

   // Meshes hold node and material indices of their own and check them against the shape's counts.
   QSMeshLimits limits;
   limits.materialCount = U32(materials);
   limits.nodeCount = U32(mNumNodes);
   for (S32 i = 0; i < mNumMeshes; ++i)
   {
      const QSMeshSlot& slot = mMeshes[i];
      if ((slot.mesh && !slot.mesh->check(limits)) || (slot.decal && !slot.decal->check(limits)))
         return false;
   }

   for (const Sequence& s : mSequences)
   {
      if (!nameOk(s.nameIndex))
         return false;
      const QSIntegerSet* masks[] = {&s.rotationMatters, &s.translationMatters, &s.scaleMatters, &s.visMatters,
                                     &s.frameMatters,    &s.matFrameMatters,    &s.decalMatters, &s.iflMatters};
      bool any = false;
      for (const QSIntegerSet* mask : masks)
         any = any || mask->testAny();
      // A sequence that animates nothing may have no keyframes. The -1 that Sequence::read stores
      // for an overflowing count is refused here.
      if (s.numKeyframes < 0 || (any && s.numKeyframes < 1))
         return false;
      if (S64(s.rotationMatters.end()) > mNumNodes || S64(s.translationMatters.end()) > mNumNodes ||
          S64(s.scaleMatters.end()) > mNumNodes || S64(s.visMatters.end()) > mNumObjects ||
          S64(s.frameMatters.end()) > mNumObjects || S64(s.matFrameMatters.end()) > mNumObjects ||
          S64(s.decalMatters.end()) > mNumDecals || S64(s.iflMatters.end()) > mNumIflMaterials)
         return false;
      // Widened so that the products of mask counts and keyframes below are made in 64 bits.
      const S64 keys = s.numKeyframes;
      // An object has one run of states however many of the three masks name it. Visibility on
      // objects 0 and 1 and frames on 1 and 2 make three objects, so 5 keyframes need 15 states
      // from baseObjectState.
      QSIntegerSet objects = s.visMatters;
      objects.unite(s.frameMatters);
      objects.unite(s.matFrameMatters);
      if (!rangeInside(s.baseRotation, s.rotationMatters.count() * keys, mNodeRotations.count()) ||
          !rangeInside(s.baseTranslation, s.translationMatters.count() * keys, mNodeTranslations.count()) ||
          !rangeInside(s.baseObjectState, objects.count() * keys, mNumObjectStates) ||
          !rangeInside(s.baseDecalState, s.decalMatters.count() * keys, mNumDecalStates) ||
          !rangeInside(s.firstGroundFrame, s.numGroundFrames, mGroundTranslations.count()) ||
          !rangeInside(s.firstGroundFrame, s.numGroundFrames, mGroundRotations.count()) ||
          !rangeInside(s.firstTrigger, s.numTriggers, mTriggers.count()))
         return false;
      // The flags decide which pools baseScale must fit. Arbitrary scale uses one index for both
      // factors and rotations, so both pools have to cover the run.
      const S64 scaleKeys = s.scaleMatters.count() * keys;
      if (((s.flags & Sequence::UniformScale) && !rangeInside(s.baseScale, scaleKeys, mNodeUniformScales.count())) ||
          ((s.flags & Sequence::AlignedScale) && !rangeInside(s.baseScale, scaleKeys, mNodeAlignedScales.count())) ||
          ((s.flags & Sequence::ArbitraryScale) &&
           (!rangeInside(s.baseScale, scaleKeys, mNodeArbitraryScaleFactors.count()) ||
            !rangeInside(s.baseScale, scaleKeys, mNodeArbitraryScaleRots.count()))))
         return false;
   }
   return true;
}
