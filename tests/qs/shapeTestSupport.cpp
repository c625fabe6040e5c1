// Reading writer-made shape files and comparing shapes with their models.
#include "shapeTestSupport.h"

#include "core/memStream.h"
#include "qs/qsMaterialList.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <strings.h>

using namespace ShapeModel;

// Reads shape file bytes into a QSShape, checks a loaded shape against the model it was written
// from, and takes byte snapshots of a shape. expectShapeMatchesModel walks the shape section by
// section and hands each mesh slot to expectMesh, which gets the primitives it should find from
// keptPrimitives. The version passed down must be the one the file was written with, because it
// picks the expected value of each field that older files lack or store differently. Counts are
// mostly asserted before the loops that index by them, and a failed assertion leaves only the
// function it is in.
ShapeRead readShapeBytes(const std::string& bytes)
{
   ShapeRead result;
   // The stream works on a mutable buffer, so the const bytes are copied. The vector is declared
   // before the stream and so outlives it.
   std::vector<U8> data(bytes.begin(), bytes.end());
   MemStream stream(U32(data.size()), data.data(), true, false);
   // Capturing starts before the read, so that what the reader prints is collected even when it
   // refuses the file.
   OutputCapture capture;
   std::unique_ptr<QSShape> shape(new QSShape);
   // On a false return the shape stays null and the half-read object is freed on leaving. The
   // captured lines are still handed back.
   if (shape->read(stream))
      result.shape = std::move(shape);
   for (const CapturedLine& line : capture.lines())
   {
      // Error lines go into both lists, so lines keeps the full output in order and errors is a
      // subset of it.
      result.lines.push_back(line.text);
      if (line.level == ConsoleLogError)
         result.errors.push_back(line.text);
   }
   return result;
}

namespace
{
// Compares exactly, with no tolerance, so a value that changes by a single rounding step fails.
void expectVec3(const Point3F& actual, const Vec3& expected, const char* what, size_t index)
{
   EXPECT_TRUE(actual.x == expected.x && actual.y == expected.y && actual.z == expected.z) << what << " " << index;
}
// Compares the stored parts, not the rotation they stand for: a quaternion and its negation turn a
// node alike but count as different here.
void expectQuat(const Quat16& actual, const Quat& expected, const char* what, size_t index)
{
   EXPECT_TRUE(actual.x == expected.x && actual.y == expected.y && actual.z == expected.z && actual.w == expected.w)
      << what << " " << index;
}
// Both sides must hold at least six words; the first differing word settles the answer.
bool sameMask(const QSIntegerSet& set, const Mask& mask)
{
   for (U32 i = 0; i < 6; ++i)
      if (set.words[i] != mask[i])
         return false;
   return true;
}

// What the reader keeps of a mesh's file primitives.
void keptPrimitives(const Mesh& m, std::vector<Primitive>& primitives, std::vector<uint16_t>& indices)
{
   for (const Primitive& p : m.primitives)
   {
      // The top two bits of the material word hold the primitive type, so 0x40000005 gives type 1.
      // Types 2 and 3 are dropped, as is type 1 with fewer than 3 indices.
      const uint32_t type = p.material >> 30;
      uint16_t take = 0;
      if (type == 1 && p.count >= 3)
         take = p.count;
      else if (type == 0)
         take = uint16_t(p.count / 3 * 3);
      else
         continue;
      // The start is taken before the indices are appended, so it points into the compacted list:
      // after a first primitive of 6 indices the next one starts at 6, whatever its start in the
      // file. Dropped primitives leave no gap.
      primitives.push_back(Primitive{uint16_t(indices.size()), take, p.material});
      // Copies take indices, not count. A type 0 primitive with 8 indices keeps 8 / 3 * 3 = 6, and
      // one with 2 stays in the list with none.
      indices.insert(indices.end(), m.indices.begin() + p.start, m.indices.begin() + p.start + take);
   }
}

// Empty and decal slots return early. The other types share the checks on vertices, primitives and
// bounds, and Skin and Sorted then add their own.
void expectMesh(const QSShape& shape, S32 slot, const Mesh& m, int version)
{
   // Puts the slot number on every failure below, including those raised inside the helpers.
   SCOPED_TRACE("mesh " + std::to_string(slot));
   const QSMeshSlot& entry = shape.meshSlot(slot);
   // An empty slot must have neither kind of mesh.
   if (m.type == NoMesh)
   {
      EXPECT_EQ(nullptr, entry.mesh);
      EXPECT_EQ(nullptr, entry.decal);
      return;
   }
   if (m.type == DecalMesh)
   {
      ASSERT_NE(nullptr, entry.decal);
      const QSDecalMesh& d = *entry.decal;
      // Asserted, since the loop below indexes the loaded primitives by the model's count.
      ASSERT_EQ(m.primitives.size(), d.mNumPrimitives);
      // Decal primitives are expected exactly as the file has them, without the filtering of
      // keptPrimitives. The casts bring the model's values to the signed 16-bit form of the loaded
      // fields, where 40000 reads as -25536.
      for (size_t i = 0; i < m.primitives.size(); ++i)
         EXPECT_TRUE(d.mPrimitives[i].start == S16(m.primitives[i].start) &&
                     d.mPrimitives[i].numElements == S16(m.primitives[i].count) &&
                     d.mPrimitives[i].matIndex == m.primitives[i].material);
      // Comparing whole vectors checks length and contents at once, so no count assertion has to
      // come first.
      EXPECT_EQ(m.indices, std::vector<uint16_t>(d.mIndices, d.mIndices + d.mNumIndices));
      EXPECT_EQ(m.startPrimitive, std::vector<int32_t>(d.mStartPrimitive, d.mStartPrimitive + d.mNumStartPrimitives));
      // Before 19 no texture generation entries are expected, even when the model has some.
      EXPECT_EQ(version >= 19 ? m.texGenS.size() : 0u, d.mNumTexGenS);
      EXPECT_EQ(m.materialIndex, d.mMaterialIndex);
      return;
   }
   ASSERT_NE(nullptr, entry.mesh);
   const QSMesh& mesh = *entry.mesh;
   EXPECT_EQ(U32(m.type), mesh.getMeshType());
   EXPECT_EQ(m.frames, mesh.mNumFrames);
   EXPECT_EQ(m.matFrames, mesh.mNumMatFrames);
   // Files before 19 have no parent meshes.
   EXPECT_EQ(version < 19 ? -1 : m.parent, mesh.mParentMesh);
   EXPECT_EQ(m.vertsPerFrame, mesh.mVertsPerFrame);
   // The flags share mMeshType with the type, so the type bits are masked off before comparing.
   EXPECT_EQ(m.flags, mesh.mMeshType & ~QSMesh::TypeMask);
   ASSERT_EQ(m.verts.size(), mesh.mNumVerts);
   for (size_t i = 0; i < m.verts.size(); ++i)
      expectVec3(mesh.mVerts[i], m.verts[i], "vertex", i);
   ASSERT_EQ(m.tverts.size(), mesh.mNumTVerts);
   for (size_t i = 0; i < m.tverts.size(); ++i)
      EXPECT_TRUE(mesh.mTVerts[i].x == m.tverts[i].x && mesh.mTVerts[i].y == m.tverts[i].y) << i;
   ASSERT_EQ(m.norms.size(), mesh.mNumNorms);
   for (size_t i = 0; i < m.norms.size(); ++i)
      expectVec3(mesh.mNorms[i], m.norms[i], "normal", i);
   // From 19 on a child mesh must have the same vertex, texture vertex and normal arrays as its
   // parent. Earlier versions expect a parent of -1, so there is nothing to share.
   if (m.parent >= 0 && version >= 19)
   {
      const QSMesh* parent = shape.getMesh(m.parent);
      ASSERT_NE(nullptr, parent);
      EXPECT_EQ(parent->mVerts, mesh.mVerts);
      EXPECT_EQ(parent->mTVerts, mesh.mTVerts);
      EXPECT_EQ(parent->mNorms, mesh.mNorms);
   }
   std::vector<Primitive> primitives;
   std::vector<uint16_t> indices;
   // The loaded starts refer to the compacted index list, so the model's own primitives can't be
   // compared directly.
   keptPrimitives(m, primitives, indices);
   ASSERT_EQ(primitives.size(), mesh.mNumPrimitives);
   for (size_t i = 0; i < primitives.size(); ++i)
      EXPECT_TRUE(mesh.mPrimitives[i].start == S16(primitives[i].start) &&
                  mesh.mPrimitives[i].numElements == S16(primitives[i].count) &&
                  mesh.mPrimitives[i].matIndex == primitives[i].material)
         << "primitive " << i;
   // Checks the whole list, so an index left over from a dropped or shortened primitive fails here
   // even if every primitive matches.
   EXPECT_EQ(indices, std::vector<uint16_t>(mesh.mIndices, mesh.mIndices + mesh.mNumIndices));
   // Files before 19 have no merge indices.
   EXPECT_EQ(version < 19 ? std::vector<uint16_t>() : m.merge, std::vector<uint16_t>(mesh.mMergeIndices, mesh.mMergeIndices + mesh.mNumMergeIndices));
   // From 19 on the bounds and radius must be the model's own values, even if they don't fit its
   // vertices. Older skins get no bounds check at all.
   if (version >= 19)
   {
      expectVec3(mesh.mBounds.min, m.boundsMin, "bounds min", 0);
      expectVec3(mesh.mBounds.max, m.boundsMax, "bounds max", 0);
      EXPECT_EQ(F32(m.radius), mesh.mRadius);
   }
   else if (m.type != Skin)
   {
      // Recomputed from the vertices.
      Vec3 low = m.verts.empty() ? Vec3{} : m.verts[0], high = low;
      // Both corners start at the first vertex, not at zero, so a mesh lying wholly on one side of
      // the origin gets tight bounds. Vertices (1,5,0) and (3,2,0) give low (1,2,0) and high
      // (3,5,0).
      for (const Vec3& v : m.verts)
      {
         low = Vec3{std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
         high = Vec3{std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
      }
      expectVec3(mesh.mBounds.min, low, "recomputed bounds min", 0);
      expectVec3(mesh.mBounds.max, high, "recomputed bounds max", 0);
   }
   if (m.type == Skin)
   {
      const QSSkinMesh& skin = static_cast<const QSSkinMesh&>(mesh);
      ASSERT_EQ(m.initialVerts.size(), skin.mNumInitialVerts);
      for (size_t i = 0; i < m.initialVerts.size(); ++i)
         expectVec3(skin.mInitialVerts[i], m.initialVerts[i], "initial vertex", i);
      ASSERT_EQ(m.transforms.size(), skin.mNumInitialTransforms);
      // Compares 64 bytes, the 16 floats of a 4x4 matrix, bit for bit: here 0 and -0 differ,
      // unlike in expectVec3.
      for (size_t i = 0; i < m.transforms.size(); ++i)
         EXPECT_EQ(0, std::memcmp(skin.mInitialTransforms[i].m, m.transforms[i].data(), 64)) << i;
      // The vertex index, bone index and weight arrays run in parallel and share mNumWeights:
      // entry i of each belongs to the same influence.
      EXPECT_EQ(m.vertexIndex, std::vector<int32_t>(skin.mVertexIndex, skin.mVertexIndex + skin.mNumWeights));
      EXPECT_EQ(m.boneIndex, std::vector<int32_t>(skin.mBoneIndex, skin.mBoneIndex + skin.mNumWeights));
      EXPECT_EQ(m.weights, std::vector<float>(skin.mWeight, skin.mWeight + skin.mNumWeights));
      EXPECT_EQ(m.nodeIndex, std::vector<int32_t>(skin.mNodeIndex, skin.mNodeIndex + skin.mNumNodeIndices));
   }
   if (m.type == Sorted)
   {
      const QSSortedMesh& sorted = static_cast<const QSSortedMesh&>(mesh);
      // Asserted before the loop, which indexes the loaded clusters by the model's count.
      ASSERT_EQ(m.clusters.size(), sorted.mNumClusters);
      for (size_t i = 0; i < m.clusters.size(); ++i)
         EXPECT_TRUE(sorted.mClusters[i].startPrimitive == m.clusters[i].startPrimitive &&
                     sorted.mClusters[i].endPrimitive == m.clusters[i].endPrimitive &&
                     sorted.mClusters[i].frontCluster == m.clusters[i].front &&
                     sorted.mClusters[i].backCluster == m.clusters[i].back && sorted.mClusters[i].k == m.clusters[i].k)
            << "cluster " << i;
      EXPECT_EQ(m.startCluster, std::vector<int32_t>(sorted.mStartCluster, sorted.mStartCluster + sorted.mNumStartClusters));
      EXPECT_EQ(m.firstVerts, std::vector<int32_t>(sorted.mFirstVerts, sorted.mFirstVerts + sorted.mNumFirstVerts));
      EXPECT_EQ(m.numVerts, std::vector<int32_t>(sorted.mNumVertsPerFrame, sorted.mNumVertsPerFrame + sorted.mNumNumVerts));
      EXPECT_EQ(m.firstTVerts, std::vector<int32_t>(sorted.mFirstTVerts, sorted.mFirstTVerts + sorted.mNumFirstTVerts));
      EXPECT_EQ(m.alwaysWriteDepth, sorted.mAlwaysWriteDepth);
   }
}
} // namespace

// Sections are checked in turn, and a wrong count ends the walk there, leaving later sections
// unchecked. Failures inside expectMesh don't stop it.
void expectShapeMatchesModel(const QSShape& shape, const Shape& model, int version)
{
   ASSERT_EQ(model.names.size(), shape.mNames.count());
   for (size_t i = 0; i < model.names.size(); ++i)
      EXPECT_STREQ(model.names[i].c_str(), shape.mNames[U32(i)]);
   EXPECT_EQ(version, shape.getReadVersion());
   EXPECT_EQ(model.exporter, shape.mExporterVersion);
   EXPECT_EQ(model.radius, shape.mRadius);
   EXPECT_EQ(model.tubeRadius, shape.mTubeRadius);

   ASSERT_EQ(S32(model.nodes.size()), shape.mNumNodes);
   // The default rotation and translation run parallel to the nodes, so one index serves all
   // three.
   for (size_t i = 0; i < model.nodes.size(); ++i)
   {
      EXPECT_EQ(model.nodes[i].name, shape.mNodes[i].nameIndex);
      EXPECT_EQ(model.nodes[i].parent, shape.mNodes[i].parentIndex);
      expectQuat(shape.mDefaultRotations[i], model.defaultRotations[i], "default rotation", i);
      expectVec3(shape.mDefaultTranslations[i], model.defaultTranslations[i], "default translation", i);
   }
   const size_t oldObjects = model.objects.size();
   // The shape may hold more objects than the model; only the model's own, which must come first,
   // are compared.
   ASSERT_LE(S32(oldObjects), shape.mNumObjects);
   for (size_t i = 0; i < oldObjects; ++i)
   {
      const QSShape::Object& o = shape.mObjects[i];
      EXPECT_TRUE(o.nameIndex == model.objects[i].name && o.numMeshes == model.objects[i].numMeshes &&
                  o.startMeshIndex == model.objects[i].startMesh && o.nodeIndex == model.objects[i].node)
         << "object " << i;
   }
   ASSERT_EQ(S32(model.decals.size()), shape.mNumDecals);
   for (size_t i = 0; i < model.decals.size(); ++i)
      EXPECT_TRUE(shape.mDecals[i].nameIndex == model.decals[i].name && shape.mDecals[i].objectIndex == model.decals[i].object &&
                  shape.mDecals[i].startMeshIndex == model.decals[i].startMesh)
         << "decal " << i;
   ASSERT_EQ(S32(model.subShapes.size()), shape.mNumSubShapes);
   for (size_t i = 0; i < model.subShapes.size(); ++i)
   {
      const SubShape& sub = model.subShapes[i];
      EXPECT_EQ(sub.firstNode, shape.mSubShapeFirstNode[i]);
      EXPECT_EQ(sub.firstObject, shape.mSubShapeFirstObject[i]);
      EXPECT_EQ(sub.numNodes, shape.mSubShapeNumNodes[i]);
      EXPECT_EQ(sub.numDecals, shape.mSubShapeNumDecals[i]);
   }
   ASSERT_EQ(S32(model.details.size()), shape.mNumDetails);
   for (size_t i = 0; i < model.details.size(); ++i)
   {
      const QSShape::Detail& d = shape.mDetails[i];
      EXPECT_TRUE(d.nameIndex == model.details[i].name && d.subShapeNum == model.details[i].subShape &&
                  d.objectDetailNum == model.details[i].objectDetail && d.size == model.details[i].size)
         << "detail " << i;
   }
   for (size_t i = 0; i < model.meshes.size(); ++i)
      expectMesh(shape, S32(i), model.meshes[i], version);

   // Before 22 the ground frames also stay behind the keyframes in the node pools.
   const size_t groundInPools = version < 22 ? model.groundRotations.size() : 0;
   // With 10 node rotations and 3 ground frames, version 21 expects a pool of 13 and version 22
   // one of 10. Ground rotations and translations come in pairs, so one count serves both pools.
   ASSERT_EQ(model.nodeRotations.size() + groundInPools, shape.mNodeRotations.count());
   // Covers just the keyframes at the front of the pool; the ground frames are checked through
   // their own arrays below.
   for (size_t i = 0; i < model.nodeRotations.size(); ++i)
      expectQuat(shape.mNodeRotations[U32(i)], model.nodeRotations[i], "node rotation", i);
   ASSERT_EQ(model.nodeTranslations.size() + groundInPools, shape.mNodeTranslations.count());
   for (size_t i = 0; i < model.nodeTranslations.size(); ++i)
      expectVec3(shape.mNodeTranslations[U32(i)], model.nodeTranslations[i], "node translation", i);
   ASSERT_EQ(model.groundRotations.size(), shape.mGroundRotations.count());
   for (size_t i = 0; i < model.groundRotations.size(); ++i)
   {
      expectQuat(shape.mGroundRotations[U32(i)], model.groundRotations[i], "ground rotation", i);
      expectVec3(shape.mGroundTranslations[U32(i)], model.groundTranslations[i], "ground translation", i);
   }
   // Only the number of aligned scales is checked, not their values.
   EXPECT_EQ(model.alignedScales.size(), shape.mNodeAlignedScales.count());
   ASSERT_EQ(model.triggers.size(), shape.mTriggers.count());
   for (size_t i = 0; i < model.triggers.size(); ++i)
      EXPECT_TRUE(shape.mTriggers[U32(i)].state == model.triggers[i].state &&
                  shape.mTriggers[U32(i)].pos == model.triggers[i].pos)
         << "trigger " << i;

   ASSERT_EQ(model.sequences.size(), shape.mSequences.count());
   // Before 22 each sequence's ground frames start where the pool ended.
   S32 groundBefore = 0;
   for (size_t i = 0; i < model.sequences.size(); ++i)
   {
      SCOPED_TRACE("sequence " + std::to_string(i));
      const Sequence& m = model.sequences[i];
      const QSShape::Sequence& s = shape.mSequences[U32(i)];
      EXPECT_EQ(m.name, s.nameIndex);
      // Before 22 only the bits 0x8, 0x10 and 0x20 are expected to survive: flags of 0x19 load as
      // 0x18.
      EXPECT_EQ(version >= 22 ? m.flags : m.flags & 0x38u, s.flags);
      EXPECT_EQ(m.keyframes, s.numKeyframes);
      // Before 17 a sequence that moves no node has no node base: the node
      // count is still taken off the 0 it reads as.
      const S32 nodeBase = version < 17 && m.rotation == Mask{} ? -S32(model.nodes.size()) : m.baseRotation;
      // For such a sequence in a model of 3 nodes the expected base is -3.
      EXPECT_EQ(nodeBase, s.baseRotation);
      // The rotation mask decides this case as well, so both bases then share the one negative
      // value.
      EXPECT_EQ(version < 17 && m.rotation == Mask{} ? nodeBase : m.baseTranslation, s.baseTranslation);
      EXPECT_EQ(version >= 22 ? m.baseScale : 0, s.baseScale);
      EXPECT_EQ(m.baseObjectState, s.baseObjectState);
      EXPECT_EQ(version < 22 ? groundBefore : m.firstGround, s.firstGroundFrame);
      // Added after the check above, so each sequence sees only the frames of those before it:
      // counts of 2, 0 and 3 give starts of 0, 2 and 2.
      groundBefore += m.numGround;
      EXPECT_EQ(m.numGround, s.numGroundFrames);
      EXPECT_EQ(m.firstTrigger, s.firstTrigger);
      EXPECT_EQ(m.numTriggers, s.numTriggers);
      EXPECT_TRUE(sameMask(s.rotationMatters, m.rotation));
      EXPECT_TRUE(sameMask(s.translationMatters, m.translation));
      EXPECT_TRUE(sameMask(s.scaleMatters, m.scale));
      EXPECT_TRUE(sameMask(s.visMatters, m.vis));
      // Bit 1 stands for any node motion and bit 2 for visibility, so a sequence with both expects
      // 3.
      U32 dirty = 0;
      if (m.rotation != Mask{} || m.translation != Mask{} || m.scale != Mask{})
         dirty |= 1;
      if (m.vis != Mask{})
         dirty |= 2;
      EXPECT_EQ(dirty, s.dirtyFlags);
   }

   // Must stop here when there is no list, since the next line dereferences it.
   ASSERT_TRUE(shape.mMaterialList);
   const QSMaterialList& list = *shape.mMaterialList;
   ASSERT_EQ(model.materials.size(), list.size());
   for (size_t i = 0; i < model.materials.size(); ++i)
   {
      const Material& m = model.materials[i];
      // Version 1 expects flags of 3 whatever the model says. The two steps below then build on
      // the result: flags 0x4 in version 15 from exporter 100 become 0x44 and then 0x144.
      U32 flags = version > 1 ? m.flags : 3;
      if (version < 16 && (flags & 0x4))
         flags |= 0x40;
      // Needs 0x4 with neither 0x1 nor 0x2, so the fixed 3 of version 1 never gets this bit.
      if (version < 19 && model.exporter < 116 && (flags & 0x4) && !(flags & 0x3))
         flags |= 0x100;
      // The length test keeps the pointer from landing before the start of a short name. Case is
      // ignored, so "sky.IFL" counts too.
      const bool iflName = version < 6 && m.name.size() >= 4 && strcasecmp(m.name.c_str() + m.name.size() - 4, ".ifl") == 0;
      const bool ifl = (flags & 0x8000000) != 0 || iflName;
      // A material marked by the flag or by its old-style name isn't expected to keep its name in
      // the list.
      EXPECT_EQ(ifl ? std::string() : m.name, list.materialName(U32(i)));
      EXPECT_EQ(flags, list.mFlags[U32(i)]);
      // Up to version 4 each material is expected to name itself as its reflectance map, so
      // material 2 expects 2, and to have no bump map.
      EXPECT_EQ(version > 4 ? m.reflectance : S32(i), list.mReflectanceMaps[U32(i)]);
      EXPECT_EQ(version > 4 ? m.bump : -1, list.mBumpMaps[U32(i)]);
      EXPECT_EQ(version >= 12 ? m.detailScale : 1.0f, list.mDetailScales[U32(i)]);
      EXPECT_EQ(version > 20 ? m.reflectionAmount : 1.0f, list.mReflectionAmounts[U32(i)]);
   }
}

// Flattens the arrays into byte strings so that two snapshots compare with ==. Raw bytes include
// any padding, so it suits comparing one shape before and after a step rather than two shapes
// built separately.
ShapeSnapshot snapshotOf(const QSShape& shape)
{
   ShapeSnapshot s;
   for (StringEntry name : shape.mNames)
      s.names.push_back(name);
   // The separator marks where each pool ends, so bytes moving between neighbouring pools show up:
   // "ab" and an empty pool give "ab||", while "a" and "b" give "a|b|".
   auto append = [](std::string& out, const void* data, size_t size) {
      out.append(static_cast<const char*>(data), size);
      out += '|';
   };
   append(s.pools, shape.mNodeRotations.address(), shape.mNodeRotations.count() * sizeof(Quat16));
   append(s.pools, shape.mNodeTranslations.address(), shape.mNodeTranslations.count() * sizeof(Point3F));
   append(s.pools, shape.mNodeUniformScales.address(), shape.mNodeUniformScales.count() * sizeof(F32));
   append(s.pools, shape.mNodeAlignedScales.address(), shape.mNodeAlignedScales.count() * sizeof(Point3F));
   append(s.pools, shape.mNodeArbitraryScaleRots.address(), shape.mNodeArbitraryScaleRots.count() * sizeof(Quat16));
   append(s.pools, shape.mNodeArbitraryScaleFactors.address(), shape.mNodeArbitraryScaleFactors.count() * sizeof(Point3F));
   append(s.pools, shape.mGroundRotations.address(), shape.mGroundRotations.count() * sizeof(Quat16));
   append(s.pools, shape.mGroundTranslations.address(), shape.mGroundTranslations.count() * sizeof(Point3F));
   // Whole elements are copied, so a change to any field of a sequence shows, not only to those
   // compared above.
   append(s.sequences, shape.mSequences.address(), shape.mSequences.count() * sizeof(QSShape::Sequence));
   append(s.triggers, shape.mTriggers.address(), shape.mTriggers.count() * sizeof(QSShape::Trigger));
   return s;
}
