// K2DSceneTest: the fixture of tests that need one registered scene, made
// for each test and deleted after it, and scene objects placed in it.
#pragma once

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "support/simTest.h"

#include <gtest/gtest.h>

// A registered object of class T placed in the scene without callbacks.
template <class T>
T* joinScene(k2dSceneGraph* scene, const Point2F& position = Point2F(0, 0), const Point2F& size = Point2F(10, 10))
{
   T* object = new T;
   EXPECT_TRUE(object->addToSimulation());
   object->setPosition(position);
   object->setSize(size);
   scene->addToScene(object, false);
   return object;
}

class K2DSceneTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      scene = new k2dSceneGraph;
      ASSERT_TRUE(scene->addToSimulation());
   }
   void TearDown() override
   {
      scene->deleteSelf();
      SimTest::TearDown();
   }

   template <class T>
   T* join(const Point2F& position = Point2F(0, 0), const Point2F& size = Point2F(10, 10))
   {
      return joinScene<T>(scene, position, size);
   }

   k2dSceneGraph* scene = nullptr;
};
