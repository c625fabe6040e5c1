// The conversions of shape files before 19 and before 23: sub-shape counts,
// default decal states, keyframe counts, skins turned into objects, and the
// shape's material list.
#include "shapeTestSupport.h"

#include "qs/qsMaterialList.h"
#include "support/shapeFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ShapeModel;

namespace
{
ShapeRead readModel(const Shape& model, int version)
{
   return readShapeBytes(writeShapeFile(model, version));
}

Shape bareNodes(int count)
{
   Shape s;
   s.names = {"n"};
   for (int i = 0; i < count; ++i)
   {
      s.nodes.push_back(Node{0, -1});
      s.defaultRotations.push_back(Quat{});
      s.defaultTranslations.push_back(Vec3{});
   }
   return s;
}
} // namespace

TEST(OlderShapeVersions, SubShapeNodeCountsComeFromTheNextSubShape)
{
   Shape model = bareNodes(10);
   model.subShapes = {SubShape{0, 0, 0, 4, 0, 0}, SubShape{4, 0, 0, 6, 0, 0}};
   const ShapeRead read = readModel(model, 18);
   ASSERT_TRUE(read.shape);
   EXPECT_EQ(4, read.shape->mSubShapeNumNodes[0]);
   EXPECT_EQ(6, read.shape->mSubShapeNumNodes[1]);
   ASSERT_EQ(1u, read.lines.size());
   EXPECT_EQ("... Shape with old version.", read.lines[0]);
   EXPECT_TRUE(read.errors.empty());
}

// The smallest visible level is the last whose size truncates to 0 or more;
// a size that is no number is never it.
TEST(OlderShapeVersions, SmallestVisibleLevelSkipsSizesThatAreNoNumbers)
{
   Shape model = bareNodes(1);
   model.subShapes = {SubShape{0, 0, 0, 1, 0, 0}};
   model.details = {Detail{0, 0, 0, 4.5f}, Detail{0, 0, 0, 2}, Detail{0, 0, 0, std::nanf("")}, Detail{0, 0, 0, -1}};
   const ShapeRead read = readModel(model, 18);
   ASSERT_TRUE(read.shape);
   EXPECT_EQ(2, read.shape->mSmallestVisibleSize);
   EXPECT_EQ(1, read.shape->mSmallestVisibleDL);
}

TEST(OlderShapeVersions, Version13GetsADefaultStateADecal)
{
   Shape model = ShapeFixtures::sortedPairWithDecal(13);
   model.decals = {model.decals[0], model.decals[0], model.decals[0]};
   model.subShapes[0].numDecals = 3;
   // Three defaults the reader adds, then the two stored.
   model.decalStates = {-1, -1, -1, 7, 8};
   const ShapeRead read = readModel(model, 13);
   ASSERT_TRUE(read.shape);
   ASSERT_EQ(5, read.shape->mNumDecalStates);
   const S32 expected[] = {-1, -1, -1, 7, 8};
   for (int i = 0; i < 5; ++i)
      EXPECT_EQ(expected[i], read.shape->mDecalStates[i].frameIndex) << i;
}

TEST(OlderShapeVersions, Version16KeyframesAreEndMinusStartAndTransposed)
{
   Shape model = ShapeFixtures::texturedCube(16);
   // The writer gives sequence i the start keyframe i and the end keyframe
   // i + its keyframes: "spin" sixth starts at 5 and ends at 9.
   std::swap(model.sequences[0], model.sequences[2]);
   model.sequences.insert(model.sequences.begin() + 1, 2, Sequence{});
   model.sequences.insert(model.sequences.begin() + 4, Sequence{});
   const ShapeRead read = readModel(model, 16);
   ASSERT_TRUE(read.shape);
   ASSERT_EQ(model.sequences.size(), read.shape->mSequences.count());
   const QSShape::Sequence& spin = read.shape->mSequences[5];
   EXPECT_EQ(4, spin.numKeyframes);
   EXPECT_EQ(0, spin.baseRotation);
   // The keyframe-major run written for the file reads back item-major.
   for (U32 k = 0; k < 4; ++k)
      EXPECT_EQ(S16(1000 * k), read.shape->mNodeRotations[k].z) << k;
}

TEST(OlderShapeVersions, Version22SkinsBecomeOneObjectWithOneMoreState)
{
   Shape model = ShapeFixtures::skinnedBar(22);
   model.details.push_back(Detail{4, 0, 1, 2});
   model.oldSkins.push_back(model.oldSkins[0]);
   model.oldSkinFirst = {0, 1};
   model.oldSkinCount = {1, 1};
   model.objects = {Object{0, 0, 0, 0}};
   model.subShapes[0].numObjects = 1;
   // One object's default state, then a keyframe state of "wave".
   model.objectStates = {ObjectState{1, 0, 0}, ObjectState{0.5f, 0, 0}};
   Sequence wave;
   wave.name = 0;
   wave.keyframes = 1;
   setBit(wave.vis, 0);
   wave.baseObjectState = 1;
   model.sequences = {wave};
   const ShapeRead read = readModel(model, 22);
   ASSERT_TRUE(read.shape) << (read.errors.empty() ? "" : read.errors[0]);
   const QSShape& shape = *read.shape;
   ASSERT_EQ(2, shape.mNumObjects);
   const QSShape::Object& skins = shape.mObjects[1];
   EXPECT_EQ(0, skins.nameIndex);
   EXPECT_EQ(-1, skins.nodeIndex);
   EXPECT_EQ(2, skins.numMeshes);
   EXPECT_EQ(QSMeshSkin, shape.getMesh(skins.startMeshIndex)->getMeshType());
   EXPECT_EQ(QSMeshSkin, shape.getMesh(skins.startMeshIndex + 1)->getMeshType());
   EXPECT_EQ(2, shape.mSubShapeNumObjects[0]);
   // The new object's default state comes second, the keyframe state moves up
   // and stays counted.
   ASSERT_EQ(3, shape.mNumObjectStates);
   EXPECT_EQ(1.0f, shape.mObjectStates[1].vis);
   EXPECT_EQ(0.5f, shape.mObjectStates[2].vis);
   EXPECT_EQ(2, shape.mSequences[0].baseObjectState);
}

TEST(ShapeMaterials, KindsAppendsCopiesAndClears)
{
   Shape model = ShapeFixtures::texturedCube(24);
   model.materials.push_back(Material{"border.png", 0x100, 2, -1, -1, 1, 1});
   model.materials.push_back(Material{"anim.ifl", 0x8000000, 3, -1, -1, 1, 1});
   const ShapeRead read = readModel(model, 24);
   ASSERT_TRUE(read.shape);
   QSMaterialList& list = *read.shape->mMaterialList;
   EXPECT_EQ("", list.materialName(3));

   const struct
   {
      U32 index;
      TextureKind kind;
   } kinds[] = {{0, HeldTexture}, {1, PlainTexture}, {2, ClearBorderTexture}};
   for (const auto& k : kinds)
   {
      list.loadMaterialTexture(k.index, "missing");
      EXPECT_EQ(k.kind, list.textureKind()) << k.index;
   }

   EXPECT_EQ(4u, list.appendMaterial("frame0.png", 0x10000000, -1, -1, -1, 1, 1));
   EXPECT_EQ(4, list.mReflectanceMaps[4]);
   EXPECT_EQ(5u, list.appendMaterial("frame1.png", 0x10000000, 2, -1, -1, 1, 1));
   EXPECT_EQ(2, list.mReflectanceMaps[5]);

   QSMaterialList copy(list);
   EXPECT_EQ(6u, copy.size());
   EXPECT_EQ(6u, copy.mFlags.count());
   EXPECT_EQ(0x100u, copy.mFlags[2]);
   EXPECT_EQ(0.5f, copy.mReflectionAmounts[1]);
   copy.clearMaterials();
   EXPECT_EQ(0u, copy.size());
   for (U32 count : {copy.mFlags.count(), copy.mReflectanceMaps.count(), copy.mBumpMaps.count(), copy.mDetailMaps.count(),
                     copy.mDetailScales.count(), copy.mReflectionAmounts.count()})
      EXPECT_EQ(0u, count);
   EXPECT_EQ(6u, list.size());
}
