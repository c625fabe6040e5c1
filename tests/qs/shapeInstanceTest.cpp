// Making shape instances: animated-material list files, the collision-name
// check, decals without a target mesh and the last detail-mapped level.
#include "support/instanceFixture.h"

#include "core/resManager.h"
#include "qs/qsMaterialList.h"
#include "qs/qsThread.h"
#include "support/consoleCapture.h"
#include "support/shapeFixtures.h"

namespace
{
// The cube with its animated material; "run" also animates that material.
ShapeModel::Shape animatedCube(const char* listName = "anim.ifl")
{
   // The list name has to go into both the shape's name table and the third material's name,
   // because the animated material refers to one and the material list holds the other. Bit 0 in
   // sequence 1 stands for animated material 0, so that sequence drives it.
   ShapeModel::Shape model = ShapeFixtures::iflCubeWithCollision(24);
   model.names[model.ifls[0].name] = listName;
   model.materials[2].name = listName;
   ShapeModel::setBit(model.sequences[1].ifl, 0);
   return model;
}
} // namespace

TEST_F(ShapeInstanceTest, AnimatedMaterialListsAddAFrameAndAnOffTimePerLine)
{
   // Two lines give frames, the second with a leading tab and a duration of 0. The empty line and
   // the line of blanks must add nothing.
   writeFile("shapes/anim.ifl", "a.png 2\n\tb 0\n\n   \n");
   std::unique_ptr<QSShapeInstance> instance = makeInstance(animatedCube(), true);
   ASSERT_NE(nullptr, instance);
   const QSShape& shape = *instance->getShape();
   const QSMaterialList& materials = *instance->getMaterialList();
   const QSShape::IflMaterial& ifl = shape.mIflMaterials[0];
   ASSERT_EQ(2, ifl.numFrames);
   // The model's 3 materials plus 2 appended frames make 5, so the first frame sits at index 3.
   ASSERT_EQ(5u, materials.size());
   EXPECT_EQ(3, ifl.firstFrame);
   EXPECT_EQ("a", materials.materialName(3));
   EXPECT_EQ("b", materials.materialName(4));
   EXPECT_EQ(U32(QSMaterialList::IflFrame), materials.mFlags[3]);
   EXPECT_EQ(4, materials.mReflectanceMaps[4]);
   ASSERT_EQ(2u, shape.mIflFrameOffTimes.count());
   // Off-times add up and count in thirtieths of a second. The first line ends at 2 ticks; the
   // duration 0 counts as 1 tick, so the second ends at 3.
   EXPECT_EQ(2 * 0.033333335f, shape.mIflFrameOffTimes[0]);
   EXPECT_EQ(3 * 0.033333335f, shape.mIflFrameOffTimes[1]);

   // A second instance reads nothing again.
   std::unique_ptr<QSShapeInstance> second(new QSShapeInstance(loadShape(animatedCube()), true));
   // Still 3 + 2 materials, so no frames were appended twice.
   EXPECT_EQ(5u, second->getMaterialList()->size());
}

TEST_F(ShapeInstanceTest, AnimatedMaterialFramesFollowTheThreadTime)
{
   writeFile("shapes/anim.ifl", "a.png 2\nb 0\n");
   std::unique_ptr<QSShapeInstance> instance = makeInstance(animatedCube(), true);
   ASSERT_NE(nullptr, instance);
   QSThread* thread = instance->addThread();
   // "run" lasts a second: off-times 2/30 and 3/30, the whole list 0.1 s.
   const struct
   {
      F32 position;
      // Positions past the list's 0.1 s wrap round: 0.12 becomes 0.02, which is before 2/30 and
      // gives frame 0, while 0.19 becomes 0.09 and gives frame 1.
      S32 frame;
   } cases[] = {{0.05f, 0}, {0.08f, 1}, {0.12f, 0}, {0.19f, 1}};
   for (const auto& c : cases)
   {
      instance->setSequence(thread, 1, c.position);
      instance->animate();
      EXPECT_EQ(c.frame, instance->mIflMaterialInstances[0].frame) << c.position;
   }
}

TEST_F(ShapeInstanceTest, LongLinesAreCutAndBackslashesBecomeSlashes)
{
   // The text before the duration alone exceeds the 511 characters that are kept of a line.
   writeFile("shapes/sub/anim.ifl", std::string(600, 'x') + " 4\n");
   std::unique_ptr<QSShapeInstance> instance = makeInstance(animatedCube("sub\\anim.ifl"), true);
   ASSERT_NE(nullptr, instance);
   const QSMaterialList& materials = *instance->getMaterialList();
   // The rest of the cut line must not come back as a second frame.
   ASSERT_EQ(1, instance->getShape()->mIflMaterials[0].numFrames);
   EXPECT_EQ(std::string(511, 'x'), materials.materialName(3));
   // The cut line lost its duration with its end.
   EXPECT_EQ(0.033333335f, instance->getShape()->mIflFrameOffTimes[0]);
}

TEST_F(ShapeInstanceTest, AMissingListLeavesTheMaterialOnItsOwnSlot)
{
   // No list file is written here, so the instance has to be made without one and animating it
   // must cope with zero frames.
   std::unique_ptr<QSShapeInstance> instance = makeInstance(animatedCube(), true);
   ASSERT_NE(nullptr, instance);
   const QSShape::IflMaterial& ifl = instance->getShape()->mIflMaterials[0];
   EXPECT_EQ(0, ifl.numFrames);
   EXPECT_EQ(ifl.materialSlot, ifl.firstFrame);
   QSThread* thread = instance->addThread();
   instance->setSequence(thread, 1, 0.5f);
   instance->animate();
   EXPECT_EQ(0, instance->mIflMaterialInstances[0].frame);
}

TEST_F(ShapeInstanceTest, CollisionLevelObjectsMustBeNamedCol)
{
   const struct
   {
      // Case does not matter, as "colBox" passes, and text may follow the prefix, as in "LOSColX".
      // "LOSBox" fails because LOS alone is not enough.
      const char* name;
      bool refused;
   } cases[] = {{"Box", true}, {"LOSBox", true}, {"colBox", false}, {"LOSColX", false}};
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      ShapeModel::Shape model = ShapeFixtures::iflCubeWithCollision(24);
      model.names[1] = c.name;
      // Capturing starts before the instance is made, since the check reports while the instance
      // is being built.
      OutputCapture capture;
      std::unique_ptr<QSShapeInstance> instance = makeInstance(model, false);
      ASSERT_NE(nullptr, instance);
      const std::vector<std::string> errors = capture.errorTexts();
      if (c.refused)
      {
         ASSERT_EQ(1u, errors.size());
         EXPECT_EQ(std::string("cube.qsf - Collision mesh names should start with Col or LOSCol, encountered '") +
                      c.name + "' in detail level 3",
                   errors[0]);
      }
      else
         EXPECT_TRUE(errors.empty());
      // The instance must let go of its shape before the purge, which drops unlocked resources
      // only. Otherwise the next case could meet the previous case's shape under the same file
      // name.
      instance.reset();
      ResManager::purgeUnlocked();
   }
}

TEST_F(ShapeInstanceTest, ADecalMeshWithoutATargetMeshIsDropped)
{
   ShapeModel::Shape model = ShapeFixtures::sortedPairWithDecal(24);
   // The decal object now has two meshes, but the object it lies on has no second mesh to pair
   // with the copy.
   model.meshes.push_back(model.meshes[2]);
   model.decals[0].numMeshes = 2;
   std::unique_ptr<QSShapeInstance> instance = makeInstance(model, false);
   ASSERT_NE(nullptr, instance);
   const QSShapeInstance::DecalObjectInstance& decal = instance->mDecalObjects[0];
   // The dropped mesh keeps its place as a null entry, so decal mesh indices still line up with
   // the target object's meshes.
   ASSERT_EQ(2u, decal.meshes.size());
   ASSERT_NE(nullptr, decal.meshes[0]);
   EXPECT_EQ(instance->getShape()->getMesh(1), decal.meshes[0]->mTargetMesh);
   EXPECT_EQ(nullptr, decal.meshes[1]);
   EXPECT_EQ(&instance->mMeshObjects[1], decal.target);
}

TEST_F(ShapeInstanceTest, TheLastDetailMappedLevelAndItsMeshes)
{
   ShapeModel::Shape model = ShapeFixtures::texturedCube(24);
   // The three shapes get different names so that each is loaded as a shape of its own. The detail
   // flag is set on the shape's meshes, so a shared shape would carry it from one check to the
   // next.
   std::unique_ptr<QSShapeInstance> plain = makeInstance(model, true, "plain");
   ASSERT_NE(nullptr, plain);
   EXPECT_EQ(-1, plain->getLastDetailMappedLevel());
   EXPECT_EQ(0u, plain->getShape()->getMesh(0)->mMeshType & QSMesh::HasDetailTexture);

   // Material 1 becomes the detail map of material 1 only: level 0's mesh
   // uses it, level 1's uses material 0 alone.
   model.materials[1].detail = 0;
   std::unique_ptr<QSShapeInstance> mapped = makeInstance(model, true, "mapped");
   ASSERT_NE(nullptr, mapped);
   EXPECT_EQ(0, mapped->getLastDetailMappedLevel());
   EXPECT_NE(0u, mapped->getShape()->getMesh(0)->mMeshType & QSMesh::HasDetailTexture);
   EXPECT_EQ(0u, mapped->getShape()->getMesh(1)->mMeshType & QSMesh::HasDetailTexture);
   // Without materials nothing is detail-mapped.
   std::unique_ptr<QSShapeInstance> bare(new QSShapeInstance(loadShape(model, "bare"), false));
   // The model still has its detail map here; only the material argument differs.
   EXPECT_EQ(-1, bare->getLastDetailMappedLevel());
}
