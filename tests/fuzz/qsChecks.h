// What the shape fuzz targets do with a shape the reader accepted: walk every
// index a drawing or an animation would follow, each against the array it
// names, and stop the run at the first one outside it.
#pragma once

#include "qs/qsMaterialList.h"
#include "qs/qsShape.h"

#include <cstdio>
#include <cstdlib>

namespace QsChecks
{
// Aborts instead of returning a result, so code after a call may rely on the condition. The text
// in what completes the printed sentence.
inline void require(bool condition, const char* what)
{
   if (!condition)
   {
      std::fprintf(stderr, "an accepted shape holds %s\n", what);
      std::abort();
   }
}

// The arguments are 64 bits wide so that start + count cannot wrap for 32-bit fields. A range may
// end exactly at the total: start 6 with count 4 fits in 10, start 7 does not. An empty range
// passes whatever its start, even a negative one.
inline bool inside(S64 start, S64 count, S64 total) { return count == 0 || (start >= 0 && start + count <= total); }

// How many of a mesh's frames (or material frames) the walk along its
// indices visits: none without indices, which draw nothing of any frame,
// and one when a frame holds no vertices, as every frame then reads the same
// places. Otherwise each frame, until one lies past what the mesh holds,
// which stops the run: the count from the file is never walked further.
inline S32 framesToWalk(S32 frames, U32 indices, U32 perFrame)
{
   if (indices == 0 || frames <= 0)
      return 0;
   return perFrame == 0 ? 1 : frames;
}

// Primitives are checked for every kind of mesh. A sorted mesh then takes its own branch and
// returns, since each of its frames has its own first vertex and count, while the other kinds step
// through frames by one fixed stride.
inline void walkMesh(const QSMesh& mesh, U32 materials, S32 nodes)
{
   for (U32 p = 0; p < mesh.mNumPrimitives; ++p)
   {
      const QSPrimitive& primitive = mesh.mPrimitives[p];
      require(inside(primitive.start, primitive.numElements, mesh.mNumIndices), "a primitive past its indices");
      // The index shares its field with flag bits, which the mask strips. A primitive flagged
      // NoMaterial is let through; with an empty list, a primitive without the flag fails.
      if (!(primitive.matIndex & QSPrimitive::NoMaterial))
         require((primitive.matIndex & QSPrimitive::MaterialMask) < materials, "a material past the list");
   }
   if (mesh.getMeshType() == QSMeshSorted)
   {
      const QSSortedMesh& sorted = static_cast<const QSSortedMesh&>(mesh);
      for (U32 c = 0; c < sorted.mNumClusters; ++c)
      {
         const QSCluster& cluster = sorted.mClusters[c];
         // endPrimitive is one past the last, so 3 to 5 covers primitives 3 and 4.
         require(inside(cluster.startPrimitive, cluster.endPrimitive - cluster.startPrimitive, mesh.mNumPrimitives),
                 "a cluster past the primitives");
         // The casts keep the comparison signed, so a link of -1 passes; against an unsigned count
         // it would turn into a huge number and fail.
         require(cluster.frontCluster < S32(sorted.mNumClusters) && cluster.backCluster < S32(sorted.mNumClusters),
                 "a cluster link past the clusters");
      }
      for (S32 f = 0; f < mesh.mNumFrames; ++f)
      {
         const S32 first = sorted.mFirstVerts[f];
         const S32 count = sorted.mNumVertsPerFrame[f];
         for (U32 i = 0; i < mesh.mNumIndices; ++i)
         {
            require(mesh.mIndices[i] < count, "an index past its frame");
            // The sum is not compared with a vertex count; the read itself is the probe, and
            // volatile keeps the compiler from dropping it.
            volatile F32 touched = mesh.mVerts[first + mesh.mIndices[i]].x;
            (void)touched;
         }
      }
      (void)mesh.getNumPolys();
      return;
   }
   const Point3F* positions = mesh.mVerts;
   U32 positionCount = mesh.mNumVerts;
   if (mesh.getMeshType() == QSMeshSkin)
   {
      const QSSkinMesh& skin = static_cast<const QSSkinMesh&>(mesh);
      // Pointer and count must change together, or the frame check further down would bound a
      // different array from the one it reads.
      positions = skin.mInitialVerts;
      positionCount = skin.mNumInitialVerts;
      for (U32 w = 0; w < skin.mNumWeights; ++w)
      {
         // As unsigned, a negative index becomes a huge number, so one comparison refuses both
         // ends.
         require(U32(skin.mVertexIndex[w]) < skin.mNumInitialVerts, "a skin vertex past the vertices");
         // A bone selects from both the transforms and the node indices, so it must fit the
         // shorter: with 4 transforms and 3 node indices, bone 3 fails.
         require(U32(skin.mBoneIndex[w]) < skin.mNumInitialTransforms && U32(skin.mBoneIndex[w]) < skin.mNumNodeIndices,
                 "a bone past the transforms");
      }
      for (U32 n = 0; n < skin.mNumNodeIndices; ++n)
         require(skin.mNodeIndex[n] >= 0 && skin.mNodeIndex[n] < nodes, "a bone node past the nodes");
   }
   const U32 perFrame = U32(mesh.mVertsPerFrame);
   // Read what drawing would read, for the address sanitizer to see.
   volatile F32 touched = 0;
   const S32 frames = framesToWalk(mesh.mNumFrames, mesh.mNumIndices, perFrame);
   for (S32 f = 0; f < frames; ++f)
      for (U32 i = 0; i < mesh.mNumIndices; ++i)
      {
         require(mesh.mIndices[i] < perFrame, "an index past its frame");
         // With 24 vertices a frame, index 5 of frame 2 is vertex 53, so at least 54 are needed.
         // The product is 64-bit because 70000 * 70000 would wrap in 32 bits and could seem in
         // range.
         require(U64(f) * perFrame + mesh.mIndices[i] < positionCount, "a frame past the vertices");
         touched = positions[U64(f) * perFrame + mesh.mIndices[i]].x;
      }
   const S32 materialFrames = framesToWalk(mesh.mNumMatFrames, mesh.mNumIndices, perFrame);
   for (S32 g = 0; g < materialFrames; ++g)
      for (U32 i = 0; i < mesh.mNumIndices; ++i)
         require(U64(g) * perFrame + mesh.mIndices[i] < mesh.mNumTVerts, "a material frame past the coordinates");
   (void)touched;
   // The count is tested inside the loop, so a mesh without merges passes even when a frame holds
   // no vertices.
   for (U32 m = 0; m < mesh.mNumMergeIndices; ++m)
      require(mesh.mMergeIndices[m] < perFrame && mesh.mNumMergeIndices <= perFrame, "a merge past its frame");
}

// Every index of the shape against what it names.
inline void walkShape(const QSShape& shape)
{
   // Without a list the count is zero, so a primitive passes only if it is flagged NoMaterial.
   const U32 materials = shape.mMaterialList ? shape.mMaterialList->size() : 0;
   for (S32 i = 0; i < shape.mNumNodes; ++i)
   {
      // A parent of -1 is accepted, as a node without one.
      require(shape.mNodes[i].parentIndex >= -1 && shape.mNodes[i].parentIndex < shape.mNumNodes, "a parent past the nodes");
      (void)shape.getName(shape.mNodes[i].nameIndex)[0];
   }
   for (S32 i = 0; i < shape.mNumObjects; ++i)
   {
      const QSShape::Object& object = shape.mObjects[i];
      require(inside(object.startMeshIndex, object.numMeshes, shape.mNumMeshes), "an object past the meshes");
      require(object.nodeIndex >= -1 && object.nodeIndex < shape.mNumNodes, "an object on a missing node");
      (void)shape.getName(object.nameIndex)[0];
   }
   require(shape.mNumObjectStates >= shape.mNumObjects && shape.mNumDecalStates >= shape.mNumDecals, "too few states");
   for (S32 i = 0; i < shape.mNumDecals; ++i)
      require(shape.mDecals[i].objectIndex >= 0 && shape.mDecals[i].objectIndex < shape.mNumObjects &&
                 inside(shape.mDecals[i].startMeshIndex, shape.mDecals[i].numMeshes, shape.mNumMeshes),
              "a decal past its object or meshes");
   for (S32 s = 0; s < shape.mNumSubShapes; ++s)
      require(inside(shape.mSubShapeFirstObject[s], shape.mSubShapeNumObjects[s], shape.mNumObjects) &&
                 inside(shape.mSubShapeFirstNode[s], shape.mSubShapeNumNodes[s], shape.mNumNodes),
              "a sub-shape past the objects or nodes");
   for (S32 d = 0; d < shape.mNumDetails; ++d)
      require(shape.mDetails[d].subShapeNum < shape.mNumSubShapes, "a detail of a missing sub-shape");
   for (S32 m = 0; m < shape.mNumMeshes; ++m)
   {
      // A slot is asked for both a mesh and a decal, and a null answer is skipped.
      if (const QSMesh* mesh = shape.getMesh(m))
         walkMesh(*mesh, materials, shape.mNumNodes);
      if (const QSDecalMesh* decal = shape.meshSlot(m).decal)
         for (U32 p = 0; p < decal->mNumPrimitives; ++p)
            require(inside(decal->mPrimitives[p].start, decal->mPrimitives[p].numElements, decal->mNumIndices),
                    "a decal primitive past its indices");
   }
   for (const QSShape::Sequence& sequence : shape.mSequences)
   {
      (void)shape.getName(sequence.nameIndex)[0];
      // The pool holds one key per animated node per keyframe: 5 nodes over 10 keyframes from base
      // 20 need 70 rotations. 64 bits keep the product from wrapping.
      const S64 keys = sequence.numKeyframes;
      require(inside(sequence.baseRotation, S64(sequence.rotationMatters.count()) * keys, shape.mNodeRotations.count()),
              "rotation keys past their pool");
      require(inside(sequence.baseTranslation, S64(sequence.translationMatters.count()) * keys,
                     shape.mNodeTranslations.count()),
              "translation keys past their pool");
      require(sequence.rotationMatters.end() <= U32(shape.mNumNodes) && sequence.visMatters.end() <= U32(shape.mNumObjects),
              "a mask bit past what it masks");
      // An object in several masks still has one state per keyframe, so the masks are united
      // before counting: {0,1} and {1,2} give 3 objects, not 4. The union is built in a copy
      // because the shape is const.
      QSIntegerSet objects = sequence.visMatters;
      objects.unite(sequence.frameMatters);
      objects.unite(sequence.matFrameMatters);
      require(inside(sequence.baseObjectState, S64(objects.count()) * keys, shape.mNumObjectStates),
              "object states past their array");
      require(inside(sequence.firstTrigger, sequence.numTriggers, shape.mTriggers.count()), "triggers past their array");
      require(inside(sequence.firstGroundFrame, sequence.numGroundFrames, shape.mGroundRotations.count()),
              "ground frames past their pool");
   }
}
} // namespace QsChecks
