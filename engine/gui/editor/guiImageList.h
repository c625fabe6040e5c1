// GuiImageList: a non-visual set of textures that tool scripts share as icons.
// Each insertion loads a texture by path and hands out an id of its own,
// counting from 1; ids are never reused until the list is cleared.
#pragma once

#include "console/objects/simObject.h"
#include "dgl/textureManager.h"

#include <vector>

class GuiImageList : public SimObject
{
   DECLARE_SCRIPT_CLASS(GuiImageList, SimObject);

public:
   struct Image
   {
      StringEntry path;
      TextureRef texture;
      S32 id;
   };

   // The new id, or -1 (nothing stored) for an empty path or one that gives
   // no texture.
   S32 insert(const char* path);
   // The id of the first entry of that path, ignoring letter case; -1 for none.
   S32 indexOf(const char* path) const;
   // The path of the entry with the id; null for none.
   StringEntry pathOf(S32 id) const;
   const TextureEntry* textureOf(S32 id) const;
   bool remove(S32 id);
   void clear();
   U32 count() const { return U32(mImages.size()); }

private:
   std::vector<Image> mImages;
   S32 mLastId = 0;
};
