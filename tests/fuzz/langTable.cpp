// Fuzz target: language tables. After the operation bytes (Fuzz::splitInput)
// comes a language file: read as a language, every string it yields must have
// come whole from the file; then a table of two languages read from it as a
// game adds them, which the operations select as current or default (so
// languages drop their strings and read the file again) and look strings up.
#include "fuzzEngine.h"

#include "console/objects/simObject.h"
#include "core/memStream.h"
#include "i18n/lang.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
void checkStrings(const LangFile& language, size_t fileSize)
{
   size_t used = 0;
   for (U32 id = 0; id < language.stringCount(); ++id)
      used += std::strlen(language.stringAt(S32(id))) + 1;
   if (used > fileSize)
   {
      std::fprintf(stderr, "%u strings of %zu bytes read from a file of %zu\n", language.stringCount(), used,
                   fileSize);
      std::abort();
   }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   const Fuzz::SplitInput input = Fuzz::splitInput(data, size);
   std::vector<U8> bytes(input.data, input.data + input.size);
   {
      MemStream stream(U32(bytes.size()), bytes.data(), true, false);
      LangFile language;
      language.readFrom(stream);
      checkStrings(language, bytes.size());
   }

   Fuzz::writeScratchFile("input.lang", bytes.data(), bytes.size());
   LangTable* table = new LangTable;
   if (table->addToSimulation())
   {
      const std::string path = Fuzz::scratchPath("input.lang");
      table->addLanguage(path.c_str(), "first");
      table->addLanguage(path.c_str(), "second");
      for (size_t i = 0; i < input.operationCount; ++i)
      {
         const U8 operation = input.operations[i];
         switch (operation & 3)
         {
         case 0:
            table->setCurrentLanguage(S32(operation >> 2) % 3);
            break;
         case 1:
            table->setDefaultLanguage(S32(operation >> 2) % 3);
            break;
         default:
            table->lookupString(S32(operation >> 2) - 1);
            break;
         }
      }
      for (U32 id = 0; id < table->getNumLang(); ++id)
         if (const LangFile* language = table->getLanguage(S32(id)))
            checkStrings(*language, bytes.size());
   }
   else
      delete table;
   Fuzz::endInput();
   return 0;
}
