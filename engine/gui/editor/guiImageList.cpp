// The image list's entries and ids.
#include "gui/editor/guiImageList.h"

#include "platform/platformString.h"

#include <algorithm>

// Stores path, texture and id together in insertion order and finds entries by a linear search. An
// id is not a position: after three insertions and the removal of id 2, the list holds 1 and 3,
// and the next id is 4.
DEFINE_SCRIPT_CLASS(GuiImageList);

S32 GuiImageList::insert(const char* path)
{
   StringEntry name = StringTable::intern(path ? path : "", true);
   if (!*name)
      return -1;
   TextureRef texture(TextureManager::obtainTexture(name, PlainTexture, false, false));
   if (!texture)
      return -1;
   // The id is taken only once the texture is there, so a failed load uses none up. The same path
   // may be inserted twice and gets two ids.
   mImages.push_back(Image{name, texture, ++mLastId});
   return mLastId;
}

S32 GuiImageList::indexOf(const char* path) const
{
   for (const Image& image : mImages)
      if (compareStringNoCase(image.path, path ? path : "") == 0)
         return image.id;
   return -1;
}

StringEntry GuiImageList::pathOf(S32 id) const
{
   for (const Image& image : mImages)
      if (image.id == id)
         return image.path;
   return nullptr;
}

const TextureEntry* GuiImageList::textureOf(S32 id) const
{
   for (const Image& image : mImages)
      if (image.id == id)
         return image.texture.entry();
   return nullptr;
}

bool GuiImageList::remove(S32 id)
{
   const auto found = std::find_if(mImages.begin(), mImages.end(), [id](const Image& image) { return image.id == id; });
   if (found == mImages.end())
      return false;
   mImages.erase(found);
   return true;
}

void GuiImageList::clear()
{
   mImages.clear();
   // Ids kept from before the clear may now match new entries.
   mLastId = 0;
}
