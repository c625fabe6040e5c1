// Reading a shape's material list and choosing each texture's kind.
#include "qs/qsMaterialList.h"

#include "core/stream.h"
#include "core/streamBytesLeft.h"

#include <strings.h>
#include <vector>

// Keeps six arrays beside the base list's names, all indexed by material, so entry i of each
// describes material i. appendMaterial grows the list and the arrays together, clearMaterials
// empties both, and read clears what was held before filling them from a stream. The flags then
// steer loadMaterialTexture, which sets the texture kind before the base class loads. dropNames is
// the last step of read, once the flags are final, and changes base names alone.
QSMaterialList::QSMaterialList(const QSMaterialList& other)
   : MaterialList(other), mFlags(other.mFlags), mReflectanceMaps(other.mReflectanceMaps), mBumpMaps(other.mBumpMaps),
     mDetailMaps(other.mDetailMaps), mDetailScales(other.mDetailScales), mReflectionAmounts(other.mReflectionAmounts)
{
}

QSMaterialList::~QSMaterialList()
{
   QSMaterialList::clearMaterials();
}

void QSMaterialList::loadMaterialTexture(U32 index, const char* path)
{
   if (index < mFlags.count())
   {
      const U32 flags = mFlags[index];
      // NoMipMap wins when both flags are set: 0x180 gives PlainTexture. The kind has to be set
      // before the base call below does the loading.
      setTextureKind((flags & NoMipMap) ? PlainTexture : (flags & MipMapZeroBorder) ? ClearBorderTexture : HeldTexture);
   }
   MaterialList::loadMaterialTexture(index, path);
}

void QSMaterialList::clearMaterials()
{
   mFlags.clear();
   mReflectanceMaps.clear();
   mBumpMaps.clear();
   mDetailMaps.clear();
   mDetailScales.clear();
   mReflectionAmounts.clear();
   MaterialList::clearMaterials();
}

U32 QSMaterialList::appendMaterial(const char* name, U32 flags, S32 reflectance, S32 bump, S32 detail,
                                   F32 detailScale, F32 reflectionAmount)
{
   const U32 index = MaterialList::appendMaterial(name);
   mFlags.pushBack(flags);
   mReflectanceMaps.pushBack(reflectance == -1 ? S32(index) : reflectance);
   mBumpMaps.pushBack(bump);
   mDetailMaps.pushBack(detail);
   mDetailScales.pushBack(detailScale);
   mReflectionAmounts.pushBack(reflectionAmount);
   return index;
}

void QSMaterialList::dropNames(const std::vector<bool>& dropped)
{
   // The base list offers no rename: it is rebuilt once with those names emptied.
   MaterialList kept(*this);
   // The base version is named so that the six arrays survive. One entry is appended for each old
   // one, empty name or not, which keeps every material index valid.
   MaterialList::clearMaterials();
   for (U32 i = 0; i < kept.size(); ++i)
      MaterialList::appendMaterial(dropped[i] ? "" : kept.materialName(i).c_str());
}

bool QSMaterialList::read(Stream& stream, S32 version)
{
   clearMaterials();
   if (!readFromStream(stream))
      return false;
   const U32 count = size();
   // The arrays below, four bytes a material each, as far as the version has them.
   const U32 bytesEach = (version > 1 ? 4 : 0) + (version > 4 ? 12 : 0) + (version >= 12 ? 4 : 0) + (version > 20 ? 4 : 0);
   // Tested before the arrays are sized, so a count the stream cannot back is refused early.
   // Version 21 needs 4 + 12 + 4 + 4 = 24 bytes each, so 100 materials need 2400.
   if (U64(count) * bytesEach > streamBytesLeft(stream))
   {
      clearMaterials();
      return false;
   }
   mFlags.setCount(count);
   mReflectanceMaps.setCount(count);
   mBumpMaps.setCount(count);
   mDetailMaps.setCount(count);
   mDetailScales.setCount(count);
   mReflectionAmounts.setCount(count);
   for (U32 i = 0; i < count; ++i)
   {
      // Defaults for what older versions lack; 3 is SWrap and TWrap.
      mFlags[i] = 3;
      mReflectanceMaps[i] = S32(i);
      mBumpMaps[i] = -1;
      mDetailMaps[i] = -1;
      mDetailScales[i] = 1.0f;
      mReflectionAmounts[i] = 1.0f;
   }
   bool ok = true;
   if (version > 1)
      for (U32 i = 0; i < count; ++i)
         ok = stream.read(&mFlags[i]) && ok;
   if (version > 4)
   {
      for (U32 i = 0; i < count; ++i)
         ok = stream.read(&mReflectanceMaps[i]) && ok;
      for (U32 i = 0; i < count; ++i)
         ok = stream.read(&mBumpMaps[i]) && ok;
      for (U32 i = 0; i < count; ++i)
         ok = stream.read(&mDetailMaps[i]) && ok;
   }
   if (version >= 12)
      for (U32 i = 0; i < count; ++i)
         ok = stream.read(&mDetailScales[i]) && ok;
   if (version > 20)
      for (U32 i = 0; i < count; ++i)
         ok = stream.read(&mReflectionAmounts[i]) && ok;
   if (!ok || stream.getStatus() != Stream::Ok)
   {
      clearMaterials();
      return false;
   }
   std::vector<bool> dropped(count, false);
   bool anyDropped = false;
   for (U32 i = 0; i < count; ++i)
   {
      if (version < 16 && (mFlags[i] & Translucent))
         mFlags[i] |= NeverEnvMap;
      const std::string& name = materialName(i);
      const size_t dot = name.rfind('.');
      // Before version 6 the name's ending alone can mark such a material, in either case of
      // letters.
      const bool iflName = version < 6 && dot != std::string::npos && strcasecmp(name.c_str() + dot, ".ifl") == 0;
      dropped[i] = (mFlags[i] & IflMaterial) || iflName;
      anyDropped = anyDropped || dropped[i];
   }
   if (anyDropped)
      dropNames(dropped);
   return true;
}
