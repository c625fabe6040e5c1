// Fuzz target: compiled script files. The bytes are a whole compiled file,
// version word first, read as exec reads one found beside its script, and run
// in a variable frame of its own (as the entry script runs) under the step
// budget: a file the reader refuses never runs.
#include "fuzzEngine.h"

#include "console/runtime/codeBlock.h"
#include "core/memStream.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   U32 version = 0;
   if (stream.read(&version) && version == CodeBlock::FileVersion)
   {
      const StringEntry name = StringTable::intern("input.cs", true);
      CodeBlock* block = new CodeBlock;
      if (block->read(name, stream))
         block->exec(0, name, nullptr, 0, nullptr, false, nullptr, -1);
      else
         delete block;
   }
   Fuzz::endInput();
   return 0;
}
