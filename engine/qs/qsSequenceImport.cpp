// Importing a sequence file into a loaded shape: its node names mapped onto
// the shape's nodes, its pools, sequences and triggers appended. The whole
// file is read and the result checked before the shape keeps it: a failed
// import leaves the shape as it was.
#include "qs/qsShape.h"

#include "console/console.h"
#include "core/stream.h"
#include "core/streamBytesLeft.h"
#include "qs/qsKeyframeRuns.h"

#include <strings.h>
#include <string>
#include <vector>

namespace
{
// Reads a sequence stream straight into a loaded shape's own pools and puts the old contents back
// if a step fails. importSequences saves a backup, matches the file's nodes by name, appends the
// keyframe pools, then reads each sequence, moves its bases past the keys the shape already had
// and rewrites its node masks. Triggers come last, followed by checkIndices and init. Files before
// version 22 go through moveOlderSequence, which turns node-state indices into pool indices. The
// steps follow the order of the data in the stream.
const char* const BadSequenceFile = "Sequence import failed:  bad sequence file.";

// What an import may change, kept to put back when it fails.
struct ImportBackup
{
   // save and restore must cover the same members: a pool that an import appends to but that is
   // absent here would keep its new entries after a failure.
   Vector<QSShape::Sequence> sequences;
   Vector<Quat16> rotations, arbitraryRotations, groundRotations;
   Vector<Point3F> translations, alignedScales, arbitraryFactors, groundTranslations;
   Vector<F32> uniformScales;
   Vector<QSShape::Trigger> triggers;
   Vector<StringEntry> names;

   void save(const QSShape& shape)
   {
      sequences = shape.mSequences;
      rotations = shape.mNodeRotations;
      translations = shape.mNodeTranslations;
      uniformScales = shape.mNodeUniformScales;
      alignedScales = shape.mNodeAlignedScales;
      arbitraryRotations = shape.mNodeArbitraryScaleRots;
      arbitraryFactors = shape.mNodeArbitraryScaleFactors;
      groundRotations = shape.mGroundRotations;
      groundTranslations = shape.mGroundTranslations;
      triggers = shape.mTriggers;
      names = shape.mNames;
   }
   void restore(QSShape& shape)
   {
      shape.mSequences = sequences;
      shape.mNodeRotations = rotations;
      shape.mNodeTranslations = translations;
      shape.mNodeUniformScales = uniformScales;
      shape.mNodeAlignedScales = alignedScales;
      shape.mNodeArbitraryScaleRots = arbitraryRotations;
      shape.mNodeArbitraryScaleFactors = arbitraryFactors;
      shape.mGroundRotations = groundRotations;
      shape.mGroundTranslations = groundTranslations;
      shape.mTriggers = triggers;
      shape.mNames = names;
   }
};

// A count of elements of the given size that the stream can still hold.
bool readCount(Stream& stream, U32 elementSize, S32* count)
{
   // The product is taken in 64 bits so that a large count can't wrap past the test: 0x40000000
   // elements of 4 bytes would come to 0 in 32 bits. The sign is tested first because the cast
   // would turn a negative count into a huge one.
   return stream.read(count) && *count >= 0 && U64(*count) * elementSize <= streamBytesLeft(stream);
}

bool readQuats(Stream& stream, Vector<Quat16>& pool, S32 count)
{
   // New keys go after the existing ones, whose indices stay as they were. After a failed read the
   // pool remains enlarged until the caller restores the backup.
   const U32 start = pool.count();
   pool.setCount(start + U32(count));
   for (S32 i = 0; i < count; ++i)
   {
      Quat16& q = pool[start + U32(i)];
      if (!stream.read(&q.x) || !stream.read(&q.y) || !stream.read(&q.z) || !stream.read(&q.w))
         return false;
   }
   return true;
}

bool readPoints(Stream& stream, Vector<Point3F>& pool, S32 count)
{
   // Appends in the same way as readQuats, with the same enlarged pool left behind on failure.
   const U32 start = pool.count();
   pool.setCount(start + U32(count));
   for (S32 i = 0; i < count; ++i)
   {
      Point3F& p = pool[start + U32(i)];
      if (!stream.read(&p.x) || !stream.read(&p.y) || !stream.read(&p.z))
         return false;
   }
   return true;
}


QSIntegerSet remapNodes(const QSIntegerSet& fileMask, const std::vector<S32>& nodeMap, bool* ok)
{
   // Each set bit moves from the file's node to the shape's: with a nodeMap of {4, 2}, bits 0 and
   // 1 become bits 4 and 2. Repeated names map to different shape nodes, so no two bits fall
   // together and the mask's count stays the same. A bit beyond the file's nodes clears ok.
   QSIntegerSet mask;
   for (U32 bit = fileMask.start(); bit < QSIntegerSet::BitCount; bit = fileMask.next(bit + 1))
   {
      if (bit >= nodeMap.size())
      {
         *ok = false;
         break;
      }
      mask.set(U32(nodeMap[bit]));
   }
   return mask;
}
} // namespace

bool QSShape::importSequences(Stream& stream)
{
   U32 version = 0;
   if (!stream.read(&version))
   {
      Con::printError("%s", BadSequenceFile);
      return false;
   }
   // Compared unsigned, so a version with its top bit set is refused too and v below is not
   // negative.
   if (version > U32(MaxVersion))
   {
      Con::printError("Sequence import failed:  shape exporter newer than running executable.");
      return false;
   }
   const S32 v = S32(version);

   ImportBackup backup;
   // Must come before the first change to the shape. The two returns above need no restore, as
   // nothing has been touched yet.
   backup.save(*this);
   auto fail = [&](bool printBad) {
      backup.restore(*this);
      if (printBad)
         Con::printError("%s", BadSequenceFile);
      return false;
   };

   // Node names: the k-th repetition of a name maps to the (k+1)-th shape
   // node of that name.
   S32 nodeCount = 0;
   // Each name takes at least the 4 bytes of its length, which bounds the node count.
   if (!readCount(stream, 4, &nodeCount))
      return fail(true);
   std::vector<S32> nodeMap;
   std::vector<std::string> seen;
   for (S32 i = 0; i < nodeCount; ++i)
   {
      S32 length = 0;
      char name[256];
      // At most 255 characters are accepted, leaving the buffer's last byte for the terminator.
      if (!stream.read(&length) || length < 0 || length > 255 || !stream.readExactly(U32(length), name))
         return fail(true);
      name[length] = 0;
      U32 repeats = 0;
      for (const std::string& earlier : seen)
         if (strcasecmp(earlier.c_str(), name) == 0)
            ++repeats;
      seen.emplace_back(name);
      S32 node = -1;
      U32 found = 0;
      // Suppose shape nodes 2 and 5 are both called "arm". The file's first "arm" has repeats 0
      // and takes node 2; the second has repeats 1, so node 2 only raises found and node 5 is
      // taken; a third finds none and the import fails. found counts matching nodes alone because
      // its increment stands last in the condition. An empty name matches no node.
      for (S32 n = 0; n < mNumNodes && node < 0; ++n)
         if (strcasecmp(getName(mNodes[n].nameIndex), name) == 0 && length > 0 && found++ == repeats)
            node = n;
      if (node < 0)
      {
         backup.restore(*this);
         if (repeats)
            Con::printError("Sequence import failed: sequence node \"%s\" duplicated more in sequence than in shape.",
                            name);
         else
            Con::printError("Sequence import failed:  sequence node \"%s\" not found in base shape.", name);
         return false;
      }
      nodeMap.push_back(node);
   }

   S32 unused = 0;
   if (!stream.read(&unused) || !stream.read(&unused))
      return fail(true);

   // Taken before the pools grow. The file counts its keys from zero, so these sizes are what its
   // bases must be moved by.
   const S32 rotationsBefore = S32(mNodeRotations.count());
   const S32 translationsBefore = S32(mNodeTranslations.count());
   const S32 uniformBefore = S32(mNodeUniformScales.count());
   const S32 alignedBefore = S32(mNodeAlignedScales.count());
   const S32 arbitraryBefore = S32(mNodeArbitraryScaleFactors.count());
   const S32 groundBefore = S32(mGroundTranslations.count());
   const S32 triggersBefore = S32(mTriggers.count());

   S32 count = 0;
   bool ok = true;
   std::vector<S32> relocatedNodeStates;
   if (v < 22)
   {
      // The pools as an older shape file lays them out: node states (keyframes
      // and ground frames, counted after the file's nodes), then object and
      // decal states, which a shape's fixed arrays can't take.
      if (v <= 16)
      {
         ok = readCount(stream, 12, &count);
         for (S32 i = 0; i < count && ok; ++i)
         {
            S32 entry[3];
            ok = stream.read(&entry[0]) && stream.read(&entry[1]) && stream.read(&entry[2]);
            // Only the first word of each entry is kept; moveOlderSequence looks it up by a
            // sequence's start keyframe.
            relocatedNodeStates.push_back(entry[0]);
         }
      }
      // A node state is 20 bytes, 8 of rotation and 12 of translation, and adds one entry to each
      // of the two pools.
      ok = ok && readCount(stream, 20, &count);
      for (S32 i = 0; i < count && ok; ++i)
      {
         Quat16 rotation;
         Point3F translation;
         ok = stream.read(&rotation.x) && stream.read(&rotation.y) && stream.read(&rotation.z) &&
              stream.read(&rotation.w) && stream.read(&translation.x) && stream.read(&translation.y) &&
              stream.read(&translation.z);
         mNodeRotations.pushBack(rotation);
         mNodeTranslations.pushBack(translation);
      }
      ok = ok && readCount(stream, 12, &count) && stream.seek(stream.tell() + U32(count) * 12);
      ok = ok && readCount(stream, 4, &count) && stream.seek(stream.tell() + U32(count) * 4);
   }
   else
   {
      ok = readCount(stream, 8, &count) && readQuats(stream, mNodeRotations, count);
      ok = ok && readCount(stream, 12, &count) && readPoints(stream, mNodeTranslations, count);
      if (ok && readCount(stream, 4, &count))
      {
         const U32 start = mNodeUniformScales.count();
         mNodeUniformScales.setCount(start + U32(count));
         for (S32 i = 0; i < count && ok; ++i)
            ok = stream.read(&mNodeUniformScales[start + U32(i)]);
      }
      else
         ok = false;
      ok = ok && readCount(stream, 12, &count) && readPoints(stream, mNodeAlignedScales, count);
      // One count covers both parts, hence 20 bytes an element: 8 for the rotation and 12 for the
      // factors.
      ok = ok && readCount(stream, 20, &count) && readQuats(stream, mNodeArbitraryScaleRots, count) &&
           readPoints(stream, mNodeArbitraryScaleFactors, count);
      // Here the translations come before the rotations, the reverse of the arbitrary scales
      // above.
      ok = ok && readCount(stream, 20, &count) && readPoints(stream, mGroundTranslations, count) &&
           readQuats(stream, mGroundRotations, count);
   }

   S32 sequenceCount = 0;
   // A record holds at least 12 words with its name's length.
   ok = ok && stream.read(&unused) && readCount(stream, 12 * 4, &sequenceCount);
   if (!ok)
      return fail(true);
   for (S32 i = 0; i < sequenceCount; ++i)
   {
      S32 nameIndex = -1;
      if (!readName(stream, true, &nameIndex))
         return fail(true);
      Sequence sequence;
      if (!sequence.read(stream, v, false))
         return fail(true);
      // Set after read, which resets the record and leaves nameIndex at -1.
      sequence.nameIndex = nameIndex;
      if (v < 22 && !moveOlderSequence(sequence, v, nodeCount, rotationsBefore, relocatedNodeStates))
         return fail(true);
      // baseScale is an index into one of three pools, so the amount to add must come from the
      // pool the flags choose.
      const S32 scaleBefore = (sequence.flags & Sequence::UniformScale)     ? uniformBefore
                              : (sequence.flags & Sequence::AlignedScale)   ? alignedBefore
                              : (sequence.flags & Sequence::ArbitraryScale) ? arbitraryBefore
                                                                            : 0;
      // Bases from the file may lie anywhere: moved past S32 they are refused.
      if ((v >= 22 && (__builtin_add_overflow(sequence.baseRotation, rotationsBefore, &sequence.baseRotation) ||
                       __builtin_add_overflow(sequence.baseTranslation, translationsBefore, &sequence.baseTranslation) ||
                       __builtin_add_overflow(sequence.baseScale, scaleBefore, &sequence.baseScale) ||
                       __builtin_add_overflow(sequence.firstGroundFrame, groundBefore, &sequence.firstGroundFrame))) ||
          __builtin_add_overflow(sequence.firstTrigger, triggersBefore, &sequence.firstTrigger))
         return fail(true);
      bool masksOk = true;
      sequence.rotationMatters = remapNodes(sequence.rotationMatters, nodeMap, &masksOk);
      sequence.translationMatters = remapNodes(sequence.translationMatters, nodeMap, &masksOk);
      sequence.scaleMatters = remapNodes(sequence.scaleMatters, nodeMap, &masksOk);
      if (!masksOk)
         return fail(true);
      sequence.computeDirtyFlags();
      mSequences.pushBack(sequence);
   }

   S32 triggerCount = 0;
   // Triggers start with version 9, the same version from which Sequence::read takes firstTrigger
   // and numTriggers.
   if (v > 8 && !readCount(stream, 8, &triggerCount))
      return fail(true);
   for (S32 i = 0; i < triggerCount; ++i)
   {
      Trigger trigger;
      if (!stream.read(&trigger.state) || !stream.read(&trigger.pos))
         return fail(true);
      mTriggers.pushBack(trigger);
   }
   // init follows the indices without testing them, so the check has to come first. It is also the
   // last step that may fail: init rewrites node, object and decal links, which the backup does
   // not hold.
   if (!checkIndices())
      return fail(true);
   init();
   return true;
}

bool QSShape::moveOlderSequence(Sequence& sequence, S32 version, S32 nodeCount, S32 poolBefore,
                                const std::vector<S32>& relocatedNodeStates)
{
   // Node-state indices of older files count the file's nodes first.
   S64 base = sequence.baseRotation;
   const bool nodesAnimated = sequence.rotationMatters.testAny();
   if (version <= 16)
   {
      // Up to version 16 Sequence::read leaves the start keyframe in baseRotation. That is an
      // index into relocatedNodeStates, not a node state.
      const S32 startKeyframe = sequence.baseRotation;
      // Without animated nodes there is nothing to look up; this value makes moved equal to
      // poolBefore.
      base = nodeCount;
      if (nodesAnimated)
      {
         if (startKeyframe < 0 || size_t(startKeyframe) >= relocatedNodeStates.size())
            return false;
         base = relocatedNodeStates[size_t(startKeyframe)];
      }
      sequence.baseObjectState = sequence.baseDecalState = 0;
   }
   // With 10 file nodes and 100 rotations already in the pool, a base of 12 becomes 12 - 10 + 100
   // = 102, the third state this import appended.
   const S64 moved = base - nodeCount + poolBefore;
   // A base beyond S32 reads as -1, which the checks refuse with any key.
   sequence.baseRotation = sequence.baseTranslation = moved < 0 || moved > 0x7FFFFFFF ? -1 : S32(moved);
   sequence.baseScale = 0;
   if (version <= 16 && nodesAnimated)
   {
      const S64 items = sequence.rotationMatters.count();
      // A run that starts before poolBefore would rearrange keys the shape had already, so it is
      // refused. Both pools are rearranged alike, with four components for a rotation and three
      // for a translation.
      if (moved < poolBefore ||
          !transposeKeyframeRun(&mNodeRotations.address()->x, mNodeRotations.count(), moved, items, sequence.numKeyframes, 4) ||
          !transposeKeyframeRun(&mNodeTranslations.address()->x, mNodeTranslations.count(), moved, items,
                                sequence.numKeyframes, 3))
         return false;
   }
   // Ground frames sit in the node states too: they move to the ground pools.
   const U32 groundStart = mGroundTranslations.count();
   if (sequence.numGroundFrames > 0)
   {
      // With 10 file nodes and a poolBefore of 100, three frames from 14 are states 104 to 106.
      // The sum is made in 64 bits, so an extreme file value is refused instead of wrapping.
      const S64 first = S64(sequence.firstGroundFrame) - nodeCount + poolBefore;
      if (first < poolBefore || first + sequence.numGroundFrames > S64(mNodeRotations.count()))
         return false;
      for (S32 k = 0; k < sequence.numGroundFrames; ++k)
      {
         mGroundTranslations.pushBack(mNodeTranslations[U32(first + k)]);
         mGroundRotations.pushBack(mNodeRotations[U32(first + k)]);
      }
   }
   // Already an index into the shape's ground pool; importSequences adds groundBefore only from
   // version 22 on.
   sequence.firstGroundFrame = S32(groundStart);
   return true;
}
