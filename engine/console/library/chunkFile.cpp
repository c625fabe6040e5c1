// Chunk files: the class map, loading and saving, and the ".chunk" resource type
// (the script functions that load and save chunk trees are in chunkFileBindings.cpp).
#include "console/library/chunkFile.h"

#include "console/console.h"
#include "console/scriptFileNames.h"
#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "core/crc.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/resizeBitStream.h"
#include "core/streamBytesLeft.h"
#include "core/tVector.h"

#include <algorithm>
#include <vector>

namespace
{
// Reads and writes a tree of chunks, each stored as a length byte, a bit-packed header, its data
// and then its children. registerChunkClasses fills the code map that findChunkClass searches and
// makes create the loader of the resource type. load checks the file's header and lets loadInner
// build the tree from the top down; save mirrors this with saveInner. All saves share two static
// streams, so a chunk's bytes must reach the file before its children are written.
const U32 fileMagic = makeFourCC("KCHK");

struct ChunkClassMapEntry
{
   U32 code;
   AbstractClassRep* record;
};

Vector<ChunkClassMapEntry>& chunkClassMap()
{
   // Made on first use, so the map does not depend on the order in which static objects are
   // constructed.
   static Vector<ChunkClassMapEntry> map;
   return map;
}

// Shared by every save: the header and the data of the chunk being written.
InfiniteBitStream& headerStream()
{
   static InfiniteBitStream stream;
   return stream;
}

InfiniteBitStream& dataStream()
{
   static InfiniteBitStream stream;
   return stream;
}

U32 classDepth(const AbstractClassRep* record)
{
   // Counts the class itself as well, so a class without a parent has depth 1 and a derived class
   // is always deeper than its ancestors.
   U32 depth = 0;
   for (const AbstractClassRep* walk = record; walk; walk = walk->parentClass())
      ++depth;
   return depth;
}

void reportDamage()
{
   Con::printError("ChunkFile::load - the file is truncated or damaged!");
}

// The streams are reused: the bits after the last one written in its byte
// are cleared, so the same chunk always gives the same bytes.
U32 finishBytes(BitStream& stream)
{
   const U32 bitPosition = stream.getBitPosition();
   // At bit position 13 the mask is 31, which keeps the low five bits of byte 1. At a multiple of
   // 8 no byte is partly used and nothing is cleared.
   if (bitPosition & 7)
      stream.getBuffer()[bitPosition >> 3] &= U8((1u << (bitPosition & 7)) - 1);
   return stream.tell();
}

// One chunk header: its length byte, then the bit-packed fields.
bool writeHeader(Stream& stream, U32 version, U32 dataSize, const char* code, U32 childCount, U32 checksum)
{
   InfiniteBitStream& header = headerStream();
   header.rewind();
   header.writeCompactU32(version);
   header.writeCompactU32(dataSize);
   header.writeString8(code, 4);
   header.writeCompactU32(childCount);
   header.write(checksum);
   // The fields are packed in memory first because their length, which precedes them in the file,
   // is known only now.
   const U32 length = finishBytes(header);
   const bool written = stream.write(U8(length)) && stream.writeRaw(length, header.getBuffer());
   header.rewind();
   return written;
}
} // namespace

void ChunkFile::registerChunkClasses()
{
   Con::printNormal("Initializing chunk mappings...");
   std::vector<AbstractClassRep*> chunkClasses;
   for (AbstractClassRep* record = AbstractClassRep::firstClass(); record; record = record->nextClass())
   {
      if (record->isDerivedFrom(SimChunk::ownClassRep()))
         chunkClasses.push_back(record);
   }
   // Deepest classes go first, as findChunkClass returns the first entry with the code; this is
   // what lets a derived class win over an ancestor. The sort is stable, so classes of equal depth
   // keep the order of the class records.
   std::stable_sort(chunkClasses.begin(), chunkClasses.end(), [](AbstractClassRep* a, AbstractClassRep* b) {
      return classDepth(a) > classDepth(b);
   });

   Vector<ChunkClassMapEntry>& map = chunkClassMap();
   map.clear();
   for (AbstractClassRep* record : chunkClasses)
   {
      U32 code = 0;
      U32 version = 0;
      ChunkClassCode::find(record, code, version);
      Con::printNormal("   o '%s' maps to %s", fourCCText(code).c_str(), record->className());
      map.pushBack(ChunkClassMapEntry{code, record});
   }
   ResManager::registerResourceType(".chunk", &ChunkFile::create);
}

AbstractClassRep* ChunkFile::findChunkClass(U32 code)
{
   for (const ChunkClassMapEntry& entry : chunkClassMap())
   {
      if (entry.code == code)
         return entry.record;
   }
   return nullptr;
}

ResourceInstance* ChunkFile::create(Stream& stream)
{
   ChunkFile* file = new ChunkFile;
   if (file->load(stream))
      return file;
   delete file;
   return nullptr;
}

SimChunk* ChunkFile::root() const
{
   // The cast holds because mRoot is assigned only by setRoot and load, both with a SimChunk.
   return static_cast<SimChunk*>(mRoot.get());
}

bool ChunkFile::load(Stream& stream)
{
   U32 magic = 0;
   U32 version = 0;
   if (!stream.read(&magic) || magic != fileMagic || !stream.read(&version))
   {
      Con::printError("ChunkFile::load - unexpected header value!");
      return false;
   }
   if (version != FileVersion)
   {
      Con::printError(version < FileVersion ? "ChunkFile::load - encountered file header version from the past!"
                                            : "ChunkFile::load - encountered file header version from the future!");
      return false;
   }
   // The root counts as level 1, so exactly MaxDepth levels are accepted.
   SimChunk* root = loadInner(stream, 1);
   if (!root)
      return false;
   // Stored and grouped only once the whole tree has loaded, so a failed load never shows a
   // partial tree in the group.
   mRoot = root;
   if (SimGroup* group = Sim::chunkFileGroup())
      group->addObject(root);
   return true;
}

SimChunk* ChunkFile::loadInner(Stream& stream, U32 depth)
{
   if (depth > MaxDepth)
   {
      Con::printError("ChunkFile::load - chunks are nested deeper than %d levels!", S32(MaxDepth));
      return nullptr;
   }
   U8 headerLength = 0;
   // The length is a single byte, at most 255, so the header fits whatever the file says.
   U8 header[256];
   if (!stream.read(&headerLength) || !stream.readRaw(headerLength, header) ||
       stream.getLastReadCount() != headerLength)
   {
      reportDamage();
      return nullptr;
   }
   BitStream fields(header, headerLength);
   const U32 version = fields.readCompactU32();
   const U32 dataSize = fields.readCompactU32();
   char codeText[BitStream::StringBufferSize];
   fields.readString8(codeText);
   const U32 childCount = fields.readCompactU32();
   U32 checksum = 0;
   fields.read(&checksum);
   // Every child takes at least a byte after the data.
   if (fields.hasError() || dataSize > streamBytesLeft(stream) || childCount > streamBytesLeft(stream) - dataSize)
   {
      reportDamage();
      return nullptr;
   }

   const U32 code = makeFourCC(codeText);
   SimChunk* chunk = SimChunk::createChunkFromFourCC(code);
   // A chunk newer than its class is kept as an UnknownChunk instead of being misread: version 3
   // in the file against a supported 2 takes this path. Older versions go on to readChunk, which
   // is given the version.
   if (!dynamic_cast<UnknownChunk*>(chunk) && version > chunk->getChunkVersion())
   {
      Con::printWarning("ChunkFile::loadInner - found a '%s' chunk with version %d; highest supported version is "
                        "%d. Treating as unknown chunk...",
                        codeText, S32(version), S32(chunk->getChunkVersion()));
      delete chunk;
      chunk = new UnknownChunk;
   }

   // The size was checked against the bytes left in the stream, so a damaged header cannot ask for
   // a huge block.
   std::vector<U8> data(dataSize);
   const bool dataRead =
      dataSize == 0 || (stream.readRaw(dataSize, data.data()) && stream.getLastReadCount() == dataSize);
   // The chunk reads from its own copy of the data. However much of it readChunk uses, the file
   // stream stands at the first child afterwards.
   BitStream dataBits(data.data(), dataSize);
   if (!dataRead || !chunk->readChunk(dataBits, dataSize, version, checksum, code) || dataBits.hasError())
   {
      delete chunk;
      reportDamage();
      return nullptr;
   }
   // Registered before the children are read. Up to here a plain delete is enough on failure;
   // afterwards deleteSelf is used.
   if (!chunk->addToSimulation())
   {
      delete chunk;
      return nullptr;
   }
   for (U32 i = 0; i < childCount; ++i)
   {
      SimChunk* child = loadInner(stream, depth + 1);
      if (!child)
      {
         // Takes the children loaded so far with it.
         chunk->deleteSelf();
         return nullptr;
      }
      chunk->addObject(child);
   }
   return chunk;
}

bool ChunkFile::save(const char* path)
{
   SimChunk* chunk = root();
   FileStream file;
   if (!chunk || !ResManager::openForWriting(file, absoluteFileName(path).c_str(), File::Write))
   {
      Con::printError("ChunkFile::save - cannot open '%s' for write.", path);
      return false;
   }
   // The chain stops at the first failed write. The flush belongs to it, so an error that shows
   // only when buffered bytes go out also fails the save.
   const bool saved = file.write(fileMagic) && file.write(U32(FileVersion)) && saveInner(file, chunk) && file.flush();
   dataStream().rewind();
   dataStream().compactBuffer();
   return saved;
}

bool ChunkFile::saveInner(Stream& stream, SimChunk* chunk)
{
   InfiniteBitStream& data = dataStream();
   data.rewind();
   chunk->writeChunk(data);
   const U32 dataSize = finishBytes(data);
   // Must follow finishBytes: stale bits in the last byte would otherwise change the checksum of
   // equal data.
   const U32 checksum = updateCrc32(data.getBuffer(), dataSize, crc32Start);
   // The child count covers every object in the chunk, including those that turn out below not to
   // be chunks.
   bool written = writeHeader(stream, chunk->getChunkVersion(), dataSize, chunk->getFourCCString(), chunk->count(),
                              checksum) &&
                  (dataSize == 0 || stream.writeRaw(dataSize, data.getBuffer()));
   data.rewind();

   for (U32 i = 0; written && i < chunk->count(); ++i)
   {
      if (SimChunk* child = dynamic_cast<SimChunk*>(chunk->at(i)))
      {
         written = saveInner(stream, child);
         continue;
      }
      Con::printError("ChunkFile::saveInner - got unexpected class '%s' as child of object %d!",
                      chunk->at(i)->getClassName(), S32(chunk->getId()));
      // An empty header stands in for the object, so the number of chunks that follow matches the
      // count already written. Without it a load would take the parent's next sibling for a child.
      written = writeHeader(stream, 0, 0, "", 0, 0);
   }
   return written;
}
