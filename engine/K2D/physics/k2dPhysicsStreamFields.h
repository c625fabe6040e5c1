// The fields of one "2DPM" block as read from a stream, before they are
// checked and applied: what an owner whose own block holds the physics block
// keeps while it reads the rest of its block.
#pragma once

#include "K2D/physics/k2dPhysics.h"

struct k2dPhysics::StreamFields
{
   U32 version = 0;
   U32 vertexCount = 0;
   Point2F polygonScale;
   F32 circleScale = 1;
   F32 circleScaleBound = 0;
   Point2F constantForce;
   F32 forceScale = 1;
   bool gravitic = false;
   bool physicsSuppress = false;
   Point2F position;
   Point2F size;
   F32 rotation = 0;
   F32 autoRotation = 0;
   bool positionTargetActive = false;
   Point2F positionTarget;
   bool positionTargetAutoStop = false;
   bool positionTargetCallback = false;
   bool positionTargetSnap = false;
   F32 positionTargetMargin = 0;
   bool rotationTargetActive = false;
   F32 rotationTarget = 0;
   bool rotationTargetAutoStop = false;
   bool rotationTargetCallback = false;
   bool rotationTargetSnap = false;
   F32 rotationTargetMargin = 0;
   bool immovable = false;
   bool autoMassInertia = true;
   F32 mass = 1;
   F32 inertialMoment = 16.6f;
   F32 density = 0.01f;
   F32 friction = 0.3f;
   F32 restitution = 1;
   Point2F linearVelocity;
   F32 angularVelocity = 0;
   F32 minLinearVelocity = 0;
   F32 minAngularVelocity = 0;
   F32 maxLinearVelocity = 10000;
   F32 maxAngularVelocity = 10000;
   U32 maxIterations = 3;
   U32 response = ResponseClamp;
   U32 detection = DetectPolygon;
   bool superscribed = true;
   Point2F vertices[MaxPolygonVertices];
   char name[256] = {};
};
