// The font-cache script functions: filling fonts with glyphs, reporting and
// writing every cached font, strips out and in, and copies under a new name.
// Fonts are opened with the "ansi" charset in "$GUI::fontCacheDirectory".
#include "console/console.h"
#include "console/scriptBinding.h"
#include "console/scriptFileNames.h"
#include "core/fileStream.h"
#include "core/findMatch.h"
#include "core/resManager.h"
#include "dgl/gFont.h"

#include <algorithm>

#include <string>
#include <vector>

namespace
{
// Lets scripts load cached fonts, make more glyphs in them, report on them, save them and pass
// them through PNG strips. Commands that name one font reach it by face and size through openFont;
// those that work on the whole cache list the ".uft" paths first, then load the fonts one at a
// time and go on after one that fails. Making glyphs and saving them are separate steps: the
// populate commands write no file here, writeFontCache does. Problems go to the console, since the
// commands return nothing to the script.
const char* const Dashes = "--------------------------------------------------------------------------";

// Read anew at each call, so a change to the script variable counts from the next font opened.
const char* cacheDirectory()
{
   return Con::readVariable("$GUI::fontCacheDirectory");
}

// The font of the face and size, or empty.
ResourceRef openFont(const char* face, S32 size)
{
   ResourceRef font;
   // A size of 0 or less has to stop here: U32(-1) would ask for a font of size 4294967295. The
   // reference then stays empty, which callers notice as a null GFont.
   if (size > 0)
      GFont::findOrCreate(font, face, U32(size), cacheDirectory(), CharsetAnsi);
   return font;
}

// The full path of every ".uft" the resource manager knows, loaded or not.
std::vector<std::string> cachedFontPaths()
{
   FindMatch matches("*.uft", 4096);
   ResManager::collectMatches(matches);
   // The paths are copied into strings that outlive the local FindMatch, and the list is complete
   // before a caller loads its first font.
   std::vector<std::string> paths;
   for (U32 i = 0; i < matches.numMatches(); ++i)
      paths.push_back(matches.match(i));
   return paths;
}

// Callers must test as<GFont>() for null, and keep the reference in scope for as long as they use
// the pointer taken from it.
ResourceRef loadCachedFont(const std::string& path)
{
   return ResourceRef(ResManager::loadResource(path.c_str()));
}

// Looks up every code point of [start, end) that the font can render.
void populateRange(GFont& font, U32 start, U32 end, const char* warning)
{
   // With 0x41 and 0x5B this tries 0x41 to 0x5A; with start equal to end it does nothing. A code
   // point the font can't render costs one warning and the loop goes on. The warning text is used
   // as a format, so it must hold exactly one conversion for a U32, such as 0x%x.
   for (U32 c = start; c < end; ++c)
   {
      const UTF16 character = UTF16(c & 0xFFFF);
      if (font.isCharRenderable(character))
         font.lookupGlyph(character);
      else
         Con::printWarning(warning, c);
   }
}

// The cached font of the face and size; when it can't be loaded, an empty
// reference after the caller's error.
ResourceRef openFontOrSay(const char* caller, const char* face, S32 size)
{
   ResourceRef handle = openFont(face, size);
   if (!handle.as<GFont>())
      Con::printError("%s - could not load font '%s %d'!", caller, face, size);
   return handle;
}

// False stands for two failures: a file that can't be opened, which is reported here, and a write
// that fails later, which is told by the result alone.
bool writeFontTo(GFont& font, const char* path)
{
   FileStream stream;
   if (!ResManager::openForWriting(stream, path))
   {
      Con::printError("      o Could not open '%s' for write!", path);
      return false;
   }
   return font.write(stream);
}
} // namespace

// The two counts after the return type include the function's own name, so 4, 4 means exactly
// three arguments; args numbers them from 0.
SCRIPT_FUNCTION(populateFontCacheString, void, 4, 4,
                "(faceName, size, string) Makes the glyphs of every character of the string in the cached font.")
{
   const char* face = args.text(0);
   const S32 size = args.getInt(1);
   ResourceRef handle = openFontOrSay("populateFontCacheString", face, size);
   GFont* font = handle.as<GFont>();
   if (!font)
      return;
   // A font loaded from its cache file may come without the platform font that new glyphs are
   // drawn from, so this is tested before any glyph is asked for.
   if (!font->hasPlatformFont())
   {
      Con::printError("populateFontCacheString - font '%s %d' has no platform font! Cannot generate more characters.",
                      face, size);
      return;
   }
   // Called for its side effect, and the width is dropped: measuring the string looks up its
   // characters, which makes the glyphs that are missing.
   font->inkWidth(args.text(2));
}

SCRIPT_FUNCTION(populateFontCacheRange, void, 5, 5,
                "(faceName, size, rangeStart, rangeEnd) Makes the glyphs of the code points from rangeStart to "
                "rangeEnd - 1 in the cached font.")
{
   const char* face = args.text(0);
   const S32 size = args.getInt(1);
   const U32 start = U32(args.getInt(2));
   const U32 end = U32(args.getInt(3));
   // Tested before the font is opened, so a reversed range loads nothing. Equal ends pass and make
   // no glyph.
   if (end < start)
   {
      Con::printError("populateFontCacheRange - range start is after end!");
      return;
   }
   ResourceRef handle = openFontOrSay("populateFontCacheRange", face, size);
   GFont* font = handle.as<GFont>();
   if (!font)
      return;
   if (!font->hasPlatformFont())
   {
      Con::printError("populateFontCacheRange - font '%s %d' has no platform font! Cannot generate more characters.",
                      face, size);
      return;
   }
   populateRange(*font, start, end, "populateFontCacheRange - skipping invalid char 0x%x");
}

SCRIPT_FUNCTION(dumpFontCacheStatus, void, 1, 1, "() Prints a report of every cached font.")
{
   const std::vector<std::string> paths = cachedFontPaths();
   Con::printNormal("%s", Dashes);
   Con::printNormal("   Font Cache Usage Report (%d fonts found)", S32(paths.size()));
   for (const std::string& path : paths)
   {
      // The reference lives for one turn of the loop, so the report doesn't itself hold all the
      // fonts at once.
      ResourceRef handle = loadCachedFont(path);
      GFont* font = handle.as<GFont>();
      if (!font)
      {
         Con::printError(" o Couldn't load font : %s", path.c_str());
         continue;
      }
      Con::printNormal("   '%s' %dpt", font->getFaceName(), S32(font->getSize()));
      Con::printNormal("      - %d texture sheets, %d mapped characters.", S32(font->sheetCount()),
                       S32(font->glyphCount()));
      // These hold a range only when mappedRange returns true; a font with no mapped code point
      // takes the other branch.
      U32 first = 0;
      U32 last = 0;
      if (font->mappedRange(&first, &last))
         Con::printNormal("      - Codepoints range from 0x%x to 0x%x.", first, last);
      else
         Con::printNormal("      - No mapped codepoints.");
      Con::printNormal("      - Platform font is %s.", font->hasPlatformFont() ? "present" : "not present");
   }
}

// Fonts that nobody has opened yet are loaded too, and no test for changes is made, so the whole
// cache is written anew.
SCRIPT_FUNCTION(writeFontCache, void, 1, 1, "() Writes every cached font to its file.")
{
   const std::vector<std::string> paths = cachedFontPaths();
   Con::printNormal("%s", Dashes);
   Con::printNormal("   Writing font cache to disk (%d fonts found)", S32(paths.size()));
   for (const std::string& path : paths)
   {
      ResourceRef handle = loadCachedFont(path);
      GFont* font = handle.as<GFont>();
      if (!font)
      {
         Con::printError(" o Couldn't find font : %s", path.c_str());
         continue;
      }
      // A font opened by its name saves where that name writes.
      const char* target = font->getCacheFile() ? font->getCacheFile() : path.c_str();
      // The target is the font's own cache file where it has one and the path it was found under
      // otherwise, so the message names the file that is written.
      Con::printNormal("      o Writing '%s' to disk...", target);
      writeFontTo(*font, target);
   }
}

SCRIPT_FUNCTION(populateAllFontCacheString, void, 2, 2,
                "(string) Makes the glyphs of every character of the string in every cached font.")
{
   const char* text = args.text(0);
   const std::vector<std::string> paths = cachedFontPaths();
   Con::printNormal("Populating font cache with string '%s' (%d fonts found)", text, S32(paths.size()));
   for (const std::string& path : paths)
   {
      // A font that doesn't load or has no platform font gets its error line and the loop moves
      // on, so one bad file doesn't keep the rest from being filled.
      ResourceRef handle = loadCachedFont(path);
      GFont* font = handle.as<GFont>();
      if (!font)
         Con::printError(" o Couldn't load font : %s", path.c_str());
      else if (!font->hasPlatformFont())
         Con::printError("populateAllFontCacheString - font '%s' has no platform font! Cannot generate more "
                         "characters.",
                         path.c_str());
      else
         font->inkWidth(text);
   }
}

SCRIPT_FUNCTION(populateAllFontCacheRange, void, 3, 3,
                "(rangeStart, rangeEnd) Makes the glyphs of the code points from rangeStart to rangeEnd - 1 in "
                "every cached font.")
{
   const U32 start = U32(args.getInt(0));
   const U32 end = U32(args.getInt(1));
   // Checked once, ahead of listing and loading, because the same range goes to all the fonts.
   if (end < start)
   {
      Con::printError("populateAllFontCacheRange - range start is after end!");
      return;
   }
   const std::vector<std::string> paths = cachedFontPaths();
   Con::printNormal("Populating font cache with range 0x%x to 0x%x (%d fonts found)", start, end,
                    S32(paths.size()));
   for (const std::string& path : paths)
   {
      ResourceRef handle = loadCachedFont(path);
      GFont* font = handle.as<GFont>();
      if (!font)
      {
         Con::printError(" o Couldn't load font : %s", path.c_str());
         continue;
      }
      if (!font->hasPlatformFont())
      {
         Con::printError("populateAllFontCacheRange - font '%s' has no platform font! Cannot generate more "
                         "characters.",
                         path.c_str());
         continue;
      }
      Con::printNormal("   o Populating font '%s'", path.c_str());
      populateRange(*font, start, end, "populateAllFontCacheRange - skipping invalid char 0x%x");
   }
}

SCRIPT_FUNCTION(exportCachedFont, void, 6, 6,
                "(fontName, size, fileName, padding, kerning) Writes every glyph of the cached font into one PNG "
                "strip that can be edited and imported again.")
{
   const char* face = args.text(0);
   const S32 size = args.getInt(1);
   ResourceRef handle = openFontOrSay("populateFontCacheString", face, size);
   GFont* font = handle.as<GFont>();
   if (!font)
      return;
   const std::string fileName = scriptFileToWrite(args.text(2), "exportCachedFont");
   // An empty name means there is no file to write, and the font is left alone. Negative padding
   // or kerning counts as 0; without the clamp, -3 would turn into 4294967293 as a U32.
   if (!fileName.empty())
      font->exportStrip(fileName.c_str(), U32(std::max(0, args.getInt(3))), U32(std::max(0, args.getInt(4))));
}

// Padding and kerning must be the ones given to exportCachedFont, because the cells are found by
// working out the same layout again, not by looking at the picture. The change is made to the
// loaded font; saving it takes writeFontCache.
SCRIPT_FUNCTION(importCachedFont, void, 6, 6,
                "(fontName, size, fileName, padding, kerning) Replaces the cached font's sheets with the glyphs "
                "of a PNG strip written by exportCachedFont.")
{
   const char* face = args.text(0);
   const S32 size = args.getInt(1);
   ResourceRef handle = openFontOrSay("populateFontCacheString", face, size);
   GFont* font = handle.as<GFont>();
   if (!font)
      return;
   const std::string fileName = scriptFileToRead(args.text(2));
   if (!fileName.empty())
      font->importStrip(fileName.c_str(), U32(std::max(0, args.getInt(3))), U32(std::max(0, args.getInt(4))));
}

SCRIPT_FUNCTION(duplicateCachedFont, void, 4, 4,
                "(oldFontName, oldFontSize, newFontName) Writes the cached font's data as the font of the new "
                "name.")
{
   const char* oldFace = args.text(0);
   const S32 size = args.getInt(1);
   const char* newFace = args.text(2);
   if (!GFont::acceptFaceName(newFace))
      return;
   // The new name goes through the same file-name rule as the cache itself, so that opening the
   // new face at this size finds the copy. A negative size becomes 0 here and is turned down by
   // openFont below.
   const std::string built = GFont::cacheFileName(cacheDirectory(), newFace, U32(std::max(0, size)), CharsetAnsi);
   const std::string newPath = scriptFileToWrite(built.c_str(), "duplicateCachedFont");
   if (newPath.empty())
      return;
   // Opened after the new name and path have been accepted, so a refused name loads no font.
   ResourceRef handle = openFont(oldFace, size);
   GFont* font = handle.as<GFont>();
   if (!font)
   {
      Con::printError(" o Couldn't find font : %s", newPath.c_str());
      return;
   }
   Con::printNormal("      o Writing duplicate font '%s' to disk...", newPath.c_str());
   writeFontTo(*font, newPath.c_str());
}
