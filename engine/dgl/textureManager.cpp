// The texture cache: entries by (name, kind, clamp) in a hash keyed by the
// interned name's address, the image search by suffix and folder, the kind
// preparation of installed bitmaps, counted handles, held entries and the
// listener list.
#include "dgl/textureManager.h"

#include "dgl/bitmapResources.h"
#include "dgl/chunkedTexture.h"
#include "dgl/textureUpload.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/bitHelpers.h"
#include "core/resManager.h"
#include "platform/applicationServices.h"
#include "platform/gameInterface.h"
#include "platform/glBinding.h"
#include "platform/glContext.h"
#include "platform/platformAssert.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr U32 BucketCount = 1023;

struct TextureListener
{
   TextureEventCallback callback;
   void* userData;
   S32 key;
};

struct TextureSettings
{
   bool force16BitTexture = false;
   bool forcePalettedTexture = false;
   bool allowCompression = false;
   bool disableSubImage = false;
   bool textureTrilinear = false;
   F32 textureAnisotropy = 0.0f;
};

struct ManagerState
{
   TextureEntry* head = nullptr;
   std::unique_ptr<TextureEntry*[]> buckets;
   bool created = false;
   bool zombie = true;
   bool resurrecting = false;
   S32* texelCounter = nullptr;
   std::vector<TextureListener> listeners;
   S32 nextListenerKey = 0;
   TextureSettings settings;
   S32 generalReduction = 0;
   S32 skyReduction = 0;
   S32 interiorReduction = 0;
   U32 compressionHint = GL_DONT_CARE;
};

ManagerState gState;

U32 bucketOf(StringEntry name)
{
   return U32((uintptr_t(name) >> 2) % BucketCount);
}

TextureEntry* findEntry(StringEntry name, TextureKind kind, bool clamp)
{
   if (!gState.buckets)
      return nullptr;
   for (TextureEntry* entry = gState.buckets[bucketOf(name)]; entry; entry = entry->hashNext)
      if (entry->name == name && entry->kind == kind && entry->clamp == U8(clamp))
         return entry;
   return nullptr;
}

void linkEntry(TextureEntry* entry)
{
   entry->next = gState.head;
   if (gState.head)
      gState.head->prev = entry;
   gState.head = entry;
   if (entry->name && gState.buckets)
   {
      TextureEntry*& bucket = gState.buckets[bucketOf(entry->name)];
      entry->hashNext = bucket;
      bucket = entry;
   }
}

bool contextIsCurrent()
{
   return Game && Game->services().glContext().hasContext();
}

bool uploadsAllowed()
{
   return (!gState.zombie || gState.resurrecting) && contextIsCurrent();
}

void countTexels(S64 change)
{
   if (gState.texelCounter)
      *gState.texelCounter = S32(*gState.texelCounter + change);
}

// The GL name goes whenever a context is current, so a texture let go during
// a flush isn't left behind in the live context.
void deleteGLName(TextureEntry& entry)
{
   if (entry.glName && contextIsCurrent())
      glDeleteTextures(1, &entry.glName);
   countTexels(-S64(entry.texelsInGL));
   entry.glName = 0;
   entry.texelsInGL = 0;
}

// The entry a new bitmap goes into: the one of that key, its old bitmap and
// GL name let go, or a new one at the heads of the list and of its bucket.
TextureEntry* takeEntry(StringEntry name, TextureKind kind, bool clamp, const GBitmap* bitmap)
{
   TextureEntry* entry = name ? findEntry(name, kind, clamp) : nullptr;
   if (!entry)
   {
      entry = new TextureEntry;
      entry->name = name;
      entry->kind = kind;
      linkEntry(entry);
      return entry;
   }
   if (entry->bitmap.get() == bitmap)
      entry->bitmap.release();
   else
      entry->bitmap.reset();
   deleteGLName(*entry);
   return entry;
}

void freeEntry(TextureEntry* entry)
{
   deleteGLName(*entry);
   if (entry->prev)
      entry->prev->next = entry->next;
   else
      gState.head = entry->next;
   if (entry->next)
      entry->next->prev = entry->prev;
   if (entry->name && gState.buckets)
   {
      TextureEntry** link = &gState.buckets[bucketOf(entry->name)];
      while (*link && *link != entry)
         link = &(*link)->hashNext;
      if (*link)
         *link = entry->hashNext;
   }
   delete entry;
}

bool buildsMips(TextureKind kind)
{
   switch (kind)
   {
   case UpdatableTexture:
   case HeldTexture:
   case SkyMipTexture:
   case InteriorMipTexture:
   case HalvedTexture:
   case InvertedHalvedTexture:
   case FullDetailTexture:
   case ClearBorderTexture:
      return true;
   default:
      return false;
   }
}

S32 reductionOf(TextureKind kind)
{
   switch (kind)
   {
   case SkyMipTexture:
      return gState.skyReduction;
   case InteriorMipTexture:
      return gState.interiorReduction;
   case UpdatableTexture:
   case HeldTexture:
   case ClearBorderTexture:
      return gState.generalReduction;
   default:
      return 0;
   }
}

bool isZeroOrPowerOfTwo(U32 value)
{
   return (value & (value - 1)) == 0;
}

// Kinds 8 and 9: every byte of level 0 halved, after a bitwise not for 9.
void transformLevelZero(GBitmap& bitmap, TextureKind kind)
{
   if (kind != HalvedTexture && kind != InvertedHalvedTexture)
      return;
   U8* bytes = bitmap.getBits(0);
   const size_t count = size_t(bitmap.getWidth()) * bitmap.getHeight() * bitmap.bytesPerPixel;
   for (size_t i = 0; i < count; ++i)
   {
      const U8 value = kind == InvertedHalvedTexture ? U8(~bytes[i]) : bytes[i];
      bytes[i] = U8((value >> 1) & 0x7F);
   }
}

bool uploadsFirstLevelOnly(TextureKind kind)
{
   return kind == PlainTexture || kind == KeepBitmapTexture || kind == UnuploadedTexture || kind == OwnerRebuiltTexture;
}

TextureFormatSettings formatSettings()
{
   TextureFormatSettings settings;
   settings.allowCompression = gState.settings.allowCompression;
   settings.compressionUsable = gGLCapabilities.arbTextureCompression;
   settings.force16Bit = gState.settings.force16BitTexture;
   return settings;
}

// Sends levels first.. of the bitmap as GL levels 0.. of the bound texture;
// returns the texels sent.
U32 sendLevels(const GBitmap& levels, U32 firstLevel, U32 lastLevel, bool replace)
{
   const TextureFormatSettings settings = formatSettings();
   U32 texels = 0;
   for (U32 level = firstLevel; level <= lastLevel; ++level)
   {
      const LevelUpload upload = prepareLevel(levels, level, settings);
      const GLint target = GLint(level - firstLevel);
      const GLsizei width = GLsizei(upload.width);
      const GLsizei height = GLsizei(upload.height);
      if (replace)
         glTexSubImage2D(GL_TEXTURE_2D, target, 0, 0, width, height, upload.formats.format, upload.formats.type,
                         upload.pixels);
      else
         glTexImage2D(GL_TEXTURE_2D, target, GLint(upload.formats.internalFormat), width, height, 0,
                      upload.formats.format, upload.formats.type, upload.pixels);
      texels += upload.width * upload.height;
   }
   return texels;
}

// The levels a bitmap goes up from: the bitmap itself, or its padded and
// expanded copy (held in copy), which gets its own chain when asked. Null
// when a paletted bitmap has no palette.
const GBitmap* uploadLevels(const GBitmap& bitmap, TextureKind kind, bool chainOnCopy, std::unique_ptr<GBitmap>& copy)
{
   if (!needsUploadCopy(bitmap))
      return &bitmap;
   copy = makeUploadCopy(bitmap);
   if (!copy)
      return nullptr;
   if (chainOnCopy)
      copy->buildMipChain(kind == ClearBorderTexture);
   return copy.get();
}

U32 lastLevelOf(const GBitmap& levels, TextureKind kind, U32 firstLevel)
{
   return uploadsFirstLevelOnly(kind) ? firstLevel : levels.mipCount - 1;
}

// Makes the entry's GL texture from the bitmap, levels from firstLevel on.
// Paletted images go up expanded; a side that isn't a power of two goes up
// from a padded copy, which gets its own chain when the kind wants mips.
bool uploadTexture(TextureEntry& entry, const GBitmap& bitmap, U32 firstLevel, bool chainOnCopy)
{
   if (!uploadsAllowed())
      return false;
   std::unique_ptr<GBitmap> copy;
   const GBitmap* levels = uploadLevels(bitmap, entry.kind, chainOnCopy, copy);
   if (!levels)
      return false;
   firstLevel = std::min(firstLevel, levels->mipCount - 1);
   const U32 lastLevel = lastLevelOf(*levels, entry.kind, firstLevel);

   deleteGLName(entry);
   glGenTextures(1, &entry.glName);
   glBindTexture(GL_TEXTURE_2D, entry.glName);
   entry.texelsInGL = sendLevels(*levels, firstLevel, lastLevel, false);
   countTexels(entry.texelsInGL);

   const bool mipmapped = lastLevel > firstLevel;
   GLint minification = GL_LINEAR;
   if (entry.nearest)
      minification = GL_NEAREST;
   else if (mipmapped)
      minification = gState.settings.textureTrilinear || entry.kind == HalvedTexture ||
                           entry.kind == InvertedHalvedTexture
                        ? GL_LINEAR_MIPMAP_LINEAR
                        : GL_LINEAR_MIPMAP_NEAREST;
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, entry.nearest ? GL_NEAREST : GL_LINEAR);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minification);
   if (mipmapped && !entry.nearest && gGLCapabilities.extTextureFilterAnisotropic)
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                      gGLCapabilities.maxAnisotropy * gState.settings.textureAnisotropy + 1.0f);
   const GLint wrap = !entry.clamp ? GL_REPEAT : gGLCapabilities.textureEdgeClamp ? GL_CLAMP_TO_EDGE : GL_CLAMP;
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
   return entry.glName != 0;
}

// The colour image with its alpha from a grey image of the same size, or
// null when the alpha image doesn't fit.
GBitmap* mergeAlpha(const GBitmap& colour, const GBitmap& alpha)
{
   const U32 width = colour.getWidth();
   const U32 height = colour.getHeight();
   if (alpha.getWidth() != width || alpha.getHeight() != height || alpha.bytesPerPixel != 1 || width < 1 ||
       height < 1)
      return nullptr;
   GBitmap* merged = new GBitmap(width, height, false, GBitmap::RGBA);
   const U8* rgb = colour.getBits();
   const U8* grey = alpha.getBits();
   U8* rgba = merged->getBits();
   for (size_t i = 0, count = size_t(width) * height; i < count; ++i)
   {
      std::memcpy(rgba + i * 4, rgb + i * 3, 3);
      rgba[i * 4 + 3] = grey[i];
   }
   return merged;
}

// One search for an image: each path is tried once, and an image file that
// is there but doesn't decode ends the search, its reader having said why.
class ImageSearch
{
public:
   // The image of the base name with the first suffix that gives one, a
   // ".jpg" merged with its ".alpha.jpg"; null when none does.
   GBitmap* find(const std::string& base);
   bool refused() const { return mRefused; }

private:
   GBitmap* readOnce(const std::string& path);

   std::vector<std::string> mTried;
   bool mRefused = false;
};

GBitmap* ImageSearch::readOnce(const std::string& path)
{
   if (mRefused || std::find(mTried.begin(), mTried.end(), path) != mTried.end())
      return nullptr;
   mTried.push_back(path);
   return readBitmapFile(path.c_str(), &mRefused);
}

GBitmap* ImageSearch::find(const std::string& base)
{
   static const std::vector<const char*> suffixes = {"", ".jpg", ".png", ".gif", ".bmp"};
   static const std::vector<const char*> palettedSuffixes = {"", ".bm8", ".bmp", ".jpg", ".png", ".gif"};
   const bool paletted = gState.settings.forcePalettedTexture && gGLCapabilities.extPalettedTexture;
   for (const char* suffix : paletted ? palettedSuffixes : suffixes)
   {
      GBitmap* bitmap = readOnce(base + suffix);
      if (mRefused)
         return nullptr;
      if (!bitmap)
         continue;
      if (!paletted && compareStringNoCase(suffix, ".jpg") == 0 && bitmap->format == GBitmap::RGB)
      {
         // A damaged alpha image leaves the colour image as it is.
         const std::unique_ptr<GBitmap> alpha(readBitmapFile((base + ".alpha.jpg").c_str()));
         if (alpha)
         {
            if (GBitmap* merged = mergeAlpha(*bitmap, *alpha))
            {
               delete bitmap;
               return merged;
            }
         }
      }
      return bitmap;
   }
   return nullptr;
}

// Removes the last folder of the path, keeping the file name ("a/b/c" gives
// "a/c", "b/c" gives "c"); false when there is no folder.
bool removeLastFolder(std::string& path)
{
   const size_t fileSlash = path.rfind('/');
   if (fileSlash == std::string::npos)
      return false;
   const size_t folderSlash = fileSlash == 0 ? std::string::npos : path.rfind('/', fileSlash - 1);
   if (folderSlash == std::string::npos)
      path.erase(0, fileSlash + 1);
   else
      path.erase(folderSlash, fileSlash - folderSlash);
   return true;
}

size_t folderDepth(const std::string& path)
{
   return size_t(std::count(path.begin(), path.end(), '/'));
}

// The image of the name, then of its file one folder up and up again, while
// the name keeps more than lowestDepth folders.
GBitmap* searchUp(ImageSearch& search, std::string name, size_t lowestDepth)
{
   GBitmap* bitmap = search.find(name);
   while (!bitmap && !search.refused() && folderDepth(name) > lowestDepth)
   {
      removeLastFolder(name);
      bitmap = search.find(name);
   }
   return bitmap;
}
} // namespace

namespace TextureManager
{
void create()
{
   AssertFatal(!gState.created, "TextureManager::create - already created!");
   if (gState.created)
      return;
   gState.head = nullptr;
   gState.buckets.reset(new TextureEntry*[BucketCount]());
   TextureSettings& settings = gState.settings;
   Con::bindVariable("pref::OpenGL::force16BitTexture", TypeBool, &settings.force16BitTexture);
   Con::bindVariable("pref::OpenGL::forcePalettedTexture", TypeBool, &settings.forcePalettedTexture);
   Con::bindVariable("pref::OpenGL::allowCompression", TypeBool, &settings.allowCompression);
   Con::bindVariable("pref::OpenGL::disableSubImage", TypeBool, &settings.disableSubImage);
   Con::bindVariable("pref::OpenGL::textureTrilinear", TypeBool, &settings.textureTrilinear);
   Con::bindVariable("pref::OpenGL::textureAnisotropy", TypeF32, &settings.textureAnisotropy);
   gState.created = true;
}

void preDestroy()
{
   AssertFatal(gState.created, "TextureManager::preDestroy - nothing to destroy!");
   for (TextureEntry* entry = gState.head; entry; entry = entry->next)
      deleteGLName(*entry);
}

void destroy()
{
   AssertFatal(gState.created, "TextureManager::destroy - nothing to destroy!");
   while (gState.head)
      freeEntry(gState.head);
   gState.buckets.reset();
   gState.created = false;
}

bool isCreated()
{
   return gState.created;
}

void setTexelCounter(S32* counter)
{
   gState.texelCounter = counter;
   countTexels(0);
}

bool isZombie()
{
   return gState.zombie;
}

void zombify()
{
   if (gState.zombie)
      return;
   gState.zombie = true;
   notifyListeners(TextureZombify);
   dropChunkTiles();

   std::vector<GLuint> names;
   names.reserve(4096);
   for (TextureEntry* entry = gState.head; entry; entry = entry->next)
   {
      if (entry->glName)
         names.push_back(entry->glName);
      countTexels(-S64(entry->texelsInGL));
      entry->glName = 0;
      entry->texelsInGL = 0;
   }
   if (!names.empty() && contextIsCurrent())
      glDeleteTextures(GLsizei(names.size()), names.data());
}

void resurrect()
{
   if (!gState.zombie || !contextIsCurrent())
      return;
   gState.zombie = false;
   gState.resurrecting = true;
   dropChunkTiles();
   notifyListeners(TextureBeginResurrect);

   for (TextureEntry* entry = gState.head; entry;)
   {
      // installBitmap may refresh this entry, never the ones after it.
      TextureEntry* following = entry->next;
      if (entry->kind == UnuploadedTexture || entry->kind == OwnerRebuiltTexture)
      {
         entry = following;
         continue;
      }
      if (entry->bitmap && entry->kind == UpdatableTexture)
      {
         uploadTexture(*entry, *entry->bitmap, 0, false);
         entry = following;
         continue;
      }
      if (entry->kind == KeepBitmapTexture)
         entry->bitmap.reset();
      // Generated textures without a kept bitmap are rebuilt by their owners.
      if (!entry->bitmap && entry->name)
      {
         GBitmap* bitmap = searchBitmap(entry->name, true);
         AssertFatal(bitmap, "Error resurrecting the texture cache.\nPossible cause: a bitmap was deleted during the "
                             "course of gameplay.");
         if (bitmap)
            installBitmap(entry->name, bitmap, entry->kind, entry->clamp);
      }
      entry = following;
   }

   rebuildChunkTiles();
   notifyListeners(TextureEndResurrect);
   gState.resurrecting = false;
}

void flush()
{
   zombify();
   resurrect();
}

U32 entryCount()
{
   U32 count = 0;
   for (const TextureEntry* entry = gState.head; entry; entry = entry->next)
      ++count;
   return count;
}

void resetForTests()
{
   resetChunkedTexturesForTests();
   while (gState.head)
      freeEntry(gState.head);
   gState = ManagerState();
}

GBitmap* searchBitmap(const char* name, bool recurse, bool* refused)
{
   if (refused)
      *refused = false;
   if (!name || !*name)
      return nullptr;
   ImageSearch search;
   GBitmap* bitmap = recurse ? searchUp(search, name, 0) : search.find(name);
   if (refused)
      *refused = search.refused();
   return bitmap;
}

TextureEntry* obtainTexture(const char* name, TextureKind kind, bool clamp, bool quiet)
{
   if (!name || !*name)
      return nullptr;
   const StringEntry interned = StringTable::intern(name);
   if (TextureEntry* entry = findEntry(interned, kind, clamp))
      return entry;
   // Found further up, the texture is still known by the name asked for; the
   // file name alone, out of every folder, is tried only when not quiet.
   ImageSearch search;
   if (GBitmap* bitmap = searchUp(search, interned, quiet ? 1 : 0))
      return installBitmap(interned, bitmap, kind, clamp);
   if (!quiet && !search.refused())
      Con::printWarning("Could not locate texture: %s", interned);
   return nullptr;
}

TextureEntry* installBitmap(const char* name, GBitmap* bitmap, TextureKind kind, bool clamp)
{
   transformLevelZero(*bitmap, kind);

   const StringEntry interned = name ? StringTable::intern(name) : nullptr;
   TextureEntry* entry = takeEntry(interned, kind, clamp, bitmap);

   entry->bitmapWidth = std::max(1u, bitmap->getWidth());
   entry->bitmapHeight = std::max(1u, bitmap->getHeight());
   entry->texWidth = nextPowerOfTwo(entry->bitmapWidth);
   entry->texHeight = nextPowerOfTwo(entry->bitmapHeight);
   entry->clamp = U8(clamp);
   entry->held = U8(kind == HeldTexture);

   // A side that isn't a power of two gets its chain on the padded copy it is
   // uploaded from; the reduction counts the levels of that chain.
   U32 levels = 1;
   if (buildsMips(kind) && bitmap->format != GBitmap::Paletted)
   {
      if (isZeroOrPowerOfTwo(entry->bitmapWidth) && isZeroOrPowerOfTwo(entry->bitmapHeight))
         bitmap->buildMipChain(kind == ClearBorderTexture);
      levels = GBitmap::chainLength(entry->texWidth, entry->texHeight);
   }
   const U32 reduction = std::min(U32(reductionOf(kind)), levels - 1);
   entry->uploadWidth = std::max(1u, entry->bitmapWidth >> reduction);
   entry->uploadHeight = std::max(1u, entry->bitmapHeight >> reduction);

   if (kind != UnuploadedTexture)
      uploadTexture(*entry, *bitmap, reduction, levels > 1);

   if (kind == KeepBitmapTexture || kind == UnuploadedTexture)
      entry->bitmap.reset(bitmap);
   else if (kind != BorrowedBitmapTexture)
      delete bitmap;
   return entry;
}

TextureEntry* installUpdatableBitmap(const char* name, GBitmap* bitmap, bool clamp)
{
   const StringEntry interned = name ? StringTable::intern(name) : nullptr;
   TextureEntry* entry = takeEntry(interned, UpdatableTexture, clamp, bitmap);
   entry->bitmapWidth = std::max(1u, bitmap->getWidth());
   entry->bitmapHeight = std::max(1u, bitmap->getHeight());
   entry->texWidth = nextPowerOfTwo(entry->bitmapWidth);
   entry->texHeight = nextPowerOfTwo(entry->bitmapHeight);
   entry->uploadWidth = entry->texWidth;
   entry->uploadHeight = entry->texHeight;
   entry->clamp = U8(clamp);
   entry->held = 0;
   entry->bitmap.reset(bitmap);
   uploadTexture(*entry, *bitmap, 0, false);
   return entry;
}

void refreshTexture(TextureEntry* entry)
{
   if (!entry || !entry->bitmap || !uploadsAllowed())
      return;
   // A new GL name has no levels to update and default filters that would
   // leave it incomplete: it gets a whole upload instead.
   if (!entry->glName)
   {
      uploadTexture(*entry, *entry->bitmap, 0, false);
      return;
   }
   std::unique_ptr<GBitmap> copy;
   const GBitmap* levels = uploadLevels(*entry->bitmap, entry->kind, false, copy);
   if (!levels)
      return;
   glBindTexture(GL_TEXTURE_2D, entry->glName);
   sendLevels(*levels, 0, lastLevelOf(*levels, entry->kind, 0), !gState.settings.disableSubImage);
}

S32 clearHolds()
{
   std::vector<TextureEntry*> unused;
   for (TextureEntry* entry = gState.head; entry; entry = entry->next)
   {
      if (!entry->held)
         continue;
      if (entry->refCount == 0)
         unused.push_back(entry);
      else
         entry->held = 0;
   }
   for (TextureEntry* entry : unused)
      freeEntry(entry);
   return S32(unused.size());
}

S32 addEventListener(TextureEventCallback callback, void* userData)
{
   const S32 key = gState.nextListenerKey++;
   gState.listeners.push_back({callback, userData, key});
   return key;
}

void removeEventListener(S32 key)
{
   auto listener = std::find_if(gState.listeners.begin(), gState.listeners.end(),
                                [key](const TextureListener& candidate) { return candidate.key == key; });
   if (listener != gState.listeners.end())
      gState.listeners.erase(listener);
}

void notifyListeners(TextureEvent event)
{
   // A copy: a listener may add or remove listeners while it is told.
   const std::vector<TextureListener> listeners = gState.listeners;
   for (const TextureListener& listener : listeners)
      listener.callback(event, listener.userData);
}

void setGeneralMipReduction(S32 levels)
{
   gState.generalReduction = std::clamp(levels, 0, 5);
}

void setSkyMipReduction(S32 levels)
{
   gState.skyReduction = std::clamp(levels, 0, 5);
}

void setInteriorMipReduction(S32 levels)
{
   gState.interiorReduction = std::clamp(levels, 0, 5);
}

void setCompressionHint(const char* hint)
{
   GLenum mode = GL_DONT_CARE;
   if (compareStringNoCase(hint, "GL_FASTEST") == 0)
      mode = GL_FASTEST;
   else if (compareStringNoCase(hint, "GL_NICEST") == 0)
      mode = GL_NICEST;
   gState.compressionHint = mode;
   if (gGLCapabilities.arbTextureCompression && contextIsCurrent())
      glHint(GL_TEXTURE_COMPRESSION_HINT_ARB, mode);
}

void setAnisotropy(F32 value)
{
   gState.settings.textureAnisotropy = std::clamp(value, 0.0f, std::max(0.0f, gGLCapabilities.maxAnisotropy));
   // GL refuses a degree below 1, which is no anisotropy.
   if (gGLCapabilities.extTextureFilterAnisotropic && contextIsCurrent())
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                      std::max(1.0f, gGLCapabilities.maxAnisotropy * gState.settings.textureAnisotropy));
}
} // namespace TextureManager

TextureRef::TextureRef(TextureEntry* entry) : mEntry(entry)
{
   retain();
}

TextureRef::TextureRef(const TextureRef& other) : mEntry(other.mEntry)
{
   retain();
}

TextureRef::~TextureRef()
{
   release();
}

TextureRef& TextureRef::operator=(const TextureRef& other)
{
   return *this = other.mEntry;
}

TextureRef& TextureRef::operator=(TextureEntry* entry)
{
   if (entry != mEntry)
   {
      release();
      mEntry = entry;
      retain();
   }
   return *this;
}

void TextureRef::retain()
{
   if (mEntry)
      ++mEntry->refCount;
}

void TextureRef::release()
{
   if (!mEntry || !gState.created)
   {
      mEntry = nullptr;
      return;
   }
   TextureEntry* entry = mEntry;
   mEntry = nullptr;
   --entry->refCount;
   if (entry->held)
   {
      AssertFatal(entry->refCount >= 0, formatTempString("Texture holding out of balance: %d (0x%x)",
                                                          entry->refCount, U32(entry->refCount)));
      return;
   }
   if (entry->refCount <= 0)
      freeEntry(entry);
}

bool TextureRef::assignNamed(const char* name, TextureKind kind, bool clamp)
{
   *this = TextureManager::obtainTexture(name, kind, clamp, false);
   return mEntry != nullptr;
}

void TextureRef::useNearestFiltering()
{
   if (!mEntry)
      return;
   mEntry->nearest = 1;
   if (!mEntry->glName || !contextIsCurrent())
      return;
   glBindTexture(GL_TEXTURE_2D, mEntry->glName);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
}

void TextureRef::reupload()
{
   TextureManager::refreshTexture(mEntry);
}

