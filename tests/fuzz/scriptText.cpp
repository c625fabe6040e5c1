// Fuzz target: script text. The text is compiled in memory and run under the
// step budget, as a typed line or an eval would be; it is also compiled into
// the compiled-file form, which the file reader must then accept.
#include "fuzzEngine.h"

#include "console/compiler/byteWriter.h"
#include "console/console.h"
#include "console/runtime/codeBlock.h"
#include "core/memStream.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// What exec does with a script before it runs it: the compiled form, read
// back through the checks every compiled file passes.
void compileAndReadBack(const char* text)
{
   ByteWriter out;
   if (!CodeBlock::compileToBytes("input.cs", text, out))
      return;
   std::vector<U8> bytes(out.data(), out.data() + out.size());
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   U32 version = 0;
   CodeBlock* block = new CodeBlock;
   const bool accepted = stream.read(&version) && version == CodeBlock::FileVersion &&
                         block->read(StringTable::intern("input.cs", true), stream);
   delete block;
   if (!accepted)
   {
      std::fprintf(stderr, "the compiled form of a script was refused by its own reader\n");
      std::abort();
   }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   const std::string text(reinterpret_cast<const char*>(data), size);
   compileAndReadBack(text.c_str());
   Con::evaluateText(text.c_str(), false, "input.cs");
   Fuzz::endInput();
   return 0;
}
