// MaterialList: the ordered texture names of a shape with a texture handle
// each, read from a shape file's stream and loaded from a folder. The 3-D
// shapes' list derives from it and overrides its two virtual slots.
#pragma once

#include "core/resourceInstance.h"
#include "dgl/textureManager.h"
#include "platform/types.h"

#include <string>
#include <vector>

class Stream;

class MaterialList : public ResourceInstance
{
public:
   MaterialList() = default;
   // Copies clamp and kind and the names; the textures are shared, each
   // handle retained once more.
   MaterialList(const MaterialList& other);
   MaterialList& operator=(const MaterialList&) = delete;
   ~MaterialList() override;

   // Appends a copy of the name (null is kept as "") with an empty handle.
   U32 appendMaterial(const char* name);
   // Holds "path/name" (the bare name when path is null) with the list's kind
   // and clamp. Nothing for an index out of range, an empty name, or a handle
   // whose entry keeps its bitmap.
   virtual void loadMaterialTexture(U32 index, const char* path);
   // Every material; true when each one with a name ends with a texture.
   bool loadAllTextures(const char* path);
   // Releases the handles and empties the list.
   virtual void clearMaterials();

   // Two forms: the byte 1, a U32 count and that many length-prefixed names;
   // or text lines up to the first empty one. Names lose their folders. False
   // for a bad stream, with the list left empty.
   bool readFromStream(Stream& stream);

   U32 size() const { return U32(mNames.size()); }
   void setMaterialName(U32 index, const std::string& name) { mNames[index] = name; }
   const std::string& materialName(U32 index) const { return mNames[index]; }
   TextureRef& materialTexture(U32 index) { return mTextures[index]; }
   const TextureRef& materialTexture(U32 index) const { return mTextures[index]; }

   bool clamp() const { return mClamp != 0; }
   void setClamp(bool clamp) { mClamp = clamp ? 1 : 0; }
   TextureKind textureKind() const { return mTextureKind; }
   void setTextureKind(TextureKind kind) { mTextureKind = kind; }

private:
   bool readListForm(Stream& stream);
   bool readTextForm(Stream& stream, char firstByte);
   void appendWithoutFolders(const std::string& name);

   std::vector<std::string> mNames;
   std::vector<TextureRef> mTextures;
   U8 mClamp = 0;
   TextureKind mTextureKind = PlainTexture;
};
