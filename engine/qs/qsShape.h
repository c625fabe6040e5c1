// QSShape: the shared, read-only 3-D shape loaded from a ".qsf" file: nodes,
// objects, decals, detail levels, sequences over their keyframe pools,
// triggers, names, materials and meshes. The fixed arrays and the meshes live
// in one memory block the reader sizes in a first pass and fills in a second;
// the meshes' larger arrays are used in place from the file's buffer, which the
// shape keeps; the pools, sequences, triggers and names are growable arrays.
#pragma once

#include "core/resourceInstance.h"
#include "core/stringTable.h"
#include "core/tVector.h"
#include "math/box3.h"
#include "math/point3.h"
#include "math/quat.h"
#include "platform/types.h"
#include "qs/qsIntegerSet.h"
#include "qs/qsMesh.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class QSMaterialList;

// An allocator for arrays a read fills right after they grow: new elements
// are left as they come instead of being zeroed first.
template <class T>
struct QSUnzeroedAllocator : std::allocator<T>
{
   template <class U>
   struct rebind
   {
      using other = QSUnzeroedAllocator<U>;
   };
   QSUnzeroedAllocator() = default;
   template <class U>
   QSUnzeroedAllocator(const QSUnzeroedAllocator<U>&) noexcept
   {
   }
   template <class U>
   void construct(U* at) noexcept(std::is_nothrow_default_constructible<U>::value)
   {
      ::new (static_cast<void*>(at)) U;
   }
   template <class U, class... Args>
   void construct(U* at, Args&&... args)
   {
      ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
   }
};
template <class T>
using QSUnzeroedVector = std::vector<T, QSUnzeroedAllocator<T>>;

class QSShapeAlloc;
class QSShapeInstance;
class QSLastDetail;
class Stream;

// A rotation stored as four S16 scaled by 32767.
struct Quat16
{
   static constexpr F32 Scale = 32767.0f;

   S16 x = 0;
   S16 y = 0;
   S16 z = 0;
   S16 w = 32767;

   Quat4F getQuat() const { return Quat4F(x / Scale, y / Scale, z / Scale, w / Scale); }
   void set(const Quat4F& q)
   {
      x = scaled(q.x);
      y = scaled(q.y);
      z = scaled(q.z);
      w = scaled(q.w);
   }
   // A blended pose may hold a unit component a rounding past 1, which
   // scaled would not fit in an S16; a NaN has no S16 at all and stores 0.
   static S16 scaled(F32 component)
   {
      if (std::isnan(component))
         return 0;
      return S16(std::clamp(component, -1.0f, 1.0f) * Scale);
   }
   bool operator==(const Quat16& other) const
   {
      return x == other.x && y == other.y && z == other.z && w == other.w;
   }
};

class QSShape : public ResourceInstance
{
public:
   static const S32 MaxVersion = 24;

   enum Flags : U32
   {
      UniformScale = 0x1,
      AlignedScale = 0x2,
      ArbitraryScale = 0x4,
      ScaleKindMask = 0x7,
      IflInit = 0x40,
      HasTranslucency = 0x80,
   };

   struct Node
   {
      S32 nameIndex;
      S32 parentIndex;
      S32 firstObject;
      S32 firstChild;
      S32 nextSibling;
   };
   struct Object
   {
      S32 nameIndex;
      S32 numMeshes;
      S32 startMeshIndex;
      S32 nodeIndex;
      S32 nextSibling;
      S32 firstDecal;
   };
   struct Decal
   {
      S32 nameIndex;
      S32 numMeshes;
      S32 startMeshIndex;
      S32 objectIndex;
      S32 nextSibling;
   };
   struct IflMaterial
   {
      S32 nameIndex;
      S32 materialSlot;
      S32 firstFrame;
      S32 firstFrameOffTimeIndex;
      S32 numFrames;
   };
   struct ObjectState
   {
      F32 vis;
      S32 frameIndex;
      S32 matFrameIndex;
   };
   struct DecalState
   {
      S32 frameIndex;
   };
   struct Detail
   {
      S32 nameIndex;
      S32 subShapeNum;
      S32 objectDetailNum;
      F32 size;
      F32 averageError;
      F32 maxError;
      S32 polyCount;
   };
   struct Trigger
   {
      static const U32 StateOn = 0x80000000;
      static const U32 InvertOnReverse = 0x40000000;
      static const U32 StateMask = 0x3FFFFFFF;
      U32 state;
      F32 pos;
   };
   struct Sequence
   {
      enum Flags : U32
      {
         UniformScale = 0x1,
         AlignedScale = 0x2,
         ArbitraryScale = 0x4,
         Blend = 0x8,
         Cyclic = 0x10,
         MakePath = 0x20,
         AnyScale = 0x7,
      };
      enum DirtyFlags : U32
      {
         TransformDirty = 0x1,
         VisDirty = 0x2,
         FrameDirty = 0x4,
         MatFrameDirty = 0x8,
         DecalDirty = 0x10,
         IflDirty = 0x20,
      };

      S32 nameIndex;
      S32 numKeyframes;
      F32 duration;
      S32 baseRotation;
      S32 baseTranslation;
      S32 baseScale;
      S32 baseObjectState;
      S32 baseDecalState;
      S32 firstGroundFrame;
      S32 numGroundFrames;
      S32 firstTrigger;
      S32 numTriggers;
      F32 toolBegin;
      QSIntegerSet rotationMatters;
      QSIntegerSet translationMatters;
      QSIntegerSet scaleMatters;
      QSIntegerSet visMatters;
      QSIntegerSet frameMatters;
      QSIntegerSet matFrameMatters;
      QSIntegerSet decalMatters;
      QSIntegerSet iflMatters;
      S32 priority;
      U32 flags;
      U32 dirtyFlags;

      // The record's form; false on a bad integer set or a short stream.
      bool read(Stream& stream, S32 version, bool readNameIndex);
      void computeDirtyFlags();
   };

   QSShape();
   ~QSShape() override;

   bool read(Stream& stream);
   bool importSequences(Stream& stream);

   S32 findName(const char* name) const;
   // -1 reads as the empty name.
   const char* getName(S32 nameIndex) const;
   S32 findNode(S32 nameIndex) const;
   S32 findSequence(S32 nameIndex) const;
   S32 findDetail(S32 nameIndex) const;
   // An S32 length (0 to 255) and that many bytes: -1 for an empty name, the
   // index of the name (appended when add is set and it is new), else -1.
   // False when the length is out of range or the stream short.
   bool readName(Stream& stream, bool add, S32* index);
   // The index of the name, appended (interned, letter case ignored) when new.
   S32 findOrAddName(const char* name);

   void init();
   void initTranslucency();
   // Whether every index the shape holds lies inside what it names.
   bool checkIndices() const;

   // Reads each animated material's list file "folder/name" once per shape:
   // a material and an off-time per frame; a missing list leaves the
   // material without frames, first frame its own slot.
   void readIflMaterials(const char* folder);
   // Once per shape: a billboard for each level whose packed description is
   // usable (the others print why they have none), rendered from the
   // instance; ordinary levels get null.
   void setupBillboardDetails(QSShapeInstance* instance);

   S32 getReadVersion() const { return mReadVersion; }
   const QSMeshSlot& meshSlot(S32 index) const { return mMeshes[index]; }
   QSMesh* getMesh(S32 index) const { return mMeshes[index].mesh; }

   // Fixed arrays, in the memory block.
   Node* mNodes = nullptr;
   S32 mNumNodes = 0;
   Object* mObjects = nullptr;
   S32 mNumObjects = 0;
   Decal* mDecals = nullptr;
   S32 mNumDecals = 0;
   IflMaterial* mIflMaterials = nullptr;
   S32 mNumIflMaterials = 0;
   ObjectState* mObjectStates = nullptr;
   S32 mNumObjectStates = 0;
   DecalState* mDecalStates = nullptr;
   S32 mNumDecalStates = 0;
   S32* mSubShapeFirstNode = nullptr;
   S32* mSubShapeFirstObject = nullptr;
   S32* mSubShapeFirstDecal = nullptr;
   S32* mSubShapeNumNodes = nullptr;
   S32* mSubShapeNumObjects = nullptr;
   S32* mSubShapeNumDecals = nullptr;
   S32 mNumSubShapes = 0;
   Detail* mDetails = nullptr;
   S32 mNumDetails = 0;
   Quat16* mDefaultRotations = nullptr;
   Point3F* mDefaultTranslations = nullptr;
   S32* mSubShapeFirstTranslucentObject = nullptr;
   QSMeshSlot* mMeshes = nullptr;
   S32 mNumMeshes = 0;
   F32* mAlphaIn = nullptr;
   F32* mAlphaOut = nullptr;

   Vector<Sequence> mSequences;
   Vector<Quat16> mNodeRotations;
   Vector<Point3F> mNodeTranslations;
   Vector<F32> mNodeUniformScales;
   Vector<Point3F> mNodeAlignedScales;
   Vector<Quat16> mNodeArbitraryScaleRots;
   Vector<Point3F> mNodeArbitraryScaleFactors;
   Vector<Quat16> mGroundRotations;
   Vector<Point3F> mGroundTranslations;
   Vector<Trigger> mTriggers;
   Vector<F32> mIflFrameOffTimes;
   Vector<QSLastDetail*> mBillboardDetails;
   Vector<StringEntry> mNames;

   std::unique_ptr<QSMaterialList> mMaterialList;

   F32 mRadius = 0;
   F32 mTubeRadius = 0;
   Point3F mCenter;
   Box3F mBounds;
   S32 mExporterVersion = 0;
   F32 mSmallestVisibleSize = 0;
   S32 mSmallestVisibleDL = 0;
   S32 mReadVersion = -1;
   U32 mFlags = 0;
   S32 mMergeBufferSize = 0;
   bool mSequencesConstructed = false;
   S32 mVertexBuffer = -1;
   S32 mCallbackKey = -1;
   Vector<S32> mPreviousMerge;
   bool mExportMerge = false;

private:
   // The block procedure both passes run.
   bool assembleShape(QSShapeAlloc& alloc);
   bool assembleMeshes(QSShapeAlloc& alloc, S32 skinCount);
   bool assembleOldSkins(QSShapeAlloc& alloc, S32 skinCount, S32 meshTableStart);
   void moveGroundFramesOutOfPools();
   bool readNames(QSShapeAlloc& alloc, S32 nameCount);
   bool readFromBuffers(const U8* words, U32 wordCount, const U8* halves, U32 halfCount, const U8* bytes,
                        U32 byteCount);
   bool readOldShape(Stream& stream);
   // A sequence of a sequence file before 22: its bases, keyframe runs and
   // ground frames moved onto the node states just appended.
   bool moveOlderSequence(Sequence& sequence, S32 version, S32 nodeCount, S32 poolBefore,
                          const std::vector<S32>& relocatedNodeStates);
   void destroyMeshes();

   std::unique_ptr<U8[]> mMemoryBlock;
   // The streams the meshes' arrays are used in place from: the file's buffer,
   // or an older file's converted words and half-words.
   std::unique_ptr<U8[]> mFileBuffer;
   QSUnzeroedVector<S32> mConvertedWords;
   QSUnzeroedVector<S16> mConvertedHalves;
};

// Registers the ".qsf" create function with the resource manager.
void registerShapeResourceType();
