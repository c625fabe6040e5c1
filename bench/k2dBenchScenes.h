// How the 2-D scene benchmarks turn a body of bench/physicsScenes.h into a
// scene object: its size, detection mode, place, turn and velocity.
#pragma once

#include "physicsScenes.h"

#include "K2D/core/k2dSceneObject.h"

inline void shapeObject(k2dSceneObject& object, const PhysicsScenes::Body& body,
                        float size = PhysicsScenes::BodySize)
{
   object.setSize(Point2F(size, size));
   k2dPhysics& physics = object.getPhysics();
   if (body.shape == PhysicsScenes::Shape::Circle)
   {
      physics.setCollisionCircleSuperscribed(false);
      physics.setCollisionDetection(k2dPhysics::DetectCircle);
   }
   else
      physics.setCollisionDetection(k2dPhysics::DetectPolygon);
   object.setPosition(Point2F(body.x, body.y));
   object.setRotation(body.rotation);
   physics.setLinearVelocity(Point2F(body.velocityX, body.velocityY));
}
