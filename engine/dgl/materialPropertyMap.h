// MaterialPropertyMap: the script object "MaterialPropertyMap" mapping material
// names to a detail texture, an environment map with its factor, a sound type
// and two puff colours; filled by addMaterialMapping, read by shapes and scene.
#pragma once

#include "console/objects/simObject.h"
#include "core/stringTable.h"
#include "math/color.h"

#include <deque>

struct MaterialMapping
{
   // Interned without letter case; detail and environment are null when not
   // given.
   StringEntry name = nullptr;
   StringEntry detailName = nullptr;
   StringEntry environmentName = nullptr;
   F32 environmentFactor = 0.0f;
   // -1 when none was given.
   S32 soundType = -1;
   ColorF puffColors[2] = {ColorF(0, 0, 0, 1), ColorF(0, 0, 0, 1)};
};

class MaterialPropertyMap : public SimObject
{
   DECLARE_SCRIPT_CLASS(MaterialPropertyMap, SimObject);

public:
   // The object named "MaterialPropertyMap", or null.
   static MaterialPropertyMap* findGlobalMap();

   // Letter case ignored; null when the material has no mapping.
   const MaterialMapping* getMapEntry(const char* name) const;
   // arguments[0] is the material name, each further one a "prefix: value"
   // text. Mapping a name again keeps its sound and colours and clears its
   // detail and environment. Always true.
   bool addMapping(S32 count, const char** arguments);

private:
   MaterialMapping* findEntry(const char* name);

   // A deque keeps the entries where they are as mappings are added.
   std::deque<MaterialMapping> mMappings;
};
