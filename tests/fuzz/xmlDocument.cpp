// Fuzz target: XML documents. The bytes are a file read as a document; what
// it holds is copied, written out and read back, so the writer and the copy
// meet whatever the reader let in.
#include "fuzzEngine.h"

#include "core/memStream.h"
#include "persistence/tinyxml.h"

#include <memory>
#include <vector>

namespace
{
// Escaping can make a written document up to six times its text, plus a
// line end and indentation for every node.
size_t writtenSizeBound(size_t size)
{
   return 8 * size + 4096;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   TiXmlDocument document;
   document.LoadFile(stream);
   std::unique_ptr<TiXmlNode> copy(document.Clone());
   std::vector<U8> written(writtenSizeBound(size));
   MemStream out(U32(written.size()), written.data(), false, true);
   if (copy && static_cast<TiXmlDocument*>(copy.get())->SaveFile(out))
   {
      MemStream again(out.tell(), written.data(), true, false);
      TiXmlDocument reread;
      reread.LoadFile(again);
   }
   Fuzz::endInput();
   return 0;
}
