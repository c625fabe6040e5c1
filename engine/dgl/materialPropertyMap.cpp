// Parsing the mapping texts of addMaterialMapping into material entries.
#include "dgl/materialPropertyMap.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "platform/platformString.h"

#include <string>

// Turns the texts of a mapping call into one entry per material name. addMapping finds or appends
// the entry, then tries each argument against the known prefixes in turn and fills the fields that
// prefix stands for. Lookup and overwriting share one linear search, so a name replaces exactly
// the entry it would find.
DEFINE_SCRIPT_CLASS(MaterialPropertyMap);

namespace
{
const char* skipBlanksAndTabs(const char* text)
{
   while (*text == ' ' || *text == '\t')
      ++text;
   return text;
}

// The text after the prefix when the argument starts with it (any letter case).
const char* afterPrefix(const char* argument, const char* prefix)
{
   const size_t length = stringLength(prefix);
   // The result points into the argument and keeps leading blanks: "Detail: rock" gives " rock"
   // for the prefix "detail:".
   return compareStringNoCaseN(argument, prefix, length) == 0 ? argument + length : nullptr;
}

// Five blank-separated words, each read as a float; missing ones read 0.
void readPuffColors(const char* text, ColorF colors[2])
{
   // The two colours share red, green and blue and differ in alpha: "0.5 0.4 0.3 1 0" gives alphas
   // 1 and 0. Words after the fifth are ignored.
   F32 words[5] = {};
   for (F32& word : words)
   {
      // Only blanks separate words here; a tab stays part of its word. At the end of the text the
      // word is empty and text stays on the terminator.
      while (*text == ' ')
         ++text;
      const char* end = text;
      while (*end && *end != ' ')
         ++end;
      word = parseFloat(std::string(text, end).c_str());
      text = end;
   }
   colors[0] = ColorF(words[0], words[1], words[2], words[3]);
   colors[1] = ColorF(words[0], words[1], words[2], words[4]);
}
} // namespace

MaterialPropertyMap* MaterialPropertyMap::findGlobalMap()
{
   // The cast also gives null when the object of that name is of another class.
   return dynamic_cast<MaterialPropertyMap*>(Sim::lookupObject("MaterialPropertyMap"));
}

const MaterialMapping* MaterialPropertyMap::getMapEntry(const char* name) const
{
   for (const MaterialMapping& mapping : mMappings)
      if (compareStringNoCase(mapping.name, name) == 0)
         return &mapping;
   return nullptr;
}

MaterialMapping* MaterialPropertyMap::findEntry(const char* name)
{
   // Dropping const is legitimate because this method is not const, so neither are the entries.
   return const_cast<MaterialMapping*>(getMapEntry(name));
}

bool MaterialPropertyMap::addMapping(S32 count, const char** arguments)
{
   const char* materialName = arguments[0];
   MaterialMapping* entry = findEntry(materialName);
   if (entry)
      Con::printWarning("Warning, overwriting material properties for: %s", materialName);
   else
   {
      mMappings.emplace_back();
      entry = &mMappings.back();
      entry->name = StringTable::intern(materialName);
   }
   // Cleared before parsing, so a repeated mapping can't keep a detail or environment the new call
   // leaves out.
   entry->detailName = nullptr;
   entry->environmentName = nullptr;

   for (S32 i = 1; i < count; ++i)
   {
      const char* argument = arguments[i];
      if (const char* detail = afterPrefix(argument, "detail:"))
         entry->detailName = StringTable::intern(skipBlanksAndTabs(detail));
      else if (const char* environment = afterPrefix(argument, "environment:"))
      {
         const char* word = skipBlanksAndTabs(environment);
         // "shiny 0.5" gives the name "shiny" and the factor 0.5. Without a blank the whole text
         // is the name and the factor is 0.
         const char* wordEnd = findChar(word, ' ');
         if (!wordEnd)
            wordEnd = word + stringLength(word);
         entry->environmentName = StringTable::internN(word, size_t(wordEnd - word));
         entry->environmentFactor = *wordEnd ? parseFloat(wordEnd + 1) : 0.0f;
      }
      else if (const char* color = afterPrefix(argument, "color:"))
         readPuffColors(color, entry->puffColors);
      else if (const char* sound = afterPrefix(argument, "sound:"))
         entry->soundType = parseInt(skipBlanksAndTabs(sound));
      else if (argument[0])
         Con::printWarning("Warning, misunderstood material parameter: %s in materialEntry %s", argument,
                           materialName);
   }
   // A misunderstood argument only prints a warning, and the others still take effect.
   return true;
}
