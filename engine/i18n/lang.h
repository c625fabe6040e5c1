// Language tables: LangFile, the strings of one language read from a file of
// length-prefixed strings, and LangTable, the script object that holds several
// languages with a current and a default one; also the program's core table
// and the "$I18N::<mod>" variables through which GUI controls find theirs.
#pragma once

#include "console/objects/simObject.h"
#include "core/tVector.h"
#include "platform/types.h"

class Stream;

// One language: its strings in file order (the index is the string id), its
// name and the file they are read from. Both names are null when not given.
class LangFile
{
public:
   explicit LangFile(const char* languageName = nullptr);
   virtual ~LangFile();
   LangFile(const LangFile&) = delete;
   LangFile& operator=(const LangFile&) = delete;

   // Replaces the strings with those of the stream: each a U8 byte count and
   // that many bytes, up to the end. A string cut off by the end is dropped.
   void readFrom(Stream& stream);
   // Reads the file through the resource manager (a loose file or a zip
   // entry); false only when it does not open.
   bool readFile(const char* path);
   // True when strings are held; otherwise reads the file when there is one.
   // A file that opens but holds nothing counts as loaded and is read again
   // the next time.
   bool ensureLoaded();
   // Frees the strings of a language that can read them again from its file;
   // one without a file keeps them.
   void unloadStrings();

   // Stores a copy; returns its id.
   U32 appendString(const char* text);
   void clearStrings();
   // The string of that id, or null outside 0..count-1.
   const char* stringAt(S32 id) const { return mStrings.elementOrNull(id); }
   U32 stringCount() const { return mStrings.count(); }

   const char* getLanguageName() const { return mLanguageName; }
   void setLanguageName(const char* name);
   const char* getFileName() const { return mFileName; }
   void setFileName(const char* path);

private:
   Vector<char*> mStrings;
   char* mLanguageName = nullptr;
   char* mFileName = nullptr;
};

// Only the current and the default language keep their strings; the others
// are read from their files again when they are selected.
class LangTable : public SimObject
{
   DECLARE_SCRIPT_CLASS(LangTable, SimObject);

public:
   LangTable() = default;
   ~LangTable() override;

   // A language read from the path (expanded already) when the resource
   // manager knows it: its id, or -1 and nothing added. The first language
   // becomes default and current and is read at once.
   S32 addLanguage(const char* path, const char* languageName);
   // Takes the language (owned from now on), naming it when a name is given;
   // the first one becomes default and current. Returns its id.
   S32 addLanguageFile(LangFile* language, const char* languageName);

   // The text of the id in the current language, else in the default one;
   // null when neither has it. An empty string counts as having it.
   const char* lookupString(S32 id) const;

   // Nothing happens for an id out of range or a language that cannot be
   // read. The language leaving the role loses its strings unless it keeps
   // the other role or is the one selected.
   void setDefaultLanguage(S32 index);
   // Also prints "Language <name> [<file>] activated." and, for the old
   // current language when it loses its strings, "... deactivated.".
   void setCurrentLanguage(S32 index);

   S32 getCurrentLanguage() const { return mCurrentLanguage; }
   U32 getNumLang() const { return mLanguages.count(); }
   // Null for a bad id.
   const LangFile* getLanguage(S32 index) const { return mLanguages.elementOrNull(index); }

   // The table scripts set with setCoreLangTable; null when none is set or
   // it has been deleted.
   static LangTable* getCoreTable();
   static void setCoreTable(LangTable* table);

private:
   Vector<LangFile*> mLanguages;
   S32 mDefaultLanguage = -1;
   S32 mCurrentLanguage = -1;
};

// The name of the variable that holds a mod's table: "I18N::" and the mod
// name with each run of characters other than ASCII letters and digits made
// one '_', cut to size - 1 characters. With no mod name, an empty one or a
// size below 10 the buffer becomes "" and the result is null; otherwise it is
// the buffer.
const char* buildI18NVariableName(const char* modName, char* buffer, U32 size);

// The LangTable whose id the global "$I18N::<mod>" variable holds, or null:
// how a GUI control with a langTableMod finds its table.
LangTable* lookupLangTableByMod(const char* modName);
