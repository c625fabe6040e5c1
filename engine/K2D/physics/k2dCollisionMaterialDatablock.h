// k2dCollisionMaterialDatablock: the material values scripts declare once and
// scene objects copy into their physics records.
#pragma once

#include "K2D/physics/k2dBaseDatablock.h"
#include "K2D/physics/k2dBodyDef.h"

class k2dCollisionMaterialDatablock : public k2dBaseDatablock
{
   DECLARE_SCRIPT_CLASS(k2dCollisionMaterialDatablock, k2dBaseDatablock);

public:
   static void declareFields();

   k2dBodyMaterial material;
};
