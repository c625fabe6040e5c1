// QSMaterialList: a shape's materials, the base list's names and textures with
// the shape's own per-material flags, map indices and scales.
#pragma once

#include "core/tVector.h"
#include "dgl/materialList.h"

#include <vector>

class QSMaterialList : public MaterialList
{
public:
   enum Flags : U32
   {
      SWrap = 0x1,
      TWrap = 0x2,
      Translucent = 0x4,
      Additive = 0x8,
      Subtractive = 0x10,
      SelfIlluminating = 0x20,
      NeverEnvMap = 0x40,
      NoMipMap = 0x80,
      MipMapZeroBorder = 0x100,
      IflMaterial = 0x8000000,
      IflFrame = 0x10000000,
   };

   QSMaterialList() = default;
   QSMaterialList(const QSMaterialList& other);
   ~QSMaterialList() override;

   // Chooses the texture kind from the material's flags.
   void loadMaterialTexture(U32 index, const char* path) override;
   void clearMaterials() override;

   // The base form, then the arrays the file's version holds; false on a
   // short or bad stream.
   bool read(Stream& stream, S32 version);

   // Appends an entry; a reflectance of -1 becomes the entry's own index.
   U32 appendMaterial(const char* name, U32 flags, S32 reflectance, S32 bump, S32 detail, F32 detailScale,
                      F32 reflectionAmount);

   Vector<U32> mFlags;
   Vector<S32> mReflectanceMaps;
   Vector<S32> mBumpMaps;
   Vector<S32> mDetailMaps;
   Vector<F32> mDetailScales;
   Vector<F32> mReflectionAmounts;

private:
   using MaterialList::appendMaterial;
   void dropNames(const std::vector<bool>& dropped);
};
