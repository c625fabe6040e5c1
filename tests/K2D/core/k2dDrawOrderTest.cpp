// The scene's draw order: scene orders given on joining (newest in front, or
// newest behind), and the commands that move an object within its layer and
// across layers.
#include "K2D/support/k2dSceneTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
class LayeredObject : public k2dSceneObject
{
public:
   using k2dSceneObject::assignLayer;
};

class K2DDrawOrder : public K2DSceneTest
{
public:
   LayeredObject* join(S32 layer)
   {
      auto* object = K2DSceneTest::join<LayeredObject>();
      object->assignLayer(layer);
      return object;
   }

   // The layer's objects from the back to the front.
   std::vector<k2dSceneObject*> layerOrder(S32 layer)
   {
      std::vector<k2dSceneObject*> objects;
      for (U32 i = 0; i < scene->getSceneObjectCount(); ++i)
         if (scene->getSceneObject(i)->getLayer() == layer)
            objects.push_back(scene->getSceneObject(i));
      std::sort(objects.begin(), objects.end(),
                [](k2dSceneObject* a, k2dSceneObject* b) { return a->getSceneOrder() < b->getSceneOrder(); });
      return objects;
   }

};

using Order = std::vector<k2dSceneObject*>;

TEST_F(K2DDrawOrder, CommandsWithinALayer)
{
   LayeredObject* a = join(5);
   LayeredObject* b = join(5);
   LayeredObject* c = join(5);
   LayeredObject* other = join(6);
   ASSERT_EQ((Order{a, b, c}), layerOrder(5));

   struct Step
   {
      k2dSceneObject* object;
      S32 command;
      bool changed;
      Order after;
   } steps[] = {
      {c, k2dSceneGraph::DrawFront, false, {a, b, c}},
      {a, k2dSceneGraph::DrawFront, true, {b, c, a}},
      {a, k2dSceneGraph::DrawBack, true, {a, b, c}},
      {a, k2dSceneGraph::DrawBack, false, {a, b, c}},
      {a, k2dSceneGraph::DrawBackward, false, {a, b, c}},
      {b, k2dSceneGraph::DrawForward, true, {a, c, b}},
      {b, k2dSceneGraph::DrawForward, false, {a, c, b}},
      {b, k2dSceneGraph::DrawBackward, true, {a, b, c}},
      {c, k2dSceneGraph::DrawBack, true, {c, a, b}},
   };
   for (const Step& step : steps)
   {
      EXPECT_EQ(step.changed, scene->setLayerDrawOrder(step.object, step.command));
      EXPECT_EQ(step.after, layerOrder(5));
   }
   // The scene orders stay those the layer had: only their owners changed.
   // The scene's tile map took order 0 when the scene was registered.
   std::vector<S32> orders;
   for (k2dSceneObject* object : layerOrder(5))
      orders.push_back(object->getSceneOrder());
   EXPECT_EQ((std::vector<S32>{1, 2, 3}), orders);
   EXPECT_EQ(4, other->getSceneOrder());
   EXPECT_EQ(6, other->getLayer());
}

TEST_F(K2DDrawOrder, ForwardAcrossLayersStopsInTheFirstLayerThatHoldsObjects)
{
   LayeredObject* mover = join(5);
   LayeredObject* behind = join(5);
   scene->setLayerDrawOrder(mover, k2dSceneGraph::DrawFront);
   LayeredObject* rear = join(4);
   LayeredObject* front = join(4);

   // Into a populated layer: one place in front of its rearmost object.
   EXPECT_TRUE(scene->setSceneDrawOrder(mover, k2dSceneGraph::DrawForward));
   EXPECT_EQ(4, mover->getLayer());
   EXPECT_EQ((Order{rear, mover, front}), layerOrder(4));
   EXPECT_EQ((Order{behind}), layerOrder(5));

   // Past an empty layer to the next populated one, forward and backward.
   LayeredObject* lone = join(9);
   LayeredObject* farther = join(7);
   EXPECT_TRUE(scene->setSceneDrawOrder(lone, k2dSceneGraph::DrawForward));
   EXPECT_EQ(7, lone->getLayer());
   EXPECT_EQ((Order{farther, lone}), layerOrder(7));
   LayeredObject* sinker = join(12);
   LayeredObject* deep = join(14);
   EXPECT_TRUE(scene->setSceneDrawOrder(sinker, k2dSceneGraph::DrawBackward));
   EXPECT_EQ(14, sinker->getLayer());
   EXPECT_EQ((Order{sinker, deep}), layerOrder(14));

   // FRONT and BACK go to the front and back layers.
   EXPECT_TRUE(scene->setSceneDrawOrder(behind, k2dSceneGraph::DrawBack));
   EXPECT_EQ(31, behind->getLayer());
   EXPECT_TRUE(scene->setSceneDrawOrder(behind, k2dSceneGraph::DrawFront));
   EXPECT_EQ(0, behind->getLayer());

   // Already in front of everything: nothing changes.
   EXPECT_FALSE(scene->setSceneDrawOrder(behind, k2dSceneGraph::DrawForward));
   EXPECT_FALSE(scene->setSceneDrawOrder(behind, k2dSceneGraph::DrawFront));
   LayeredObject* top = join(0);
   EXPECT_TRUE(scene->setSceneDrawOrder(top, k2dSceneGraph::DrawBackward)) << "behind the other on layer 0";
   EXPECT_TRUE(scene->setSceneDrawOrder(top, k2dSceneGraph::DrawFront));
   EXPECT_FALSE(scene->setSceneDrawOrder(top, k2dSceneGraph::DrawForward));
   EXPECT_FALSE(scene->setSceneDrawOrder(top, k2dSceneGraph::DrawFront));
}

TEST_F(K2DDrawOrder, WithoutLastInFrontSortingNewcomersJoinBehind)
{
   ASSERT_TRUE(scene->initialise(20, 256, true, false));
   // The scene's tile map took order 0 while newcomers still went in front
   // (initialising again cleared it away, but not the count of orders), so
   // the first newcomer behind takes 0.
   const S32 firstOrder = 0;
   LayeredObject* a = join(0);
   LayeredObject* b = join(0);
   LayeredObject* c = join(0);
   EXPECT_EQ(firstOrder, a->getSceneOrder());
   EXPECT_EQ(firstOrder - 1, b->getSceneOrder());
   EXPECT_EQ(firstOrder - 2, c->getSceneOrder());
   EXPECT_EQ((Order{c, b, a}), layerOrder(0)) << "each earlier object is drawn in front of the later ones";
}
} // namespace
