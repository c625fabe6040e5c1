// k2dSceneGraphDatablock: the values a scene graph reads once, when it is
// registered, through its "config" field.
#pragma once

#include "K2D/physics/k2dBaseDatablock.h"

class k2dSceneGraphDatablock : public k2dBaseDatablock
{
   DECLARE_SCRIPT_CLASS(k2dSceneGraphDatablock, k2dBaseDatablock);

public:
   static void declareFields();

   F32 containerBinSize = 20.0f;
   S32 containerBinCount = 256;
   bool useLayerSorting = true;
   bool lastInFrontSorting = true;
};
