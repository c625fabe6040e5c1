// Shape files of versions 0 to 18: one plain stream in an order of its own,
// converted into the three streams of the current form (words, half-words,
// bytes) so that the same assembly builds the shape. Every count and run is
// checked against the bytes left, and the stream after each of them.
#include "qs/qsShape.h"

#include "core/stream.h"
#include "core/streamBytesLeft.h"
#include "qs/qsKeyframeRuns.h"
#include "qs/qsMaterialList.h"

#include <cstring>
#include <utility>
#include <vector>

namespace
{
// The converter reads the old stream front to back and appends to three arrays, which
// assembleShape later consumes in the same order, so each append here has to match a read there.
// Once ok is false the reading helpers take nothing more from the stream, and count and readWord
// give 0, so the loops run empty and the caller can test ok at a few points instead of after each
// call.
class OldShapeConverter
{
public:
   OldShapeConverter(Stream& stream, S32 version) : mStream(stream), mVersion(version)
   {
      // The widened records come to less than twice the file's words.
      words.reserve(streamBytesLeft(stream) / 2);
   }

   QSUnzeroedVector<S32> words;
   QSUnzeroedVector<S16> halves;
   std::vector<S8> bytes;
   bool ok = true;

   // A count whose elements, each at least elementSize bytes, fit in the file.
   S32 count(U32 elementSize)
   {
      S32 value = 0;
      // The bound is tested before a caller sizes an array by the count. With 100 bytes left after
      // the count itself, count(12) accepts 8 (96 bytes) and refuses 9 (108 bytes).
      if (!ok || !mStream.read(&value) || value < 0 || U64(value) * elementSize > streamBytesLeft(mStream))
      {
         ok = false;
         return 0;
      }
      return value;
   }
   S32 readWord()
   {
      S32 value = 0;
      if (ok && !mStream.read(&value))
         ok = false;
      return value;
   }
   void copyWords(S32 n)
   {
      // The bytes left are checked before the resize, so a run that cannot fit adds nothing to
      // words.
      if (!ok || U64(n) * 4 > streamBytesLeft(mStream))
      {
         ok = false;
         return;
      }
      const size_t at = words.size();
      words.resize(at + size_t(n));
      ok = mStream.readExactly(U32(n) * 4, words.data() + at);
   }
   void copyHalves(S32 n)
   {
      if (!ok || U64(n) * 2 > streamBytesLeft(mStream))
      {
         ok = false;
         return;
      }
      const size_t at = halves.size();
      halves.resize(at + size_t(n));
      ok = mStream.readExactly(U32(n) * 2, halves.data() + at);
   }
   // S32 values from the file stored as half-words.
   void copyWordsAsHalves(S32 n)
   {
      // The end of words serves as scratch space: the run is read there, narrowed into halves, and
      // cut off again, so words ends at its former length.
      const size_t at = words.size();
      copyWords(n);
      if (!ok)
         return;
      for (size_t i = at; i < words.size(); ++i)
         halves.push_back(S16(words[i]));
      words.resize(at);
   }
   void push(S32 value) { words.push_back(value); }
   // A counted run of records of fileWords words, each followed by addedWords
   // of the given value, the count going to its header word; ends with a
   // checkpoint. Gives the count.
   S32 widenRecords(size_t headerWord, S32 fileWords, S32 addedWords, S32 addedValue)
   {
      // The header word is passed as an index, not a reference, because the appends below may
      // reallocate words.
      const S32 records = count(U32(fileWords) * 4);
      words[headerWord] = records;
      for (S32 i = 0; i < records && ok; ++i)
      {
         copyWords(fileWords);
         for (S32 k = 0; k < addedWords; ++k)
            push(addedValue);
      }
      checkpoint();
      return records;
   }
   // Appends n zero words to be filled in later and gives the index of the first, which stays
   // valid when words grows.
   size_t reserve(size_t n)
   {
      const size_t at = words.size();
      words.resize(at + n, 0);
      return at;
   }
   // Puts the same running number into all three arrays. The calls have to stand where
   // assembleShape and the mesh readers expect a checkpoint, since a missing or extra one shifts
   // everything after it.
   void checkpoint()
   {
      words.push_back(mCheck);
      halves.push_back(S16(mCheck));
      bytes.push_back(S8(mCheck));
      ++mCheck;
   }

   // Appends one mesh without its type word, which the caller pushes for table meshes and leaves
   // out for the old skins.
   void convertMesh(S32 type);

private:
   Stream& mStream;
   S32 mVersion;
   S32 mCheck = 0;
};

void OldShapeConverter::convertMesh(S32 type)
{
   // Other types have no data after the type word. assembleShape likewise reads just that word and
   // leaves the table slot empty.
   if (type < S32(QSMeshStandard) || type > S32(QSMeshSorted))
      return;
   checkpoint();
   copyWords(2);
   // The file has no values for these eleven words, so they are filled with -1 and zeros.
   // readFromBuffers computes the bounds, centre and radius of meshes from versions below 19 after
   // assembly.
   push(-1);
   reserve(10);
   const S32 vertices = count(12);
   push(vertices);
   copyWords(vertices * 3);
   const S32 tverts = count(8);
   push(tverts);
   copyWords(tverts * 2);
   // The current form keeps one normal a vertex.
   const S32 normals = count(12);
   // No normal count goes to the output, so a differing count would put the words after the
   // normals out of step.
   if (normals != vertices)
      ok = false;
   copyWords(normals * 3);
   if (type == S32(QSMeshDecal) && (vertices != 0 || tverts != 0))
      ok = false;

   // From version 18 on a record is two half-words and a word (8 bytes); before that it is three
   // whole words (12 bytes), the first two of which are narrowed.
   const S32 primitives = count(mVersion > 17 ? 8 : 12);
   push(primitives);
   if (mVersion > 17)
   {
      // The run in one read; each record's pair then moves to the half-words
      // and its material word down into place.
      const size_t at = words.size();
      copyWords(primitives * 2);
      if (ok)
      {
         const size_t pairs = halves.size();
         halves.resize(pairs + size_t(primitives) * 2);
         // Compacting in place works because the write index never passes the read index: record 2
         // reads words at + 4 and at + 5 and writes at + 2.
         for (size_t i = 0; i < size_t(primitives); ++i)
         {
            std::memcpy(&halves[pairs + i * 2], &words[at + i * 2], 4);
            words[at + i] = words[at + i * 2 + 1];
         }
         words.resize(at + size_t(primitives));
      }
   }
   else
      for (S32 i = 0; i < primitives && ok; ++i)
      {
         copyWordsAsHalves(2);
         copyWords(1);
      }
   const S32 indices = count(mVersion > 17 ? 2 : 4);
   push(indices);
   if (mVersion > 17)
      copyHalves(indices);
   else
      copyWordsAsHalves(indices);
   // This zero is a word that the old layout lacks and the converted one holds between the indices
   // and the next two words.
   push(0);
   copyWords(2);
   checkpoint();

   if (type == S32(QSMeshSkin))
   {
      const S32 initial = count(12);
      push(initial);
      copyWords(initial * 3);
      // The second run shares the first one's count, so a different count is refused and none is
      // written for it.
      if (count(12) != initial)
         ok = false;
      copyWords(initial * 3);
      const S32 transforms = count(64);
      push(transforms);
      copyWords(transforms * 16);
      const S32 vertexIndices = count(4);
      push(vertexIndices);
      copyWords(vertexIndices);
      if (count(4) != vertexIndices)
         ok = false;
      copyWords(vertexIndices);
      // The weights come after the node indices in the file, before them here.
      const size_t weights = reserve(size_t(vertexIndices));
      const S32 nodes = count(4);
      push(nodes);
      copyWords(nodes);
      if (count(4) != vertexIndices)
         ok = false;
      // The weights go into the gap reserved before the node list. With 3 weights and the gap at
      // word 100, they fill 100 to 102, and the node count already stands at 103.
      for (S32 i = 0; i < vertexIndices && ok; ++i)
         words[weights + size_t(i)] = readWord();
      checkpoint();
   }
   else if (type == S32(QSMeshSorted))
   {
      const S32 clusters = count(32);
      push(clusters);
      copyWords(clusters * 8);
      for (int run = 0; run < 4; ++run)
      {
         const S32 n = count(4);
         push(n);
         copyWords(n);
      }
      // The file holds this flag as one byte, while the converted form spends a whole word on it.
      U8 alwaysWriteDepth = 0;
      if (ok)
         ok = mStream.read(&alwaysWriteDepth);
      push(alwaysWriteDepth ? 1 : 0);
      checkpoint();
   }
   else if (type == S32(QSMeshDecal))
   {
      const S32 starts = count(4);
      push(starts);
      copyWords(starts);
      // From version 17 on two more counted runs stand here. They are read to move the stream past
      // them, and nothing of them is kept.
      if (mVersion >= 17)
         for (int run = 0; run < 2 && ok; ++run)
         {
            const S32 n = count(4);
            for (S32 i = 0; i < n && ok; ++i)
               readWord();
         }
      copyWords(1);
      checkpoint();
   }
}

} // namespace

// Converts the whole file first, then hands the arrays to readFromBuffers. Sequences and materials
// bypass the arrays and are read straight into the shape. Several tables are filled late because
// the file gives their values after the place where the assembly wants them.
bool QSShape::readOldShape(Stream& stream)
{
   const S32 v = mReadVersion;
   OldShapeConverter c(stream, v);
   // Positions of the counts in the converted header. They have to follow the order of the getWord
   // calls that assembleShape makes for versions below 19, and they work as plain indices because
   // the header is reserved while words is still empty.
   enum Header
   {
      Nodes,
      Objects,
      Decals,
      SubShapes,
      Ifls,
      NodeStates,
      ObjectStates,
      DecalStates,
      Triggers,
      Details,
      Meshes,
      Skins,
      Names,
      SmallestSize,
      SmallestDetail,
      HeaderWords
   };
   c.reserve(HeaderWords);
   c.checkpoint();
   // Eleven words: the two radii, the centre, and the minimum and maximum of the bounds.
   c.copyWords(11);
   c.checkpoint();

   const S32 nodes = c.count(v < 17 ? 9 : 8);
   c.words[Nodes] = nodes;
   for (S32 i = 0; i < nodes && c.ok; ++i)
   {
      // A node has two words in the file, plus a byte to skip before version 17. Three words of -1
      // bring it to the five that assembleShape copies per node.
      c.copyWords(2);
      if (v < 17)
      {
         U8 dropped = 0;
         c.ok = stream.read(&dropped);
      }
      for (int k = 0; k < 3; ++k)
         c.push(-1);
   }
   c.checkpoint();
   const S32 objects = c.widenRecords(Objects, 4, 2, -1);
   const S32 decals = c.widenRecords(Decals, 4, 1, -1);
   c.widenRecords(Ifls, 2, 3, 0);

   const S32 subShapes = c.count(12);
   c.words[SubShapes] = subShapes;
   const size_t firsts = c.words.size();
   c.copyWords(subShapes);
   // One word stands in front of the second and of the third run; it is read to get past it, and
   // the first count serves all three runs.
   c.readWord();
   c.copyWords(subShapes);
   c.readWord();
   c.copyWords(subShapes);
   c.checkpoint();
   if (!c.ok)
      return false;
   // The file stores where each sub-shape starts but not how long it is, so a length is the next
   // start minus its own, and the last one runs to the total. Object starts 0 and 5 with 8 objects
   // give lengths 5 and 3.
   const S32 totals[3] = {nodes, objects, decals};
   for (int kind = 0; kind < 3; ++kind)
      for (S32 i = 0; i < subShapes; ++i)
      {
         const S32 first = c.words[firsts + size_t(kind * subShapes + i)];
         const S32 next = i + 1 < subShapes ? c.words[firsts + size_t(kind * subShapes + i + 1)] : totals[kind];
         S32 difference = -1;
         if (__builtin_sub_overflow(next, first, &difference))
            return false;
         c.push(difference);
      }
   c.checkpoint();

   if (v < 16)
   {
      const S32 list = c.count(4);
      c.push(list);
      c.copyWords(list);
   }
   // Where the node, object and decal states of a keyframe begin. Before version 17 a sequence
   // names an entry of this table instead of the state positions themselves.
   struct Relocation
   {
      S32 nodeState, objectState, decalState;
   };
   std::vector<Relocation> relocations;
   if (v < 17)
   {
      const S32 n = c.count(12);
      // Braced initialisation evaluates its values left to right, so the three reads fill the
      // fields in file order.
      for (S32 i = 0; i < n && c.ok; ++i)
         relocations.push_back(Relocation{c.readWord(), c.readWord(), c.readWord()});
   }

   const S32 nodeStates = c.count(20);
   c.words[NodeStates] = nodeStates;
   // The start of each state array is remembered because the keyframe runs inside them are
   // rearranged once the sequences are known.
   const size_t stateHalves = c.halves.size();
   const size_t stateWords = c.words.size();
   for (S32 i = 0; i < nodeStates && c.ok; ++i)
   {
      c.copyHalves(4);
      c.copyWords(3);
   }
   c.checkpoint();
   const S32 objectStates = c.count(12);
   c.words[ObjectStates] = objectStates;
   const size_t objectStateWords = c.words.size();
   c.copyWords(objectStates * 3);
   c.checkpoint();
   const S32 storedDecalStates = c.count(4);
   // Before version 14 the file has no default decal states, so one of -1 per decal goes in front
   // of the stored ones: 4 decals and 10 stored states make 14.
   const S32 defaultDecalStates = v < 14 ? decals : 0;
   c.words[DecalStates] = storedDecalStates + defaultDecalStates;
   const size_t decalStateWords = c.words.size();
   for (S32 i = 0; i < defaultDecalStates; ++i)
      c.push(-1);
   c.copyWords(storedDecalStates);
   c.checkpoint();
   const S32 triggers = c.count(8);
   c.words[Triggers] = triggers;
   c.copyWords(triggers * 2);
   c.checkpoint();

   const S32 details = c.count(16);
   c.words[Details] = details;
   S32 smallestSize = 0, smallestDetail = 0;
   for (S32 i = 0; i < details && c.ok; ++i)
   {
      c.copyWords(4);
      F32 size;
      std::memcpy(&size, &c.words.back(), 4);
      const S32 truncated = truncateToS32(size);
      // The last level whose size is not negative wins, so sizes 200, 60, 10 and -1 give size 10
      // and level 2. If there is none, both values stay 0.
      if (truncated >= 0)
      {
         smallestSize = truncated;
         smallestDetail = i;
      }
      // Three more words bring a level to the seven of a Detail. The first two are the bit pattern
      // of the float -1, not the integer.
      const F32 minusOne = -1;
      S32 word;
      std::memcpy(&word, &minusOne, 4);
      c.push(word);
      c.push(word);
      c.push(0);
   }
   c.words[SmallestSize] = smallestSize;
   c.words[SmallestDetail] = smallestDetail;
   c.checkpoint();
   if (!c.ok)
      return false;

   // A record holds at least ten words.
   const S32 sequenceCount = c.count(40);
   std::vector<S32> startKeyframes;
   mSequences.clear();
   mSequences.setCount(U32(sequenceCount));
   for (S32 i = 0; i < sequenceCount && c.ok; ++i)
   {
      c.ok = mSequences[U32(i)].read(stream, v, true);
      // For versions below 17 this value is an index into relocations. It is saved here because
      // the bases are overwritten further down.
      startKeyframes.push_back(mSequences[U32(i)].baseRotation);
   }

   const S32 meshes = c.count(4);
   c.words[Meshes] = meshes;
   for (S32 i = 0; i < meshes && c.ok; ++i)
   {
      const S32 type = c.readWord();
      c.push(type);
      c.convertMesh(type);
   }
   c.checkpoint();

   const S32 names = c.count(4);
   c.words[Names] = names;
   for (S32 i = 0; i < names && c.ok; ++i)
   {
      const S32 length = c.count(1);
      const size_t at = c.bytes.size();
      // The extra zero byte ends the name, as readNames finds names by their terminators: a name
      // of 3 characters takes 4 bytes.
      c.bytes.resize(at + size_t(length) + 1, 0);
      if (c.ok)
         c.ok = stream.readExactly(U32(length), c.bytes.data() + at);
      // A name holding its own terminator would split into two.
      if (c.ok && std::memchr(c.bytes.data() + at, 0, size_t(length)))
         c.ok = false;
   }
   c.checkpoint();
   if (!c.ok)
      return false;

   mMaterialList.reset();
   if (c.readWord() != 0)
   {
      mMaterialList.reset(new QSMaterialList);
      if (!c.ok || !mMaterialList->read(stream, v))
         return false;
      // For these exporters a translucent material that wraps in neither direction gets the
      // zero-border flag.
      if (mExporterVersion < 116)
         for (U32& flags : mMaterialList->mFlags)
            if ((flags & QSMaterialList::Translucent) && !(flags & (QSMaterialList::SWrap | QSMaterialList::TWrap)))
               flags |= QSMaterialList::MipMapZeroBorder;
   }

   // The assembly wants each level's first skin and skin count before the skins, but the file
   // gives the first skins after them, so the room is reserved now. Without skins it stays zero.
   const size_t skinAreas = c.reserve(size_t(details) * 2);
   c.checkpoint();
   const S32 skins = c.count(4);
   c.words[Skins] = skins;
   for (S32 i = 0; i < skins && c.ok; ++i)
      c.convertMesh(QSMeshSkin);
   c.checkpoint();
   if (skins > 0)
   {
      const S32 total = c.readWord();
      for (S32 d = 0; d < details && c.ok; ++d)
         c.words[skinAreas + size_t(d)] = c.readWord();
      // Again a count is the next start minus its own: first skins 0 and 4 with a total of 6 give
      // 4 and 2.
      for (S32 d = 0; d < details; ++d)
      {
         const S32 next = d + 1 < details ? c.words[skinAreas + size_t(d + 1)] : total;
         if (__builtin_sub_overflow(next, c.words[skinAreas + size_t(d)], &c.words[skinAreas + size_t(details + d)]))
            return false;
      }
   }
   c.checkpoint();
   if (!c.ok || stream.getStatus() != Stream::Ok)
      return false;

   if (v < 17)
   {
      const size_t nodeStateCount = size_t(nodeStates);
      for (U32 i = 0; i < mSequences.count(); ++i)
      {
         Sequence& s = mSequences[i];
         // The bases are cleared first, so a sequence that animates nothing keeps zeros and needs
         // no valid relocation entry.
         s.baseRotation = s.baseTranslation = s.baseObjectState = s.baseDecalState = 0;
         const S32 start = startKeyframes[i];
         const bool nodesAnimated = s.rotationMatters.testAny();
         QSIntegerSet objectMask = s.visMatters;
         objectMask.unite(s.frameMatters);
         objectMask.unite(s.matFrameMatters);
         const bool objectsAnimated = objectMask.testAny();
         const bool decalsAnimated = s.decalMatters.testAny();
         if (!nodesAnimated && !objectsAnimated && !decalsAnimated)
            continue;
         if (start < 0 || size_t(start) >= relocations.size())
            return false;
         const Relocation& entry = relocations[size_t(start)];
         if (nodesAnimated)
            s.baseRotation = s.baseTranslation = entry.nodeState;
         if (objectsAnimated)
            s.baseObjectState = entry.objectState;
         if (decalsAnimated)
            s.baseDecalState = entry.decalState;
         const S64 keys = s.numKeyframes;
         // Rotations and translations share one base and one member count because the file stores
         // them together as node states. The last argument is the record width: four half-words,
         // three words, three words and one word.
         if (!transposeKeyframeRun(c.halves.data() + stateHalves, nodeStateCount, s.baseRotation, s.rotationMatters.count(), keys, 4) ||
             !transposeKeyframeRun(c.words.data() + stateWords, nodeStateCount, s.baseTranslation, s.rotationMatters.count(), keys, 3) ||
             !transposeKeyframeRun(c.words.data() + objectStateWords, size_t(objectStates), s.baseObjectState, objectMask.count(), keys,
                        3) ||
             !transposeKeyframeRun(c.words.data() + decalStateWords, size_t(storedDecalStates + defaultDecalStates),
                        s.baseDecalState, s.decalMatters.count(), keys, 1))
            return false;
      }
   }

   // The half-word and byte arrays are read as whole words.
   while (c.halves.size() % 2)
      c.halves.push_back(0);
   while (c.bytes.size() % 4)
      c.bytes.push_back(0);
   // Words and half-words move into the shape and outlive this call. The bytes end with the
   // converter, after readNames has interned the names found in them.
   mConvertedWords = std::move(c.words);
   mConvertedHalves = std::move(c.halves);
   return readFromBuffers(reinterpret_cast<const U8*>(mConvertedWords.data()), U32(mConvertedWords.size()),
                          reinterpret_cast<const U8*>(mConvertedHalves.data()), U32(mConvertedHalves.size()),
                          reinterpret_cast<const U8*>(c.bytes.data()), U32(c.bytes.size()));
}
