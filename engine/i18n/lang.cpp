// Language tables: reading language files, selecting the current and the
// default language, looking strings up, the core table and the mod variables.
#include "i18n/lang.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/resManager.h"
#include "core/stream.h"
#include "platform/platformString.h"

// Holds languages as lists of strings read from files and answers lookups by id from the current
// language, then from the default. A table owns its LangFile objects, and each of those owns its
// strings and names. Selecting a language loads it and releases the one it replaces unless that
// still fills the other role, so the current and default strings are in memory together. Apart
// from this, a global reference keeps the core table, and mod tables are found through script
// variables named after the mod.
DEFINE_SCRIPT_CLASS(LangTable);

namespace
{
SafeObjectPtr gCoreLangTable;

bool isAsciiLetterOrDigit(char c)
{
   // Explicit ranges keep the answer independent of the locale and leave out bytes above 127.
   return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

void replaceOwnedText(char*& owned, const char* text)
{
   delete[] owned;
   owned = duplicateString(text);
}
} // namespace

// ---------------------------------------------------------------------------
// LangFile

LangFile::LangFile(const char* languageName) : mLanguageName(duplicateString(languageName))
{
}

LangFile::~LangFile()
{
   clearStrings();
   delete[] mLanguageName;
   delete[] mFileName;
}

void LangFile::setLanguageName(const char* name)
{
   replaceOwnedText(mLanguageName, name);
}

void LangFile::setFileName(const char* path)
{
   replaceOwnedText(mFileName, path);
}

U32 LangFile::appendString(const char* text)
{
   mStrings.pushBack(duplicateString(text));
   // A string's id is its position, so the order of the file decides the ids.
   return mStrings.count() - 1;
}

void LangFile::clearStrings()
{
   for (char* text : mStrings)
      delete[] text;
   mStrings.clear();
}

void LangFile::readFrom(Stream& stream)
{
   clearStrings();
   // A length byte is at most 255, which leaves one place for the terminator.
   char text[256];
   U8 length;
   // Each record is a length byte and then that many characters: 2, 'O', 'K' gives "OK". A zero
   // length still adds an empty string, so later ids don't move.
   while (stream.read(&length))
   {
      // The file comes from outside: a string whose bytes don't all come is
      // the end, and is not kept.
      if (length > 0 && (!stream.readRaw(length, text) || stream.getLastReadCount() != length))
         break;
      text[length] = 0;
      appendString(text);
   }
}

bool LangFile::readFile(const char* path)
{
   Stream* stream = ResManager::openReadStream(path);
   if (!stream)
      return false;
   readFrom(*stream);
   ResManager::disposeStream(stream);
   // True means the file opened; a truncated one still succeeds with the strings read before the
   // break.
   return true;
}

bool LangFile::ensureLoaded()
{
   // Strings added by appendString count as loaded, so such a language needs no file.
   if (stringCount() > 0)
      return true;
   return mFileName && readFile(mFileName);
}

void LangFile::unloadStrings()
{
   // Without a file name the strings could not be read back, so they are kept.
   if (mFileName)
      clearStrings();
}

// ---------------------------------------------------------------------------
// LangTable

LangTable::~LangTable()
{
   for (LangFile* language : mLanguages)
      delete language;
}

S32 LangTable::addLanguage(const char* path, const char* languageName)
{
   if (!path || !ResManager::hasResource(path))
      return -1;
   LangFile* language = new LangFile(languageName);
   language->setFileName(path);
   return addLanguageFile(language, nullptr);
}

S32 LangTable::addLanguageFile(LangFile* language, const char* languageName)
{
   if (languageName)
      language->setLanguageName(languageName);
   // The table owns the object from here and deletes it in its destructor, so it must not be added
   // twice.
   mLanguages.pushBack(language);
   const S32 id = S32(mLanguages.count()) - 1;
   // The first language that loads takes both roles; if loading fails, the role stays open for the
   // next one added.
   if (mDefaultLanguage < 0)
      setDefaultLanguage(id);
   if (mCurrentLanguage < 0)
      setCurrentLanguage(id);
   return id;
}

const char* LangTable::lookupString(S32 id) const
{
   const LangFile* current = getLanguage(mCurrentLanguage);
   const char* text = current ? current->stringAt(id) : nullptr;
   if (!text && mDefaultLanguage != mCurrentLanguage)
   {
      const LangFile* fallback = getLanguage(mDefaultLanguage);
      text = fallback ? fallback->stringAt(id) : nullptr;
   }
   return text;
}

void LangTable::setDefaultLanguage(S32 index)
{
   LangFile* language = mLanguages.elementOrNull(index);
   // Loading comes before any release, so a failed load leaves the old default in place.
   if (!language || !language->ensureLoaded())
      return;
   // The old default keeps its strings while it is still current, and when it
   // is the one selected again.
   LangFile* old = mLanguages.elementOrNull(mDefaultLanguage);
   if (old && mDefaultLanguage != mCurrentLanguage && mDefaultLanguage != index)
      old->unloadStrings();
   mDefaultLanguage = index;
}

void LangTable::setCurrentLanguage(S32 index)
{
   LangFile* language = mLanguages.elementOrNull(index);
   if (!language || !language->ensureLoaded())
      return;
   Con::printNormal("Language %s [%s] activated.", language->getLanguageName(), language->getFileName());
   // The old current keeps its strings while it is the default, and when it is
   // the one selected again.
   LangFile* old = mLanguages.elementOrNull(mCurrentLanguage);
   // With default 0 and current 1, selecting 2 unloads 1; with both at 0, selecting 1 keeps 0
   // loaded as the fallback.
   if (old && mCurrentLanguage != mDefaultLanguage && mCurrentLanguage != index)
   {
      old->unloadStrings();
      Con::printNormal("Language %s [%s] deactivated.", old->getLanguageName(), old->getFileName());
   }
   mCurrentLanguage = index;
}

LangTable* LangTable::getCoreTable()
{
   return gCoreLangTable.getAs<LangTable>();
}

void LangTable::setCoreTable(LangTable* table)
{
   gCoreLangTable = table;
}

// ---------------------------------------------------------------------------
// Mod variables

const char* buildI18NVariableName(const char* modName, char* buffer, U32 size)
{
   if (size > 0)
      buffer[0] = 0;
   if (!modName || !modName[0] || size < 10)
      return nullptr;
   static const char prefix[] = "I18N::";
   U32 length = sizeof(prefix) - 1;
   copyMemory(buffer, prefix, length);
   // A name that doesn't fit is cut at size - 1, so long names with the same beginning can share a
   // variable.
   for (const char* c = modName; *c && length < size - 1; ++c)
   {
      // A run of other characters becomes one underscore: "my--mod v2" gives "I18N::my_mod_v2".
      if (isAsciiLetterOrDigit(*c))
         buffer[length++] = *c;
      else if (buffer[length - 1] != '_')
         buffer[length++] = '_';
   }
   buffer[length] = 0;
   return buffer;
}

LangTable* lookupLangTableByMod(const char* modName)
{
   char name[256];
   if (!buildI18NVariableName(modName, name, sizeof(name)))
      return nullptr;
   const S32 id = Con::readIntVariable(name, 0);
   // The variable holds an object id; an object of another type gives null through the cast.
   return dynamic_cast<LangTable*>(Sim::findObjectById(SimId(id)));
}
