// A scene object of a test's own class put in a scene in one call.
#pragma once

#include "K2D/core/k2dSceneGraph.h"

#include <gtest/gtest.h>

// A registered object of class T at the position, with the size and on the
// layer, added to the scene without callbacks.
template <class T>
T* joinScene(k2dSceneGraph& scene, const Point2F& position, const Point2F& size, S32 layer)
{
   T* object = new T;
   EXPECT_TRUE(object->addToSimulation());
   object->setPosition(position);
   object->setSize(size);
   object->setLayer(layer);
   scene.addToScene(object, false);
   return object;
}
