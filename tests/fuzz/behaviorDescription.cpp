// Fuzz target: behavior descriptions (BehaviorTemplate::readDescription). The
// bytes are a description file beside the game's scripts: a template takes it
// as its description and as a field's, as a script names the file, and makes
// an instance. The template is then saved as script text and that text run:
// the template it makes must have the same description.
#include "fuzzEngine.h"

#include "component/behaviors/behaviorTemplate.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/fileStream.h"
#include "platform/platformPaths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char* const DescriptionFile = "description.txt";

std::string readFile(const std::string& path)
{
   FileStream stream;
   if (!stream.openFile(path.c_str(), File::Read))
      return std::string();
   std::vector<char> text(stream.totalSize());
   if (!text.empty() && !stream.readRaw(U32(text.size()), text.data()))
      return std::string();
   return std::string(text.begin(), text.end());
}

void checkCopy(const char* description, const uint8_t* data, size_t size)
{
   const size_t length = description ? std::strlen(description) : 0;
   const bool whole = length > 0 && length <= size && std::memcmp(description, data, length) == 0;
   // A file whose text is empty gives its name.
   const bool name = (size == 0 || data[0] == 0) && description && std::strcmp(description, DescriptionFile) == 0;
   if (!whole && !name)
   {
      std::fprintf(stderr, "the description of %zu bytes read as %zu bytes that differ\n", size, length);
      std::abort();
   }
}

void saveAndRunAgain(BehaviorTemplate& original)
{
   const std::string path = Fuzz::scratchPath("saved.cs");
   if (!original.save(path.c_str(), false))
      return;
   const std::string saved = readFile(path);
   std::string description = original.getDescription() ? original.getDescription() : "";
   original.assignName("");
   Con::evaluateText(saved.c_str());
   BehaviorTemplate* again = dynamic_cast<BehaviorTemplate*>(Sim::lookupObject("FuzzBehavior"));
   // A description that names a file reads that file when the copy is made.
   if (!again || Platform::isRegularFile(description.c_str()))
      return;
   // A text starting with colour 0 (byte 1) would read as a tagged string,
   // so a literal starting with that colour gains byte 2 before it.
   if (!description.empty() && description[0] == 1)
      description.insert(description.begin(), char(2));
   const char* copied = again->getDescription() ? again->getDescription() : "";
   if (description != copied)
   {
      std::fprintf(stderr, "a saved description of %zu bytes ran as %zu bytes\n", description.size(),
                   std::strlen(copied));
      std::abort();
   }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   Fuzz::writeScratchFile(DescriptionFile, data, size);
   {
      std::unique_ptr<char[]> description(BehaviorTemplate::readDescription(DescriptionFile));
      checkCopy(description.get(), data, size);
   }
   BehaviorTemplate* behavior = new BehaviorTemplate;
   if (behavior->addToSimulationWithName("FuzzBehavior"))
   {
      behavior->assignFieldValue(StringTable::intern("description"), nullptr, DescriptionFile);
      checkCopy(behavior->getDescription(), data, size);
      behavior->defineBehaviorField("speed", DescriptionFile, "float", "1", "fast");
      behavior->instantiate();
      saveAndRunAgain(*behavior);
   }
   else
      delete behavior;
   Fuzz::endInput();
   return 0;
}
