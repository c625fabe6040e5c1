// The graph entries of particle effect and emitter blocks: each graph by its
// name with its own "2DGF" block, and the selected graph's name.
#include "K2D/particles/k2dGraphDirectory.h"

#include "K2D/physics/k2dStreamBlock.h"
#include "core/streamBytesLeft.h"

namespace
{
// The smallest entry: an empty name and a key-less "2DGF" block of version 1.
constexpr U32 graphEntryBytes = 1 + 8 + 5 * sizeof(F32) + sizeof(U32);
} // namespace

bool k2dGraphDirectory::saveStream(Stream& stream, U32 savePass) const
{
   bool ok = stream.write(mEntries.count());
   for (U32 i = 0; ok && i < mEntries.count(); ++i)
      ok = stream.writeString8(mEntries[i].name) && mEntries[i].graph->saveStream(stream, savePass);
   const bool selected = mSelected != nullptr;
   return ok && stream.write(selected) && (!selected || stream.writeString8(mSelectedName));
}

bool k2dGraphDirectory::readStream(Stream& stream, StreamFields& fields) const
{
   U32 count = 0;
   if (!stream.read(&count) || count > streamBytesLeft(stream) / graphEntryBytes)
      return false;
   fields.graphs.reserve(count);
   for (U32 i = 0; i < count; ++i)
   {
      char name[256];
      k2dGraphField* target = k2dReadName(stream, name) ? find(name) : nullptr;
      if (!target)
         return false;
      fields.graphs.push_back(StreamFields::Graph{target, k2dGraphField()});
      if (!fields.graphs.back().value.loadStream(stream))
         return false;
   }
   return stream.read(&fields.graphSelected) && (!fields.graphSelected || k2dReadName(stream, fields.selectedName));
}

void k2dGraphDirectory::applyStream(const StreamFields& fields)
{
   for (const StreamFields::Graph& graph : fields.graphs)
      *graph.target = graph.value;
   if (fields.graphSelected)
      select(fields.selectedName);
}
