// A scene graph's configuration datablock: its bins and sorting flags reach
// the scene and its container once, when the scene is registered, and later
// changes to the datablock or to the field change nothing.
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "console/console.h"
#include "support/simTest.h"

#include <gtest/gtest.h>

namespace
{
// Both tests build their datablocks and scenes in one piece of script text, then read the outcome
// through the C++ getters of the scene. The first also places objects, because the bin size
// reaches the container as well and shows there only in the column an object lands in.
class K2DSceneGraphConfig : public SimTest
{
protected:
   // Gives null when the named object is of another class, so each test asserts the pointer before
   // using it.
   static k2dSceneGraph* scene(const char* name) { return dynamic_cast<k2dSceneGraph*>(Sim::lookupObject(name)); }
};
} // namespace

TEST_F(K2DSceneGraphConfig, TheDatablockIsReadOnceWhenTheSceneIsRegistered)
{
   // The order matters: the datablock is altered and the field emptied only after the scene
   // exists, so a late read would show 80 and true below.
   Con::evaluateText("datablock k2dSceneGraphDatablock(ConfigFortyBins) { containerBinSize = 40; containerBinCount = 16;"
                     "  useLayerSorting = false; lastInFrontSorting = false; };"
                     "new k2dSceneGraph(ConfiguredScene) { config = ConfigFortyBins; };"
                     "ConfigFortyBins.containerBinSize = 80; ConfigFortyBins.useLayerSorting = true;"
                     "ConfiguredScene.config = \"\";");
   k2dSceneGraph* configured = scene("ConfiguredScene");
   ASSERT_NE(nullptr, configured);
   EXPECT_EQ(40.0f, configured->getBinSize());
   EXPECT_EQ(16u, configured->getBinCount());
   EXPECT_FALSE(configured->getUseLayerSorting());
   EXPECT_FALSE(configured->getLastInFrontSorting());

   // The grid repeats every 16 x 40 = 640 units: x 10 and x 650 share column 0.
   auto place = [&](F32 x) {
      auto* object = new k2dSceneObject;
      EXPECT_TRUE(object->addToSimulation());
      object->setSize(Point2F(2, 2));
      object->setPosition(Point2F(x, 10));
      configured->addToScene(object, false);
      return object->getContainerEntry().binRange;
   };
   // The remainder makes the check hold whether or not the stored column is already wrapped: 650 /
   // 40 lies in column 16, and 16 % 16 is 0.
   EXPECT_EQ(0u, place(10).minColumn % 16);
   EXPECT_EQ(0u, place(650).minColumn % 16);
   // This tells the two bin sizes apart: x 50 is in column 1 with bins of 40, but would be in
   // column 0 with bins of 80.
   EXPECT_EQ(1u, place(50).minColumn % 16);
}

TEST_F(K2DSceneGraphConfig, AnyOtherDatablockLeavesTheDefaults)
{
   // One datablock belongs to scene objects and the other to sound, so neither has bins to offer
   // and both scenes must keep 20, 256 and both sorting flags on.
   Con::evaluateText("datablock k2dSceneObjectDatablock(ConfigForObjects) { Layer = 3; };"
                     "datablock AudioDescription(ConfigForSound) { volume = 1; };"
                     "new k2dSceneGraph(ObjectConfigured) { config = ConfigForObjects; };"
                     "new k2dSceneGraph(SoundConfigured) { config = ConfigForSound; };");
   for (const char* name : {"ObjectConfigured", "SoundConfigured"})
   {
      SCOPED_TRACE(name);
      k2dSceneGraph* configured = scene(name);
      ASSERT_NE(nullptr, configured);
      EXPECT_EQ(20.0f, configured->getBinSize());
      EXPECT_EQ(256u, configured->getBinCount());
      EXPECT_TRUE(configured->getUseLayerSorting());
      EXPECT_TRUE(configured->getLastInFrontSorting());
   }
}
