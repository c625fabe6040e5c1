// FreeType and fontconfig opened at run time (platformLinux/runTimeLibrary.h):
// together with the libraries they bring (expat, brotli) they are needed only
// once a run draws text in a face of the system's, which a headless script
// never does. Every function of theirs the glyph rasteriser calls is defined
// here.
#include "platformLinux/runTimeLibrary.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

namespace
{
// The 6 is the number of FreeType's binary interface, not of its release. Library and face handles
// made through this object must be released through it as well, so every FT_ function below names
// this one.
RunTimeLibrary gFreeType("libfreetype.so.6");
// A library of its own, apart from FreeType: patterns, sets and configurations come from it and go
// back to it through the Fc...Destroy functions.
RunTimeLibrary gFontconfig("libfontconfig.so.1");
} // namespace

// Fixes the library, so that a line below gives just the function. The parameters and the
// arguments each stand in their own parentheses, which keep the commas inside from splitting them:
// FT_Request_Size passes (FT_Face face, FT_Size_Request request) as one macro argument and (face,
// request) as the next.
#define KORVAL_FREETYPE_FORWARD(result, name, parameters, arguments) \
   KORVAL_FORWARD_TO(gFreeType, result, name, parameters, arguments)
// A function without parameters still fills both places, with (void) and (), as FcPatternCreate
// does.
#define KORVAL_FONTCONFIG_FORWARD(result, name, parameters, arguments) \
   KORVAL_FORWARD_TO(gFontconfig, result, name, parameters, arguments)

// C linkage gives these definitions the plain names that the libraries' headers declare, so the
// calls in freeTypeFont.cpp link to them. With the headers included above, a signature that
// differs from the declared one does not compile.
extern "C"
{
// A further FreeType or fontconfig call in the rasteriser needs its own line here. The names in
// the last parentheses must repeat the parameters in the same order.
KORVAL_FREETYPE_FORWARD(FT_Error, FT_Init_FreeType, (FT_Library * library), (library))
KORVAL_FREETYPE_FORWARD(FT_Error, FT_Done_FreeType, (FT_Library library), (library))
KORVAL_FREETYPE_FORWARD(FT_Error, FT_New_Face,
                        (FT_Library library, const char* path, FT_Long faceIndex, FT_Face* face),
                        (library, path, faceIndex, face))
KORVAL_FREETYPE_FORWARD(FT_Error, FT_Done_Face, (FT_Face face), (face))
KORVAL_FREETYPE_FORWARD(FT_Error, FT_Request_Size, (FT_Face face, FT_Size_Request request), (face, request))
KORVAL_FREETYPE_FORWARD(FT_Error, FT_Load_Char, (FT_Face face, FT_ULong character, FT_Int32 flags),
                        (face, character, flags))
KORVAL_FREETYPE_FORWARD(void, FT_Bitmap_Init, (FT_Bitmap * bitmap), (bitmap))
KORVAL_FREETYPE_FORWARD(FT_Error, FT_Bitmap_Convert,
                        (FT_Library library, const FT_Bitmap* source, FT_Bitmap* target, FT_Int alignment),
                        (library, source, target, alignment))
KORVAL_FREETYPE_FORWARD(FT_Error, FT_Bitmap_Done, (FT_Library library, FT_Bitmap* bitmap), (library, bitmap))

KORVAL_FONTCONFIG_FORWARD(FcConfig*, FcInitLoadConfigAndFonts, (void), ())
KORVAL_FONTCONFIG_FORWARD(void, FcConfigDestroy, (FcConfig * config), (config))
KORVAL_FONTCONFIG_FORWARD(FcBool, FcConfigSubstitute, (FcConfig * config, FcPattern* pattern, FcMatchKind kind),
                          (config, pattern, kind))
KORVAL_FONTCONFIG_FORWARD(void, FcDefaultSubstitute, (FcPattern * pattern), (pattern))
KORVAL_FONTCONFIG_FORWARD(FcPattern*, FcFontMatch, (FcConfig * config, FcPattern* pattern, FcResult* result),
                          (config, pattern, result))
KORVAL_FONTCONFIG_FORWARD(FcFontSet*, FcFontList, (FcConfig * config, FcPattern* pattern, FcObjectSet* objects),
                          (config, pattern, objects))
KORVAL_FONTCONFIG_FORWARD(void, FcFontSetDestroy, (FcFontSet * faces), (faces))
KORVAL_FONTCONFIG_FORWARD(FcObjectSet*, FcObjectSetCreate, (void), ())
KORVAL_FONTCONFIG_FORWARD(FcBool, FcObjectSetAdd, (FcObjectSet * objects, const char* object), (objects, object))
KORVAL_FONTCONFIG_FORWARD(void, FcObjectSetDestroy, (FcObjectSet * objects), (objects))
KORVAL_FONTCONFIG_FORWARD(FcPattern*, FcPatternCreate, (void), ())
KORVAL_FONTCONFIG_FORWARD(void, FcPatternDestroy, (FcPattern * pattern), (pattern))
KORVAL_FONTCONFIG_FORWARD(FcBool, FcPatternAddString, (FcPattern * pattern, const char* object, const FcChar8* text),
                          (pattern, object, text))
KORVAL_FONTCONFIG_FORWARD(FcResult, FcPatternGetInteger, (const FcPattern* pattern, const char* object, int n, int* value),
                          (pattern, object, n, value))
KORVAL_FONTCONFIG_FORWARD(FcResult, FcPatternGetString,
                          (const FcPattern* pattern, const char* object, int n, FcChar8** text),
                          (pattern, object, n, text))
}
