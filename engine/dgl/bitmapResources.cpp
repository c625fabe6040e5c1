// The bitmap resource types and the searches by base name.
#include "dgl/bitmapResources.h"

#include "core/resManager.h"
#include "dgl/bitmapReadError.h"
#include "dgl/gBitmap.h"
#include "platform/platformString.h"

#include <algorithm>
#include <memory>
#include <string>

namespace
{
// The reader is a template argument, so each file type gets a plain function that fits the table's
// create pointer.
template <bool (GBitmap::*Read)(Stream&)>
ResourceInstance* createBitmap(Stream& stream)
{
   // Owned here until the reader succeeds; a refused file frees the half-read bitmap and yields
   // null.
   std::unique_ptr<GBitmap> bitmap(new GBitmap);
   if (!(bitmap.get()->*Read)(stream))
      return nullptr;
   return bitmap.release();
}

struct BitmapFileType
{
   const char* extension;
   ResourceCreateFunction create;
};

// In the order the resource manager gets them.
const BitmapFileType bitmapFileTypes[] = {
   {".jpg", &createBitmap<&GBitmap::readJpeg>}, {".gif", &createBitmap<&GBitmap::readGif>},
   {".bmp", &createBitmap<&GBitmap::readBmp>},  {".bm8", &createBitmap<&GBitmap::readBm8>},
   {".dbm", &createBitmap<&GBitmap::readStream>}, {".png", &createBitmap<&GBitmap::readPng>},
};

// The name findBitmapResource would answer with, or "" when nothing exists.
std::string findBitmapName(const std::string& baseName)
{
   // The order decides between files that share a base name: with both wall.jpg and wall.png
   // present, "wall" finds wall.jpg. A .bm8 or .dbm file is found only by its full name.
   static const char* const suffixes[] = {"", ".jpg", ".png", ".gif", ".bmp"};
   for (const char* suffix : suffixes)
   {
      const std::string name = baseName + suffix;
      if (ResManager::lookupResource(name.c_str()))
         return name;
   }
   return std::string();
}
} // namespace

void registerBitmapResourceTypes()
{
   for (const BitmapFileType& type : bitmapFileTypes)
      ResManager::registerResourceType(type.extension, type.create);
}

ResourceCreateFunction findBitmapCreateFunction(const char* extension)
{
   for (const BitmapFileType& type : bitmapFileTypes)
      if (compareStringNoCase(type.extension, extension) == 0)
         return type.create;
   return nullptr;
}

ResourceObject* findBitmapResource(const char* baseName)
{
   const std::string name = findBitmapName(baseName ? baseName : "");
   return name.empty() ? nullptr : ResManager::lookupResource(name.c_str());
}

GBitmap* readBitmapFile(const char* path, bool* refused)
{
   // Cleared first, so the early return below reports a missing file or unknown type as not
   // refused.
   if (refused)
      *refused = false;
   const char* extension = path ? findLastChar(path, '.') : nullptr;
   if (!extension || !findBitmapCreateFunction(extension) || !ResManager::lookupResource(path))
      return nullptr;
   // Must be alive during createInstance, since the readers print their error lines from inside
   // that call.
   BitmapFileName name(path);
   std::unique_ptr<ResourceInstance> instance(ResManager::createInstance(path));
   // Only a GBitmap is handed to the caller; an instance of another type is destroyed with the
   // pointer and counts as refused.
   GBitmap* bitmap = dynamic_cast<GBitmap*>(instance.get());
   if (bitmap)
      instance.release();
   else if (refused)
      *refused = true;
   return bitmap;
}

GBitmap* loadBitmapSearchingUp(const char* path)
{
   std::string searched = path ? path : "";
   for (;;)
   {
      const std::string name = findBitmapName(searched);
      if (!name.empty())
         return readBitmapFile(name.c_str());
      // With fewer than two slashes there is no folder left to drop while keeping one. The test
      // also guarantees that both searches below find a slash.
      if (std::count(searched.begin(), searched.end(), '/') < 2)
         return nullptr;
      // The file name moves up past the last folder.
      const size_t fileSlash = searched.rfind('/');
      const size_t folderSlash = searched.rfind('/', fileSlash - 1);
      // For "a/b/c.png" the slashes are at 3 and 1, so two characters go and "a/c.png" is tried
      // next. Each pass removes one slash, which ends the loop.
      searched.erase(folderSlash, fileSlash - folderSlash);
   }
}
