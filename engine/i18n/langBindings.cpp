// The script methods of class "LangTable" and the global functions that set
// and read the program's core language table.
#include "console/console.h"
#include "console/scriptBinding.h"
#include "console/scriptFileNames.h"
#include "i18n/lang.h"

// Connects script calls to LangTable by unpacking the arguments and forwarding them, while the
// languages and the selected ids stay in the object. Null results are turned into values a script
// can hold: "" for a text and 0 for the core table. The declared argument counts include the
// leading words of the call, two for a method and one for a function, so a method declared 3, 3
// takes one argument, read at index 0.
SCRIPT_METHOD(LangTable, addLanguage, S32, 3, 4,
              "(string filename, [string languageName]) Adds a language read from the file; the first one added "
              "becomes the current and the default language.\n"
              "@return The size of the language table or -1 on failure")
{
   // The named local keeps the expanded path alive while addLanguage uses its c_str().
   const std::string path = scriptFileToRead(args.text(0));
   return object->addLanguage(path.c_str(), args.has(1) ? args.text(1) : nullptr);
}

SCRIPT_METHOD(LangTable, getString, const char*, 3, 3,
              "(int id) The string of that id in the current language, else in the default language; \"\" when "
              "neither has it.")
{
   const char* text = object->lookupString(args.getInt(0));
   return text ? text : "";
}

SCRIPT_METHOD(LangTable, setDefaultLanguage, void, 3, 3,
              "(int language) Makes the language the one strings fall back to.")
{
   object->setDefaultLanguage(args.getInt(0));
}

SCRIPT_METHOD(LangTable, setCurrentLanguage, void, 3, 3,
              "(int language) Makes the language the one strings are looked up in first.")
{
   object->setCurrentLanguage(args.getInt(0));
}

SCRIPT_METHOD(LangTable, getCurrentLanguage, S32, 2, 2, "() The id of the current language, -1 when there is none.")
{
   return object->getCurrentLanguage();
}

SCRIPT_METHOD(LangTable, getLangName, const char*, 3, 3,
              "(int language) The language's name; \"\" for a bad id or a language without one.")
{
   // A bad id gives null here, so the language is tested before its name is asked for.
   const LangFile* language = object->getLanguage(args.getInt(0));
   return language && language->getLanguageName() ? Con::copyResultText(language->getLanguageName()) : "";
}

SCRIPT_METHOD(LangTable, getNumLang, S32, 2, 2, "() The number of languages in the table.")
{
   return S32(object->getNumLang());
}

SCRIPT_FUNCTION(getCoreLangTable, S32, 1, 1, "() The id of the core language table, 0 when none is set.")
{
   LangTable* table = LangTable::getCoreTable();
   return table ? S32(table->getId()) : 0;
}

SCRIPT_FUNCTION(setCoreLangTable, void, 2, 2, "(LangTable table) Makes the table the program's core language table.")
{
   LangTable* table = args.findObject<LangTable>(0);
   // Returning here leaves the previous core table in place, so this function cannot be used to
   // clear it.
   if (!table)
   {
      Con::printError("setCoreLangTable - Unable to find LanTable '%s'", args.text(0));
      return;
   }
   LangTable::setCoreTable(table);
}
