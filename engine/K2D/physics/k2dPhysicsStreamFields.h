// The fields of one "2DPM" block as read from a stream, before they are
// checked and applied: what an owner whose own block holds the physics block
// keeps while it reads the rest of its block.
#pragma once

#include "K2D/physics/k2dBodyDef.h"
#include "K2D/physics/k2dPhysics.h"

struct k2dPhysics::StreamFields
{
   U32 version = 0;
   // The body's settings; what the block's version lacks is not applied.
   k2dBodyDef body;
   // Version 4 alone: a lower bound for the circle scale.
   F32 circleScaleBound = 0;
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
   U32 vertexCount = 0;
   Point2F vertices[MaxPolygonVertices];
   char name[256] = {};
};
