// The texture manager: the process-wide cache of textures found by name and
// kind, their entries shared through counted TextureRef handles, held
// textures, and the listeners told about device changes. The entries own
// their kept bitmaps; the state lives in this module alone, with a reset for
// tests.
#pragma once

#include "core/stringTable.h"
#include "dgl/gBitmap.h"
#include "platform/types.h"

#include <memory>

enum TextureKind : U32
{
   PlainTexture = 0,
   KeepBitmapTexture = 1,
   UnuploadedTexture = 2,
   UpdatableTexture = 3,
   HeldTexture = 4,
   BorrowedBitmapTexture = 5,
   SkyMipTexture = 6,
   InteriorMipTexture = 7,
   HalvedTexture = 8,
   InvertedHalvedTexture = 9,
   FullDetailTexture = 10,
   ClearBorderTexture = 11,
   OwnerRebuiltTexture = 12,
};

enum TextureEvent : U32
{
   TextureZombify = 0,
   TextureBeginResurrect = 1,
   TextureEndResurrect = 2,
};

struct TextureEntry
{
   TextureEntry* next = nullptr;
   TextureEntry* prev = nullptr;
   TextureEntry* hashNext = nullptr;
   // 0 while no GL texture exists.
   U32 glName = 0;
   // Null for generated textures, which are not in the name hash.
   StringEntry name = nullptr;
   std::unique_ptr<GBitmap> bitmap;
   U32 texWidth = 0;
   U32 texHeight = 0;
   U32 bitmapWidth = 0;
   U32 bitmapHeight = 0;
   U32 uploadWidth = 0;
   U32 uploadHeight = 0;
   TextureKind kind = PlainTexture;
   U8 nearest = 0;
   U8 clamp = 0;
   U8 held = 0;
   S32 refCount = 0;
   // Texels of every level now in GL, for "$Video::numTexelsLoaded".
   U32 texelsInGL = 0;
};

typedef void (*TextureEventCallback)(U32 event, void* userData);

namespace TextureManager
{
// Fatal assertions when called in the wrong state. create binds the six
// "$pref::OpenGL::*" settings.
void create();
void preDestroy();
void destroy();
bool isCreated();
// Where the count of texels in GL is kept ("$Video::numTexelsLoaded"); null
// keeps it nowhere.
void setTexelCounter(S32* counter);

// Around a device change. The manager starts zombified, since no context
// exists yet; resurrect does nothing while no context is current.
void zombify();
void resurrect();
// Zombify, then resurrect.
void flush();
bool isZombie();
// Entries now in the list, for tests and the texture report.
U32 entryCount();
// Back to the state of program start, for tests: every entry (chunked ones
// too) freed, every setting and reduction 0, no listeners.
void resetForTests();

// The entry for (name, kind, clamp), read from its file when there is none;
// null when nothing is found ("Could not locate texture: %s" unless quiet)
// and when the image found doesn't decode (its reader's error names it).
TextureEntry* obtainTexture(const char* name, TextureKind kind, bool clamp, bool quiet);
// Takes the bitmap over (see the kind table for what is kept) and makes or
// refreshes the entry; an entry without a name is never looked up.
TextureEntry* installBitmap(const char* name, GBitmap* bitmap, TextureKind kind, bool clamp);
// Kind 3, no preparation, the whole bitmap kept for refreshes.
TextureEntry* installUpdatableBitmap(const char* name, GBitmap* bitmap, bool clamp);
// Sends the entry's kept bitmap again into its GL texture, over the levels
// already there ("$pref::OpenGL::disableSubImage" specifies them anew);
// filters and wrapping stay. An entry without a GL name gets a whole upload.
// Nothing happens while uploads are not allowed or without a kept bitmap.
void refreshTexture(TextureEntry* entry);
// A fresh bitmap for the name tried with the image suffixes, a ".jpg" merged
// with its ".alpha.jpg"; with recurse also one folder up, and up again. Each
// path is read once, and an image that doesn't decode ends the search. Null
// when nothing is found or decodes, and for a name longer than any path can
// be; `refused` (when given) then tells an image that didn't decode (its
// reader said why) from no image at all.
GBitmap* searchBitmap(const char* name, bool recurse, bool* refused = nullptr);

// Frees every held entry no handle uses; a held entry in use loses the flag.
// Returns the number freed.
S32 clearHolds();

// Listeners are called in the order they were added; keys count up from 0.
S32 addEventListener(TextureEventCallback callback, void* userData);
void removeEventListener(S32 key);
// Tells every listener, in list order.
void notifyListeners(TextureEvent event);

// The mip reductions the script functions set, each clamped to 0..5.
void setGeneralMipReduction(S32 levels);
void setSkyMipReduction(S32 levels);
void setInteriorMipReduction(S32 levels);
// "GL_FASTEST" or "GL_NICEST" (any letter case), else GL_DONT_CARE; given to
// GL at once when a context is current and compresses.
void setCompressionHint(const char* hint);
// Clamped to 0..the driver's maximum and stored in
// "$pref::OpenGL::textureAnisotropy"; the bound texture takes it at once when
// a context is current and filters anisotropically.
void setAnisotropy(F32 value);
} // namespace TextureManager

// One counted handle to a texture entry.
class TextureRef
{
public:
   TextureRef() = default;
   TextureRef(TextureEntry* entry);
   TextureRef(const TextureRef& other);
   ~TextureRef();
   TextureRef& operator=(const TextureRef& other);
   TextureRef& operator=(TextureEntry* entry);

   void retain();
   void release();
   // Holds the entry obtainTexture answers; true when an entry is held.
   bool assignNamed(const char* name, TextureKind kind, bool clamp);
   // Both filters GL_NEAREST, now and at every later upload.
   void useNearestFiltering();
   // refreshTexture of the entry: its kept bitmap changed.
   void reupload();
   U32 glName() const { return mEntry ? mEntry->glName : 0; }
   TextureEntry* entry() const { return mEntry; }
   explicit operator bool() const { return mEntry != nullptr; }

private:
   TextureEntry* mEntry = nullptr;
};
