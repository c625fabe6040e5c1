// k2dCollisionMaterialDatablock: the material values scripts declare once and
// scene objects copy into their physics records.
#pragma once

#include "K2D/physics/k2dBaseDatablock.h"

class k2dCollisionMaterialDatablock : public k2dBaseDatablock
{
   DECLARE_SCRIPT_CLASS(k2dCollisionMaterialDatablock, k2dBaseDatablock);

public:
   static void declareFields();

   F32 friction = 0.3f;
   F32 restitution = 1;
   F32 density = 0.01f;
   F32 mass = 1;
   F32 inertialMoment = 16.6f;
   F32 forceScale = 1;
   F32 damping = 0;
   bool autoMassInertia = true;
   bool immovable = false;
};
