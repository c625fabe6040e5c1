// Reading a ".qsf" shape file: the header and plain-stream parts, then the
// two passes of the assembly over the buffer's three streams, and the
// resource manager's create function.
#include "qs/qsShape.h"

#include "console/console.h"
#include "core/resManager.h"
#include "core/stream.h"
#include "core/streamBytesLeft.h"
#include "qs/qsMaterialList.h"
#include "qs/qsShapeAlloc.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

namespace
{
const char* const BadShapeFile = "Error: bad shape file.";

// Every count of a shape's header, in the order the word stream holds them.
struct ShapeCounts
{
   // assembleShape checks these for negative values by walking the struct as a flat array from
   // nodes on, so every field has to stay an S32.
   S32 nodes, objects, decals, subShapes, iflMaterials;
   S32 nodeRotations, nodeTranslations, uniformScales, alignedScales, arbitraryScales, groundFrames;
   S32 objectStates, decalStates, triggers, details, meshes, skins, names;
};

// Scratch meshes of the measuring pass: main-thread state, like the allocator.
QSMesh& scratchMesh(U32 type)
{
   // While measuring there is no block to build meshes in, yet assemble still has to run to
   // consume the stream and add up sizes. These objects stand in and are overwritten by the next
   // mesh of their kind.
   static QSMesh standard;
   static QSSkinMesh skin;
   static QSSortedMesh sorted;
   return type == QSMeshSkin ? static_cast<QSMesh&>(skin) : type == QSMeshSorted ? static_cast<QSMesh&>(sorted) : standard;
}

QSDecalMesh& scratchDecal()
{
   static QSDecalMesh decal;
   return decal;
}

// Copies records from the word stream into the block and gives their address there. wordsEach has
// to be the size of T in words, since the copy is simply viewed as T. roomForMore reserves space
// directly behind the records so that the array can grow in place: 10 objects of 6 words with room
// for 3 copy 60 words and reserve 72 bytes more.
template <class T>
T* copyRecords(QSShapeAlloc& alloc, S32 count, U32 wordsEach, U32 roomForMore = 0)
{
   static_assert(alignof(T) <= 4, "shape records are words");
   if (!alloc.haveWords(S64(count) * wordsEach))
      return nullptr;
   T* records = reinterpret_cast<T*>(alloc.copyWordsToBlock(U32(count) * wordsEach, false));
   alloc.reserve(U64(roomForMore) * wordsEach * 4);
   return records;
}

// Unlike copyRecords, this fills a Vector of the shape rather than the block. The measuring pass
// moves past the words and leaves the pool alone, so the pool is filled in the second pass.
template <class T>
void keepWords(QSShapeAlloc& alloc, Vector<T>& pool, S32 count, U32 wordsEach)
{
   if (!alloc.haveWords(S64(count) * wordsEach))
      return;
   const U8* source = alloc.skipWords(U32(count) * wordsEach);
   if (alloc.measuring())
      return;
   pool.setCount(U32(count));
   if (count)
      std::memcpy(static_cast<void*>(pool.address()), source, size_t(count) * wordsEach * 4);
}

// The same for rotations, which come from the half-word stream: four half-words, 8 bytes, each,
// copied as one piece starting at x.
void keepQuats(QSShapeAlloc& alloc, Vector<Quat16>& pool, S32 count)
{
   if (!alloc.haveHalves(S64(count) * 4))
      return;
   const U8* source = alloc.skipHalves(U32(count) * 4);
   if (alloc.measuring())
      return;
   pool.setCount(U32(count));
   for (S32 i = 0; i < count; ++i)
      std::memcpy(&pool[U32(i)].x, source + size_t(i) * 8, 8);
}
} // namespace

bool QSShape::read(Stream& stream)
{
   U32 versionWord = 0;
   if (!stream.read(&versionWord))
   {
      Con::printError("%s", BadShapeFile);
      return false;
   }
   // The upper half of the word is the exporter's version and the lowest byte the file's:
   // 0x00740018 means exporter 116, file version 24. Bits 8 to 15 are ignored.
   mExporterVersion = S32(versionWord >> 16);
   const S32 version = S32(versionWord & 0xFF);
   if (version > MaxVersion)
   {
      Con::printError("Error: attempt to load a version %i qsf-shape, can currently only load version %i and before.",
                      version, MaxVersion);
      return false;
   }
   mReadVersion = version;
   // Older files have no three-part buffer, so readOldShape converts them and runs the assembly
   // itself.
   if (version < 19)
   {
      Con::printNormal("... Shape with old version.");
      if (readOldShape(stream))
         return true;
      Con::printError("%s", BadShapeFile);
      return false;
   }

   S32 sizeWords = 0, halfStart = 0, byteStart = 0;
   const bool header = stream.read(&sizeWords) && stream.read(&halfStart) && stream.read(&byteStart);
   // The starts are word offsets into the buffer. The chain 0 <= halfStart <= byteStart <=
   // sizeWords also rules out a negative size, and the last test keeps the allocation below within
   // what the stream holds.
   if (!header || halfStart < 0 || halfStart > byteStart || byteStart > sizeWords ||
       U64(sizeWords) * 4 > streamBytesLeft(stream))
   {
      Con::printError("%s", BadShapeFile);
      return false;
   }
   mFileBuffer.reset(new U8[size_t(sizeWords) * 4 + 1]);
   bool ok = stream.readExactly(U32(sizeWords) * 4, mFileBuffer.get());

   S32 sequenceCount = 0;
   ok = ok && stream.read(&sequenceCount) && sequenceCount >= 0;
   // A record holds at least 31 words (ten in the older form).
   ok = ok && U64(sequenceCount) * (version >= 22 ? 31 : 10) * 4 <= streamBytesLeft(stream);
   // Sequences and materials follow the buffer in the file. The sequences have to be in place
   // before the assembly, because for older versions it adjusts their state bases.
   mSequences.clear();
   if (ok)
   {
      mSequences.setCount(U32(sequenceCount));
      for (S32 i = 0; i < sequenceCount && ok; ++i)
         ok = mSequences[U32(i)].read(stream, version, true);
   }
   if (ok)
   {
      mMaterialList.reset(new QSMaterialList);
      ok = mMaterialList->read(stream, version);
   }
   // The offsets become lengths in each stream's own unit. Size 100 with starts 60 and 90 gives 60
   // words, 60 half-words and 40 bytes.
   const U8* words = mFileBuffer.get();
   ok = ok && readFromBuffers(words, U32(halfStart), words + size_t(halfStart) * 4, U32(byteStart - halfStart) * 2,
                              words + size_t(byteStart) * 4, U32(sizeWords - byteStart) * 4);
   if (!ok)
      Con::printError("%s", BadShapeFile);
   return ok;
}

// Runs assembleShape twice over the same input: first without a block, to learn its size, then
// with a block of that size, to build the shape. Both passes go through the one shared allocator,
// so another shape must not be assembled in between.
bool QSShape::readFromBuffers(const U8* words, U32 wordCount, const U8* halves, U32 halfCount, const U8* bytes,
                              U32 byteCount)
{
   QSShapeAlloc& alloc = QSShapeAlloc::instance();
   alloc.setRead(words, wordCount, halves, halfCount, bytes, byteCount, nullptr);
   if (!assembleShape(alloc))
      return false;
   const U64 size = alloc.blockSize();
   // The extra byte keeps the allocation from being empty, and the nothrow form turns a lack of
   // memory into a failed load.
   mMemoryBlock.reset(new (std::nothrow) U8[size_t(size) + 1]);
   if (!mMemoryBlock)
      return false;
   alloc.setRead(words, wordCount, halves, halfCount, bytes, byteCount, mMemoryBlock.get());
   // A different size would mean that the two passes took different paths. By now meshes may have
   // been constructed inside the block, so they are destroyed before giving up; after the first
   // pass there are none.
   if (!assembleShape(alloc) || alloc.blockSize() != size || !checkIndices())
   {
      destroyMeshes();
      return false;
   }
   // The converter could only write zeros for these meshes, so their bounds are computed from the
   // assembled data before init runs.
   if (mReadVersion < 19)
      for (S32 i = 0; i < mNumMeshes; ++i)
         if (QSMesh* mesh = mMeshes[i].mesh)
            mesh->computeBounds(Matrix4F(), mesh->mBounds, -1, &mesh->mCenter, &mesh->mRadius);
   init();
   return true;
}

// Both passes run this, so each read and reservation has to happen in either one, in the same
// order and size. Only work on finished data, such as filling pools or editing sequences, may
// depend on measuring.
bool QSShape::assembleShape(QSShapeAlloc& alloc)
{
   const S32 v = mReadVersion;
   const bool measuring = alloc.measuring();
   ShapeCounts c{};
   c.nodes = alloc.getWord();
   c.objects = alloc.getWord();
   c.decals = alloc.getWord();
   c.subShapes = alloc.getWord();
   c.iflMaterials = alloc.getWord();
   if (v >= 22)
   {
      c.nodeRotations = alloc.getWord();
      c.nodeTranslations = alloc.getWord();
      c.uniformScales = alloc.getWord();
      c.alignedScales = alloc.getWord();
      c.arbitraryScales = alloc.getWord();
   }
   else
   {
      // One count covers rotations and translations here, and it includes a default state per
      // node, which is stored apart: 30 states with 10 nodes leave 20 for the pools. Fewer states
      // than nodes give a negative count, which the check below refuses.
      const S32 states = alloc.getWord();
      c.nodeRotations = c.nodeTranslations = S32(S64(states) - c.nodes);
   }
   c.groundFrames = v >= 24 ? alloc.getWord() : 0;
   c.objectStates = alloc.getWord();
   c.decalStates = alloc.getWord();
   c.triggers = alloc.getWord();
   c.details = alloc.getWord();
   c.meshes = alloc.getWord();
   c.skins = v < 23 ? alloc.getWord() : 0;
   c.names = alloc.getWord();
   mSmallestVisibleSize = F32(alloc.getWord());
   mSmallestVisibleDL = alloc.getWord();
   const S32* all = &c.nodes;
   for (size_t i = 0; i < sizeof(c) / sizeof(S32); ++i)
      if (all[i] < 0)
         alloc.fail();
   // The skins-to-objects conversion needs a mesh slot per skin and detail level.
   if (U64(c.skins) * U64(c.details) > U64(alloc.wordsLeft()) * 4)
      alloc.fail();
   if (alloc.failed())
      return false;

   alloc.checkpoint();
   mRadius = alloc.getFloat();
   mTubeRadius = alloc.getFloat();
   alloc.copyWords(&mCenter, 3);
   alloc.copyWords(&mBounds.min, 3);
   alloc.copyWords(&mBounds.max, 3);

   alloc.checkpoint();
   mNumNodes = c.nodes;
   mNodes = copyRecords<Node>(alloc, c.nodes, 5);
   alloc.checkpoint();
   mNumObjects = c.objects;
   // assembleOldSkins may append objects. Each takes at least one skin, so room for as many
   // objects as there are skins is enough.
   mObjects = copyRecords<Object>(alloc, c.objects, 6, U32(c.skins));
   alloc.checkpoint();
   mNumDecals = c.decals;
   mDecals = copyRecords<Decal>(alloc, c.decals, 5);
   alloc.checkpoint();
   mNumIflMaterials = c.iflMaterials;
   mIflMaterials = copyRecords<IflMaterial>(alloc, c.iflMaterials, 5);

   alloc.checkpoint();
   mNumSubShapes = c.subShapes;
   mSubShapeFirstNode = copyRecords<S32>(alloc, c.subShapes, 1);
   mSubShapeFirstObject = copyRecords<S32>(alloc, c.subShapes, 1);
   mSubShapeFirstDecal = copyRecords<S32>(alloc, c.subShapes, 1);
   alloc.checkpoint();
   mSubShapeNumNodes = copyRecords<S32>(alloc, c.subShapes, 1);
   mSubShapeNumObjects = copyRecords<S32>(alloc, c.subShapes, 1);
   mSubShapeNumDecals = copyRecords<S32>(alloc, c.subShapes, 1);
   alloc.checkpoint();
   // This array has no data in the file; it just gets its space in the block.
   mSubShapeFirstTranslucentObject = reinterpret_cast<S32*>(alloc.reserve(U64(c.subShapes) * 4));
   if (alloc.failed())
      return false;

   const U8* meshIndexList = nullptr;
   S32 meshIndexCount = 0;
   // Before version 16 the mesh table is described by a list of indices. It stays in the input and
   // is consulted when the meshes are built.
   if (v < 16)
   {
      meshIndexCount = alloc.getWord();
      if (!alloc.haveWords(meshIndexCount))
         return false;
      meshIndexList = alloc.skipWords(U32(meshIndexCount));
   }

   // The first rotation and translation of each node are its defaults and go into the block; the
   // remaining ones go into the pools.
   if (!alloc.haveHalves(S64(c.nodes) * 4))
      return false;
   mDefaultRotations = reinterpret_cast<Quat16*>(alloc.copyHalvesToBlock(U32(c.nodes) * 4, false));
   alloc.align4();
   mDefaultTranslations = copyRecords<Point3F>(alloc, c.nodes, 3);

   keepWords(alloc, mNodeTranslations, c.nodeTranslations, 3);
   keepQuats(alloc, mNodeRotations, c.nodeRotations);
   alloc.align4();
   alloc.checkpoint();
   if (v >= 22)
   {
      keepWords(alloc, mNodeUniformScales, c.uniformScales, 1);
      keepWords(alloc, mNodeAlignedScales, c.alignedScales, 3);
      keepWords(alloc, mNodeArbitraryScaleFactors, c.arbitraryScales, 3);
      keepQuats(alloc, mNodeArbitraryScaleRots, c.arbitraryScales);
      alloc.align4();
      alloc.checkpoint();
   }
   if (alloc.failed())
      return false;
   // This waits for the second pass because the pools are not filled while measuring, and because
   // a sequence's bases may be shifted just once.
   if (v < 22 && !measuring)
      moveGroundFramesOutOfPools();
   if (v >= 24)
   {
      keepWords(alloc, mGroundTranslations, c.groundFrames, 3);
      keepQuats(alloc, mGroundRotations, c.groundFrames);
      alloc.align4();
      alloc.checkpoint();
   }

   mNumObjectStates = c.objectStates;
   // The spare states are for the objects that assembleOldSkins adds, one default state each.
   mObjectStates = copyRecords<ObjectState>(alloc, c.objectStates, 3, U32(c.skins));
   alloc.checkpoint();
   mNumDecalStates = c.decalStates;
   mDecalStates = copyRecords<DecalState>(alloc, c.decalStates, 1);
   alloc.checkpoint();
   keepWords(alloc, mTriggers, c.triggers, 2);
   alloc.checkpoint();
   mNumDetails = c.details;
   mDetails = copyRecords<Detail>(alloc, c.details, 7);
   alloc.checkpoint();
   if (alloc.failed())
      return false;

   // Meshes.
   const S32 tableCount = v < 16 ? meshIndexCount : c.meshes;
   // Each stored mesh takes at least its type word, which bounds the count by the words left.
   if (!alloc.haveWords(v < 16 ? c.meshes : tableCount))
      return false;
   // The extra slots are for the skins turned into objects, at most one slot per level for each:
   // 40 entries, 3 skins and 5 levels reserve 55.
   const U64 tableSlots = U64(tableCount) + U64(c.skins) * U64(c.details);
   mMeshes = reinterpret_cast<QSMeshSlot*>(alloc.reserve(tableSlots * sizeof(QSMeshSlot), alignof(std::max_align_t)));
   // Zero while measuring, as there is no table then for a loop over the meshes to visit.
   mNumMeshes = measuring ? 0 : tableCount;
   if (mMeshes)
      for (U64 i = 0; i < tableSlots; ++i)
         new (&mMeshes[i]) QSMeshSlot();
   // Each mesh's arrays are recorded under its table index once it is assembled, and later meshes
   // get them through the context. This happens in both passes, so that both see the same records.
   Vector<QSMeshSharedArrays> shared;
   shared.setCount(U32(tableCount));
   for (S32 i = 0; i < tableCount; ++i)
      new (&shared[U32(i)]) QSMeshSharedArrays();
   for (S32 i = 0; i < tableCount; ++i)
   {
      if (meshIndexList)
      {
         // Only the sign of the entry counts here. A negative one is an empty slot with no mesh in
         // the stream, while the others take the stored meshes in turn.
         S32 entry;
         std::memcpy(&entry, meshIndexList + size_t(i) * 4, 4);
         if (entry < 0)
            continue;
      }
      const U32 type = U32(alloc.getWord());
      QSMeshReadContext context;
      context.version = v;
      context.meshIndex = i;
      context.shared = &shared;
      if (type == QSMeshDecal)
      {
         QSDecalMesh* decal = &scratchDecal();
         // reserve gives null while measuring, so the scratch decal stays in use; in the second
         // pass the decal is built in the block.
         if (U8* at = alloc.reserve(sizeof(QSDecalMesh), alignof(std::max_align_t)))
            decal = mMeshes[i].decal = new (at) QSDecalMesh();
         if (!decal->assemble(alloc, v))
            return false;
      }
      else if (type == QSMeshStandard || type == QSMeshSkin || type == QSMeshSorted)
      {
         // The reserved size has to match the class constructed below, or objects would overlap in
         // the block.
         const size_t size =
            type == QSMeshSkin ? sizeof(QSSkinMesh) : type == QSMeshSorted ? sizeof(QSSortedMesh) : sizeof(QSMesh);
         QSMesh* mesh = &scratchMesh(type);
         if (U8* at = alloc.reserve(size, alignof(std::max_align_t)))
         {
            if (type == QSMeshSkin)
               mesh = new (at) QSSkinMesh();
            else if (type == QSMeshSorted)
               mesh = new (at) QSSortedMesh();
            else
               mesh = new (at) QSMesh();
            mMeshes[i].mesh = mesh;
         }
         if (!mesh->assemble(alloc, context))
            return false;
         mesh->recordShared(shared[U32(i)]);
      }
      if (alloc.failed())
         return false;
   }
   alloc.checkpoint();

   if (!readNames(alloc, c.names))
      return false;
   alloc.align4();
   alloc.checkpoint();

   if (v < 23 && !assembleOldSkins(alloc, c.skins, tableCount))
      return false;

   // The two fade arrays also get space without any data from the file.
   mAlphaIn = reinterpret_cast<F32*>(alloc.reserve(U64(c.details) * 4));
   mAlphaOut = reinterpret_cast<F32*>(alloc.reserve(U64(c.details) * 4));
   if (!measuring)
   {
      // This comes after the old skins because they may have raised mNumObjects.
      mPreviousMerge.setCount(U32(mNumObjects));
      for (S32 i = 0; i < mNumObjects; ++i)
         mPreviousMerge[U32(i)] = -1;
   }
   mExportMerge = v >= 23;
   return !alloc.failed();
}

// Names lie back to back, each ended by a zero byte. Both passes walk them, but just the second
// stores them. A name without a terminator in the bytes left fails the load, and an empty one is
// kept as an empty string, so that name indices still match.
bool QSShape::readNames(QSShapeAlloc& alloc, S32 nameCount)
{
   if (!alloc.measuring())
      mNames.clear();
   for (S32 i = 0; i < nameCount; ++i)
   {
      const U32 left = alloc.bytesLeft();
      // Skipping zero bytes gives the current position without moving on.
      const U8* start = alloc.skipBytes(0);
      const U8* end = start ? static_cast<const U8*>(std::memchr(start, 0, left)) : nullptr;
      if (!end)
      {
         alloc.fail();
         return false;
      }
      const U32 length = U32(end - start);
      alloc.skipBytes(length + 1);
      if (!alloc.measuring())
         mNames.pushBack(StringTable::internN(reinterpret_cast<const char*>(start), length));
   }
   return true;
}

void QSShape::moveGroundFramesOutOfPools()
{
   for (Sequence& sequence : mSequences)
   {
      // The file counts frames from the start of all node states, while the pools begin after the
      // defaults, hence the subtraction. With 10 nodes, a first frame of 34 is pool entry 24. The
      // 64-bit type keeps the sums below from overflowing.
      const S64 first = S64(sequence.firstGroundFrame) - mNumNodes;
      const U32 groundStart = mGroundTranslations.count();
      if (sequence.numGroundFrames > 0)
      {
         if (first < 0 || first + sequence.numGroundFrames > mNodeTranslations.count() ||
             first + sequence.numGroundFrames > mNodeRotations.count())
         {
            // checkIndices refuses the range this leaves.
            sequence.firstGroundFrame = -1;
            continue;
         }
         // The frames are copied and also stay in the node pools, so the positions of the other
         // keyframes there do not shift.
         for (S32 k = 0; k < sequence.numGroundFrames; ++k)
         {
            mGroundTranslations.pushBack(mNodeTranslations[U32(first + k)]);
            mGroundRotations.pushBack(mNodeRotations[U32(first + k)]);
         }
      }
      // The sequence now refers to the ground pools: if they held 5 frames before, its first one
      // is number 5.
      sequence.firstGroundFrame = S32(groundStart);
      sequence.baseScale = 0;
      // A base the node count can't be taken from is left for checkIndices to refuse.
      if (__builtin_sub_overflow(sequence.baseRotation, mNumNodes, &sequence.baseRotation) ||
          __builtin_sub_overflow(sequence.baseTranslation, mNumNodes, &sequence.baseTranslation))
         sequence.baseRotation = sequence.baseTranslation = -1, sequence.numKeyframes = -1;
   }
}

// Reads the separate skin list of versions below 23 and turns it into ordinary objects with mesh
// slots. meshTableStart is the first free slot behind the regular table. The spare objects, states
// and slots reserved in assembleShape are used up here.
bool QSShape::assembleOldSkins(QSShapeAlloc& alloc, S32 skinCount, S32 meshTableStart)
{
   const S32 details = mNumDetails;
   if (!alloc.haveWords(S64(details) * 2))
      return false;
   const U8* firstSkins = alloc.skipWords(U32(details));
   const U8* skinCounts = alloc.skipWords(U32(details));
   alloc.checkpoint();
   if (!alloc.haveWords(skinCount))
      return false;

   Vector<QSMesh*> skins;
   skins.setCount(U32(skinCount));
   Vector<QSMeshSharedArrays> noShared;
   for (S32 i = 0; i < skinCount; ++i)
   {
      // The space is reserved in both passes to keep their sizes equal. No type word is read, as
      // everything in this list is a skin.
      QSMesh* skin = &scratchMesh(QSMeshSkin);
      if (U8* at = alloc.reserve(sizeof(QSSkinMesh), alignof(std::max_align_t)))
         skin = new (at) QSSkinMesh();
      skins[U32(i)] = skin;
      QSMeshReadContext context;
      context.version = mReadVersion;
      context.meshIndex = 0;
      context.shared = &noShared;
      if (!skin->assemble(alloc, context))
         return false;
   }
   // Measuring is done once the stream is consumed; the steps below edit the object, state and
   // mesh arrays of the real block.
   if (alloc.measuring() || skinCount == 0)
      return true;

   auto wordAt = [](const U8* words, S32 index) {
      S32 value;
      std::memcpy(&value, words + size_t(index) * 4, 4);
      return value;
   };
   // Each level's run has to lie within the skin list, because the loops below index skins and
   // assigned by it without further checks.
   for (S32 d = 0; d < details; ++d)
   {
      const S64 first = wordAt(firstSkins, d);
      const S64 count = wordAt(skinCounts, d);
      if (first < 0 || count < 0 || first + count > skinCount)
         return false;
   }
   // Skins in front of the first level's run count as taken and so get no object; without any
   // level that is all of them.
   const S32 keptFrom = details > 0 ? wordAt(firstSkins, 0) : skinCount;
   Vector<bool> assigned;
   assigned.setCount(U32(skinCount));
   for (S32 i = 0; i < skinCount; ++i)
      assigned[U32(i)] = i < keptFrom;

   const S32 oldObjects = mNumObjects;
   S32 nextSlot = meshTableStart;
   S32 newObjects = 0;
   // Each level's run is taken in order: a cursor a level skips what is taken.
   std::vector<S32> cursor(static_cast<size_t>(details), 0);
   for (S32 d = 0; d < details; ++d)
      cursor[size_t(d)] = wordAt(firstSkins, d);
   // Each round makes one object from the next free skin of every level. With first skins 0 and 2
   // and counts 2 and 1, round one joins skins 0 and 2 into an object of two meshes, round two
   // gives skin 1 an object of one, and round three finds nothing and stops.
   for (;;)
   {
      S32 lastFilled = -1;
      for (S32 d = 0; d < details; ++d)
      {
         const S32 end = wordAt(firstSkins, d) + wordAt(skinCounts, d);
         S32& s = cursor[size_t(d)];
         // Skins already taken are passed over, so runs that overlap do not put one skin into two
         // objects.
         while (s < end && assigned[U32(s)])
            ++s;
         if (s < end)
         {
            assigned[U32(s)] = true;
            mMeshes[nextSlot + d].mesh = skins[U32(s)];
            lastFilled = d;
         }
      }
      if (lastFilled < 0)
         break;
      Object& object = mObjects[oldObjects + newObjects];
      object.nameIndex = 0;
      // The object reaches to the last level that got a skin; a level without one before it keeps
      // an empty slot, so slots still line up with levels.
      object.numMeshes = lastFilled + 1;
      object.startMeshIndex = nextSlot;
      object.nodeIndex = -1;
      object.nextSibling = object.firstDecal = -1;
      nextSlot += lastFilled + 1;
      ++newObjects;
   }
   mNumMeshes = nextSlot;
   mNumObjects += newObjects;
   // The new objects stand at the end of the object list, so a single sub-shape takes them in by a
   // larger count.
   if (mNumSubShapes == 1)
      mSubShapeNumObjects[0] += newObjects;

   // The new objects' default states go after the old objects' defaults; the
   // keyframe states move up and the count takes in the states inserted.
   if (mNumObjectStates < oldObjects)
      return false;
   // With 10 old objects, 50 states and 2 new objects, states 10 to 49 move to 12 to 51. The
   // ranges overlap, which memmove allows.
   std::memmove(mObjectStates + oldObjects + newObjects, mObjectStates + oldObjects,
                size_t(mNumObjectStates - oldObjects) * sizeof(ObjectState));
   for (S32 i = 0; i < newObjects; ++i)
      mObjectStates[oldObjects + i] = ObjectState{1.0f, 0, 0};
   mNumObjectStates += newObjects;
   // Keyframe states moved up by newObjects, so the base of every sequence moves with them.
   for (Sequence& sequence : mSequences)
      if (__builtin_add_overflow(sequence.baseObjectState, newObjects, &sequence.baseObjectState))
         return false;
   return true;
}

namespace
{
// The caller gets ownership of the new shape, or null when reading fails; the half-read shape is
// deleted here, and read has already printed the error.
ResourceInstance* constructShape(Stream& stream)
{
   QSShape* shape = new QSShape;
   if (shape->read(stream))
      return shape;
   delete shape;
   return nullptr;
}
} // namespace

// Ties the ".qsf" extension to constructShape, so this has to run before the resource manager is
// asked for such a file.
void registerShapeResourceType()
{
   ResManager::registerResourceType(".qsf", constructShape);
}
