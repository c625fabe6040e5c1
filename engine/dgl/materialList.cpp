// Reading material lists from shape files and loading their textures.
#include "dgl/materialList.h"

#include "core/lineReader.h"
#include "core/stream.h"
#include "core/streamBytesLeft.h"

namespace
{
// Keeps names and texture handles in two parallel vectors, so one index means the same material in
// both. readFromStream empties the list, lets the first byte choose a form, and both forms append
// through appendWithoutFolders. Reading leaves the handles empty; textures are loaded by a
// separate call.
const U8 ListFormMarker = 1;
} // namespace

// The base is default-constructed, so its state is not taken from the other list.
MaterialList::MaterialList(const MaterialList& other)
   : ResourceInstance(), mNames(other.mNames), mTextures(other.mTextures), mClamp(other.mClamp),
     mTextureKind(other.mTextureKind)
{
}

MaterialList::~MaterialList()
{
   // A derived list has already cleared its own part; this is the base's.
   MaterialList::clearMaterials();
}

U32 MaterialList::appendMaterial(const char* name)
{
   // Both vectors must grow together, or later indexes would no longer match.
   mNames.emplace_back(name ? name : "");
   mTextures.emplace_back();
   return U32(mNames.size() - 1);
}

void MaterialList::loadMaterialTexture(U32 index, const char* path)
{
   if (index >= mNames.size())
      return;
   TextureRef& texture = mTextures[index];
   if (texture.entry() && texture.entry()->bitmap)
      return;
   const std::string& name = mNames[index];
   if (name.empty())
      return;
   const std::string fullName = path ? std::string(path) + "/" + name : name;
   texture.assignNamed(fullName.c_str(), mTextureKind, mClamp != 0);
}

bool MaterialList::loadAllTextures(const char* path)
{
   bool allLoaded = true;
   for (U32 i = 0; i < mNames.size(); ++i)
   {
      // Virtual, so a derived list's own loading runs here. A failure doesn't stop the loop, and
      // the remaining textures are still tried.
      loadMaterialTexture(i, path);
      if (!mNames[i].empty() && !mTextures[i])
         allLoaded = false;
   }
   return allLoaded;
}

void MaterialList::clearMaterials()
{
   mTextures.clear();
   mNames.clear();
}

bool MaterialList::readFromStream(Stream& stream)
{
   clearMaterials();
   U8 first = 0;
   const bool haveFirst = stream.read(&first);
   // Without a first byte the list form is tried; the text form would take the 0 for a name's
   // first character.
   const bool read = (!haveFirst || first == ListFormMarker) ? readListForm(stream) : readTextForm(stream, char(first));
   if (!read)
      clearMaterials();
   return read;
}

bool MaterialList::readListForm(Stream& stream)
{
   U32 count = 0;
   if (!stream.read(&count))
      return false;
   // Each name takes at least its length byte: a larger count cannot be there.
   if (count > streamBytesLeft(stream))
      return false;
   mNames.reserve(count);
   mTextures.reserve(count);
   char name[256];
   for (U32 i = 0; i < count; ++i)
   {
      // One empty name makes the whole list bad, and readFromStream then drops the names already
      // added.
      stream.readString8(name);
      if (name[0] == 0)
         return false;
      appendWithoutFolders(name);
   }
   return stream.getStatus() == Stream::Ok;
}

bool MaterialList::readTextForm(Stream& stream, char firstByte)
{
   // The byte that chose the form begins the first line.
   std::string line;
   // A leading '\n' is an empty first line and so an empty list. After '\r' the rest of the line
   // is read without keeping the '\r'; otherwise the byte goes back in front, so 'r' and "ock"
   // give "rock".
   if (firstByte != '\n')
   {
      line = readStreamLine(stream);
      if (firstByte != '\r')
         line.insert(line.begin(), firstByte);
   }
   while (!line.empty())
   {
      appendWithoutFolders(line);
      line = readStreamLine(stream);
   }
   // The text may end with the stream instead of an empty line, so EOS counts as success.
   return stream.getStatus() == Stream::Ok || stream.getStatus() == Stream::EOS;
}

void MaterialList::appendWithoutFolders(const std::string& name)
{
   const size_t folderEnd = name.find_last_of("/\\");
   appendMaterial(folderEnd == std::string::npos ? name.c_str() : name.c_str() + folderEnd + 1);
}
