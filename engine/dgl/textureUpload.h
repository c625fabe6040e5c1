// How a bitmap becomes the pixels and GL formats of a texture: the format
// choice by bitmap format and settings, and the upload copy that pads an image
// to power-of-two sides and expands a paletted one through its palette. Pure
// functions of the bitmap: no GL call is made here.
#pragma once

#include "dgl/gBitmap.h"
#include "platform/types.h"

#include <memory>

// The texture settings the format choice depends on.
struct TextureFormatSettings
{
   // "$pref::OpenGL::allowCompression" and whether the driver compresses.
   bool allowCompression = false;
   bool compressionUsable = false;
   // "$pref::OpenGL::force16BitTexture".
   bool force16Bit = false;
};

struct GLTextureFormats
{
   U32 format;
   U32 type;
   U32 internalFormat;
};

// The upload formats of a bitmap. A Paletted bitmap is described as the RGB
// or RGBA image its upload copy expands it to.
GLTextureFormats chooseGLFormats(const GBitmap& bitmap, const TextureFormatSettings& settings);

// The format a bitmap is uploaded in: a Paletted one as RGB (palette type 0)
// or RGBA, every other one as it is.
GBitmap::BitmapFormat uploadFormatOf(const GBitmap& bitmap);

// One level as it goes to GL: its formats and pixels, which are the 16-bit
// words of the level when the bitmap prefers 16 bits and is RGB, RGBA
// (paletted ones are expanded to these first) or Alpha, else the level's own
// bytes. The bitmap is the one the levels are sent from.
struct LevelUpload
{
   GLTextureFormats formats;
   U32 width;
   U32 height;
   const void* pixels;
   std::unique_ptr<U16[]> words;
};
LevelUpload prepareLevel(const GBitmap& levels, U32 level, const TextureFormatSettings& settings);

// Whether the bitmap must go through makeUploadCopy before it is uploaded: a
// side that isn't a power of two, or a palette to expand.
bool needsUploadCopy(const GBitmap& bitmap);

// A single-level copy of level 0 at the next power-of-two sides, each row
// extended to the right by repeating its last pixel and the last row repeated
// below, in the upload format and with the bitmap's 16-bit preference. Null
// for a Paletted bitmap without palette.
std::unique_ptr<GBitmap> makeUploadCopy(const GBitmap& bitmap);
