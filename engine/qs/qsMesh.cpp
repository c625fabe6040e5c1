// Mesh blocks: reading each kind from the shape buffer's streams into the
// shape's memory block, writing them back, their checks, polygon counts and
// bounds.
#include "qs/qsMesh.h"

#include "qs/qsShapeAlloc.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// The unit normals that encoded normals index: a spiral over the sphere, the
// same on every run.
const Point3F* encodingNormals()
{
   // Filled on the first call and reused by later ones. Heights step evenly from z = 0.99609375 at
   // entry 0 to -0.99609375 at entry 255, each taken at the middle of its band. ring is the radius
   // at that height, which gives the point unit length.
   static Point3F table[256];
   static bool built = false;
   if (!built)
   {
      const F64 golden = 2.399963229728653; // pi * (3 - sqrt(5))
      for (U32 i = 0; i < 256; ++i)
      {
         const F64 z = 1.0 - (i + 0.5) * 2.0 / 256.0;
         const F64 ring = std::sqrt(1.0 - z * z);
         const F64 angle = golden * i;
         table[i] = Point3F(F32(ring * std::cos(angle)), F32(ring * std::sin(angle)), F32(z));
      }
      built = true;
   }
   return table;
}

// Scans the whole table for the largest dot product, which for unit vectors means the smallest
// angle. Starting at -2, below the -1 of opposite vectors, lets the first entry win; on a tie the
// lower index stays.
U8 encodeNormal(const Point3F& normal)
{
   const Point3F* table = encodingNormals();
   U32 best = 0;
   F32 bestDot = -2;
   for (U32 i = 0; i < 256; ++i)
   {
      const F32 dot = dotProduct(normal, table[i]);
      if (dot > bestDot)
      {
         bestDot = dot;
         best = i;
      }
   }
   return U8(best);
}

// count elements of wordsEach words, used in place: the shape keeps the
// streams its meshes read, so their arrays are never copied.
template <class T>
T* viewWords(QSShapeAlloc& alloc, U32 count, U32 wordsEach)
{
   static_assert(alignof(T) <= 4, "the word stream is aligned to words");
   // The size is worked out in 64 bits, so a large count cannot wrap before it is checked.
   if (!alloc.haveWords(S64(count) * wordsEach))
      return nullptr;
   return reinterpret_cast<T*>(const_cast<U8*>(alloc.skipWords(count * wordsEach)));
}

U16* viewHalves(QSShapeAlloc& alloc, U32 count)
{
   if (!alloc.haveHalves(count))
      return nullptr;
   return reinterpret_cast<U16*>(const_cast<U8*>(alloc.skipHalves(count)));
}

// Reads count elements of a shared array: the parent's when there is one,
// else the stream's.
template <class T>
T* readSharedWords(QSShapeAlloc& alloc, bool fromParent, const T* parentArray, U32 parentCount, U32 count,
                   U32 wordsEach)
{
   // A child mesh takes nothing from the stream here. It points at its parent's array and may use
   // fewer elements, such as the first 20 of 24, but asking for more fails the read.
   if (fromParent)
   {
      if (count > parentCount)
      {
         alloc.fail();
         return nullptr;
      }
      return const_cast<T*>(parentArray);
   }
   return viewWords<T>(alloc, count, wordsEach);
}

bool isStrip(U32 matIndex) { return (matIndex & QSPrimitive::TypeMask) == QSPrimitive::Strip; }
bool isList(U32 matIndex) { return (matIndex & QSPrimitive::TypeMask) == 0; }

// The standard block's primitives and indices: the file's pairs rebuilt into
// the block, strips shorter than 3 dropped, lists cut to whole triangles,
// types 2 and 3 dropped.
bool readPrimitives(QSShapeAlloc& alloc, QSPrimitive*& primitives, U32& numPrimitives, U16*& indices,
                    U32& numIndices)
{
   const S32 count = alloc.getWord();
   if (!alloc.haveHalves(S64(count) * 2) || !alloc.haveWords(count))
      return false;
   const U8* pairs = alloc.skipHalves(U32(count) * 2);
   const U8* words = alloc.skipWords(U32(count));
   const S32 indexCount = alloc.getWord();
   if (!alloc.haveHalves(indexCount))
      return false;
   const U8* fileIndices = alloc.skipHalves(U32(indexCount));

   // The first pass checks and totals, so the block can be reserved at its exact size before the
   // second pass fills it. Both passes must pick the same primitives and lengths, or the second
   // would not fit what was reserved.
   U32 kept = 0;
   U64 keptIndices = 0;
   // Primitives kept whole, each starting where the one before ended, keep
   // the file's index array as it is.
   bool inPlace = true;
   for (S32 i = 0; i < count; ++i)
   {
      U16 pair[2];
      U32 matIndex;
      std::memcpy(pair, pairs + size_t(i) * 4, 4);
      std::memcpy(&matIndex, words + size_t(i) * 4, 4);
      // The halves are unsigned here, so their sum cannot wrap. The range is tested before the
      // type, so a bad range fails the read even in a primitive that would be dropped.
      if (U32(pair[0]) + pair[1] > U32(indexCount))
      {
         alloc.fail();
         return false;
      }
      U32 take = 0;
      if (isStrip(matIndex) && pair[1] >= 3)
         take = pair[1];
      else if (isList(matIndex))
         take = pair[1] / 3u * 3u;
      else
      {
         inPlace = false;
         continue;
      }
      // Lists of 6 indices at 0 and 9 at 6, in a file of 15, stay in place. Had the first 7
      // indices, it would be cut to 6 and the array rebuilt.
      inPlace = inPlace && take == pair[1] && pair[0] == keptIndices;
      ++kept;
      keptIndices += take;
   }
   // Starts and lengths are stored as S16 below, so the total is limited before anything is
   // reserved.
   if (keptIndices > U64(QSMesh::MaxKeptIndices))
   {
      alloc.fail();
      return false;
   }
   // Indices left over after the last primitive also force a rebuild, because numIndices counts
   // the kept ones alone.
   inPlace = inPlace && keptIndices == U64(indexCount);
   primitives = reinterpret_cast<QSPrimitive*>(alloc.reserve(U64(kept) * sizeof(QSPrimitive), alignof(QSPrimitive)));
   indices = inPlace ? reinterpret_cast<U16*>(const_cast<U8*>(fileIndices))
                     : reinterpret_cast<U16*>(alloc.reserve(keptIndices * sizeof(U16), alignof(U16)));
   numPrimitives = kept;
   numIndices = U32(keptIndices);
   // Having no block for the primitives is not an error here: the counts are set and the data has
   // been stepped over, so the caller can read on.
   if (!primitives)
      return true;

   U32 nextPrimitive = 0;
   U32 nextIndex = 0;
   for (S32 i = 0; i < count; ++i)
   {
      U16 pair[2];
      U32 matIndex;
      std::memcpy(pair, pairs + size_t(i) * 4, 4);
      std::memcpy(&matIndex, words + size_t(i) * 4, 4);
      U32 take;
      if (isStrip(matIndex) && pair[1] >= 3)
         take = pair[1];
      else if (isList(matIndex))
         take = pair[1] / 3u * 3u;
      else
         continue;
      QSPrimitive& primitive = primitives[nextPrimitive++];
      // The start is the running total, not the file's own. A list of 7 at 0 and a strip of 5 at 7
      // become 6 at 0 and 5 at 6, and the copy below closes the gap.
      primitive.start = S16(nextIndex);
      primitive.numElements = S16(take);
      primitive.matIndex = matIndex;
      if (!inPlace)
         std::memcpy(indices + nextIndex, fileIndices + size_t(pair[0]) * 2, size_t(take) * 2);
      nextIndex += take;
   }
   return true;
}

// The order must match what readPrimitives expects: the count, the pairs, the material words, then
// the index count and the indices.
void writePrimitives(QSShapeAlloc& alloc, const QSPrimitive* primitives, U32 numPrimitives, const U16* indices,
                     U32 numIndices)
{
   alloc.putWord(S32(numPrimitives));
   for (U32 i = 0; i < numPrimitives; ++i)
   {
      alloc.putHalf(primitives[i].start);
      alloc.putHalf(primitives[i].numElements);
   }
   for (U32 i = 0; i < numPrimitives; ++i)
      alloc.putWord(S32(primitives[i].matIndex));
   alloc.putWord(S32(numIndices));
   alloc.putHalves(indices, numIndices);
}

// Negative values are refused first, since the unsigned casts would turn them into huge ones. With
// both non-negative the sum is at most 65534 and cannot wrap. An empty primitive may start right
// at numIndices.
bool primitivesInside(const QSPrimitive* primitives, U32 numPrimitives, U32 numIndices)
{
   for (U32 i = 0; i < numPrimitives; ++i)
   {
      const QSPrimitive& primitive = primitives[i];
      if (primitive.start < 0 || primitive.numElements < 0 ||
          U32(primitive.start) + U32(primitive.numElements) > numIndices)
         return false;
   }
   return true;
}

// A primitive flagged NoMaterial passes whatever its material bits hold. For the others the masked
// index must be below materialCount, so a count of 0 refuses them.
bool materialsInside(const QSPrimitive* primitives, U32 numPrimitives, U32 materialCount)
{
   for (U32 i = 0; i < numPrimitives; ++i)
   {
      const U32 matIndex = primitives[i].matIndex;
      if (!(matIndex & QSPrimitive::NoMaterial) && (matIndex & QSPrimitive::MaterialMask) >= materialCount)
         return false;
   }
   return true;
}

bool indicesBelow(const U16* indices, U32 numIndices, U32 limit)
{
   // The largest index, found without a branch a value, so the loop vectorises.
   U16 largest = 0;
   for (U32 i = 0; i < numIndices; ++i)
      largest = indices[i] > largest ? indices[i] : largest;
   // With no indices the answer is yes even for a limit of 0, where comparing largest, still 0,
   // would say no.
   return numIndices == 0 || largest < limit;
}

// The range is half open: low passes, high does not. The 64-bit bounds let a caller pass an
// unsigned count, or a count plus one, without wrapping.
bool valuesBelow(const S32* values, U32 count, S64 low, S64 high)
{
   for (U32 i = 0; i < count; ++i)
      if (values[i] < low || values[i] >= high)
         return false;
   return true;
}

bool isIdentity(const Matrix4F& m)
{
   static const Matrix4F identity;
   for (U32 i = 0; i < 16; ++i)
      if (m[i] != identity[i])
         return false;
   return true;
}

void boundPoints(const Point3F* points, U32 count, const Matrix4F& transform, Box3F& bounds, Point3F* center,
                 F32* radius)
{
   // The code below reads points[0] and subtracts 1 from count, so an empty set has to leave here.
   if (!count)
   {
      bounds = Box3F();
      if (center)
         *center = Point3F();
      if (radius)
         *radius = 0;
      return;
   }
   // Files before 19 recompute every mesh's bounds with the identity: those
   // points need no transforming.
   std::vector<Point3F> transformed;
   if (!isIdentity(transform))
   {
      transformed.resize(count);
      for (U32 i = 0; i < count; ++i)
         transform.transformPoint(points[i], transformed[i]);
      points = transformed.data();
   }
   // Four points at a time are twelve floats in three vectors, each lane
   // always the same axis; the lanes are merged after. Separate running
   // values keep the steps from waiting on each other.
   typedef F32 Lanes __attribute__((vector_size(16)));
   const F32* values = &points[0].x;
   // Point 0 seeds the running values and the rest are grouped. With 10 points there are 2 groups:
   // points 1 to 8 go through the vectors and point 9 through the tail loop. Up to 4 points make
   // no group.
   const U32 groups = (count - 1) / 4;
   Lanes low[3], high[3];
   // Lane j of vector k holds axis (k * 4 + j) % 3, so the three vectors read x y z x, y z x y and
   // z x y z. A group is four whole points, so this pattern holds for each one.
   for (U32 k = 0; k < 3; ++k)
      for (U32 j = 0; j < 4; ++j)
         low[k][j] = high[k][j] = values[(k * 4 + j) % 3];
   for (U32 g = 0; g < groups; ++g)
      for (U32 k = 0; k < 3; ++k)
      {
         Lanes group;
         // The floats may not lie on a 16-byte boundary, which a direct vector read would assume;
         // memcpy has no such need.
         std::memcpy(&group, values + 3 + size_t(g) * 12 + k * 4, sizeof(group));
         low[k] = group < low[k] ? group : low[k];
         high[k] = group > high[k] ? group : high[k];
      }
   F32 lowAxes[3] = {values[0], values[1], values[2]};
   F32 highAxes[3] = {values[0], values[1], values[2]};
   for (U32 k = 0; k < 3; ++k)
      for (U32 j = 0; j < 4; ++j)
      {
         const U32 axis = (k * 4 + j) % 3;
         lowAxes[axis] = low[k][j] < lowAxes[axis] ? low[k][j] : lowAxes[axis];
         highAxes[axis] = high[k][j] > highAxes[axis] ? high[k][j] : highAxes[axis];
      }
   for (U32 i = 1 + groups * 4; i < count; ++i)
      for (U32 axis = 0; axis < 3; ++axis)
      {
         const F32 value = values[size_t(i) * 3 + axis];
         lowAxes[axis] = value < lowAxes[axis] ? value : lowAxes[axis];
         highAxes[axis] = value > highAxes[axis] ? value : highAxes[axis];
      }
   bounds = Box3F(Point3F(lowAxes[0], lowAxes[1], lowAxes[2]), Point3F(highAxes[0], highAxes[1], highAxes[2]));
   Point3F middle;
   bounds.getCenter(middle);
   if (center)
      *center = middle;
   if (radius)
   {
      // Distances stay squared until the end, so one square root is enough. They run from the
      // box's middle to the transformed points, so the radius fits the returned center but need
      // not be the smallest possible.
      F32 largestOf[4] = {0, 0, 0, 0};
      U32 i = 0;
      for (; i + 4 <= count; i += 4)
         for (U32 j = 0; j < 4; ++j)
         {
            const F32 squared = (points[i + j] - middle).lengthSquared();
            largestOf[j] = squared > largestOf[j] ? squared : largestOf[j];
         }
      for (; i < count; ++i)
      {
         const F32 squared = (points[i] - middle).lengthSquared();
         largestOf[0] = squared > largestOf[0] ? squared : largestOf[0];
      }
      F32 largest = 0;
      for (F32 each : largestOf)
         largest = each > largest ? each : largest;
      *radius = std::sqrt(largest);
   }
}
} // namespace

// Standard mesh

void QSMesh::computeBounds(const Matrix4F& transform, Box3F& bounds, S32 frame, Point3F* center, F32* radius) const
{
   // A negative frame takes all vertices. Otherwise frame f covers one run of mVertsPerFrame: with
   // 24 per frame and 72 vertices, frame 2 is 48 to 71, and frame 3 gives the empty result.
   if (frame < 0)
      boundPoints(mVerts, mNumVerts, transform, bounds, center, radius);
   else if (U64(frame) * U32(mVertsPerFrame) + U32(mVertsPerFrame) <= mNumVerts)
      boundPoints(mVerts + size_t(frame) * U32(mVertsPerFrame), U32(mVertsPerFrame), transform, bounds, center, radius);
   else
      boundPoints(nullptr, 0, transform, bounds, center, radius);
}

// A strip of n indices counts n - 2 triangles and a list n / 3, so a strip of 5 and a list of 12
// give 3 + 4 = 7. Triangles that repeat a vertex within a strip are counted too.
S32 QSMesh::getNumPolys() const
{
   S32 count = 0;
   for (U32 i = 0; i < mNumPrimitives; ++i)
   {
      const QSPrimitive& primitive = mPrimitives[i];
      if (primitive.matIndex & QSPrimitive::TypeMask)
         count += primitive.numElements - 2;
      else
         count += primitive.numElements / 3;
   }
   return count;
}

// Reads the fields in the order writeStandard puts them. QSSkinMesh and QSSortedMesh call this
// first and read on from where it stops. After a false return the fields may be partly filled, so
// the mesh must not be used.
bool QSMesh::assemble(QSShapeAlloc& alloc, const QSMeshReadContext& context)
{
   alloc.checkpoint();
   mNumFrames = alloc.getWord();
   mNumMatFrames = alloc.getWord();
   mParentMesh = alloc.getWord();
   alloc.copyWords(&mBounds.min, 3);
   alloc.copyWords(&mBounds.max, 3);
   alloc.copyWords(&mCenter, 3);
   // The radius is stored as a whole number, unlike the bounds and center above.
   mRadius = F32(alloc.getWord());

   const QSMeshSharedArrays* parent = nullptr;
   if (mParentMesh >= 0)
   {
      const Vector<QSMeshSharedArrays>& shared = *context.shared;
      // A parent must come earlier in the shape and have recorded its arrays. Being strictly below
      // meshIndex also keeps a mesh from naming itself and two meshes from naming each other.
      if (mParentMesh >= context.meshIndex || U32(mParentMesh) >= shared.count() || !shared[U32(mParentMesh)].present)
      {
         alloc.fail();
         return false;
      }
      parent = &shared[U32(mParentMesh)];
   }
   const bool fromParent = parent != nullptr;
   const QSMeshSharedArrays none;
   const QSMeshSharedArrays& source = parent ? *parent : none;

   const S32 numVerts = alloc.getWord();
   if (numVerts < 0)
      alloc.fail();
   // After a failure the count becomes 0, so the array read below asks for nothing.
   mNumVerts = alloc.failed() ? 0 : U32(numVerts);
   mVerts = readSharedWords(alloc, fromParent, source.verts, source.numVerts, mNumVerts, 3);
   const S32 numTVerts = alloc.getWord();
   if (numTVerts < 0)
      alloc.fail();
   mNumTVerts = alloc.failed() ? 0 : U32(numTVerts);
   mTVerts = readSharedWords(alloc, fromParent, source.tverts, source.numTVerts, mNumTVerts, 2);
   // Normals have no count of their own in the stream: there is one per vertex.
   mNumNorms = mNumVerts;
   mNorms = readSharedWords(alloc, fromParent, source.norms, source.numNorms, mNumNorms, 3);
   // From version 22 a byte per normal follows the full normals. The full ones are used, but the
   // bytes must still be stepped over, or later reads from the byte stream would start too early.
   // A child mesh has none stored.
   if (context.version >= 22 && !fromParent && alloc.haveBytes(mNumVerts))
      alloc.skipBytes(mNumVerts);
   mEncodedNorms = nullptr;
   mNumEncodedNorms = 0;
   if (alloc.failed())
      return false;

   if (!readPrimitives(alloc, mPrimitives, mNumPrimitives, mIndices, mNumIndices))
      return false;
   const S32 numMerge = alloc.getWord();
   if (!alloc.haveHalves(numMerge))
      return false;
   mNumMergeIndices = U32(numMerge);
   mMergeIndices = viewHalves(alloc, mNumMergeIndices);
   mVertsPerFrame = alloc.getWord();
   // The type bits stay as the mesh object has them and the file supplies the other flags, so a
   // file's word cannot change the kind of mesh.
   mMeshType = (mMeshType & TypeMask) | (U32(alloc.getWord()) & ~TypeMask);
   alloc.checkpoint();
   return !alloc.failed();
}

// Records pointers and counts without copying, so the arrays must outlive the record. A child
// records what it took from its own parent, so a later mesh may name the child as its parent.
void QSMesh::recordShared(QSMeshSharedArrays& shared) const
{
   shared.present = true;
   shared.verts = mVerts;
   shared.numVerts = mNumVerts;
   shared.tverts = mTVerts;
   shared.numTVerts = mNumTVerts;
   shared.norms = mNorms;
   shared.numNorms = mNumNorms;
   shared.encodedNorms = mEncodedNorms;
   shared.numEncodedNorms = mNumEncodedNorms;
}

bool QSMesh::checkStandard(const QSMeshLimits& limits, bool checkIndexValues) const
{
   if (mNumFrames < 0 || mNumMatFrames < 0 || mVertsPerFrame < 0)
      return false;
   // Each material frame needs a run of mVertsPerFrame texture coordinates: 2 frames of 24 need
   // 48. The signs are tested first because these casts rely on them.
   if (U64(mNumMatFrames) * U32(mVertsPerFrame) > mNumTVerts)
      return false;
   if (!primitivesInside(mPrimitives, mNumPrimitives, mNumIndices) ||
       !materialsInside(mPrimitives, mNumPrimitives, limits.materialCount))
      return false;
   // QSSortedMesh passes false: its vertex count can differ by frame, so it tests the indices
   // against its own limit.
   if (checkIndexValues && !indicesBelow(mIndices, mNumIndices, U32(mVertsPerFrame)))
      return false;
   return mNumMergeIndices <= U32(mVertsPerFrame) && indicesBelow(mMergeIndices, mNumMergeIndices, U32(mVertsPerFrame));
}

bool QSMesh::check(const QSMeshLimits& limits) const
{
   // The frame test is not part of checkStandard because a skin tests its frames against
   // mInitialVerts and a sorted mesh through mFirstVerts.
   return checkStandard(limits, true) && U64(mNumFrames) * U32(mVertsPerFrame) <= mNumVerts;
}

void QSMesh::writeStandard(QSShapeAlloc& alloc, S32 version) const
{
   alloc.putCheckpoint();
   alloc.putWord(mNumFrames);
   alloc.putWord(mNumMatFrames);
   alloc.putWord(mParentMesh);
   alloc.putWords(&mBounds.min, 3);
   alloc.putWords(&mBounds.max, 3);
   alloc.putWords(&mCenter, 3);
   alloc.putWord(truncateToS32(mRadius));
   // A child writes its counts but not the arrays, since assemble takes those from the parent and
   // checks the counts against it.
   const bool own = mParentMesh < 0;
   alloc.putWord(S32(mNumVerts));
   if (own)
      alloc.putWords(mVerts, mNumVerts * 3);
   alloc.putWord(S32(mNumTVerts));
   if (own)
   {
      alloc.putWords(mTVerts, mNumTVerts * 2);
      alloc.putWords(mNorms, mNumNorms * 3);
      // The bytes are worked out again from the full normals, as assemble does not keep the ones
      // it read.
      if (version >= 22)
         for (U32 i = 0; i < mNumNorms; ++i)
            alloc.putByte(S8(encodeNormal(mNorms[i])));
   }
   writePrimitives(alloc, mPrimitives, mNumPrimitives, mIndices, mNumIndices);
   alloc.putWord(S32(mNumMergeIndices));
   alloc.putHalves(mMergeIndices, mNumMergeIndices);
   alloc.putWord(mVertsPerFrame);
   alloc.putWord(S32(mMeshType & ~TypeMask));
   alloc.putCheckpoint();
}

void QSMesh::writeBlock(QSShapeAlloc& alloc, S32 version) const
{
   writeStandard(alloc, version);
}

// Skin

void QSSkinMesh::computeBounds(const Matrix4F& transform, Box3F& bounds, S32 frame, Point3F* center,
                               F32* radius) const
{
   (void)frame;
   // The bounds come from the initial vertices whatever the frame, so they do not follow the
   // bones.
   boundPoints(mInitialVerts, mNumInitialVerts, transform, bounds, center, radius);
}

bool QSSkinMesh::assemble(QSShapeAlloc& alloc, const QSMeshReadContext& context)
{
   if (!QSMesh::assemble(alloc, context))
      return false;
   // The base call has already checked the parent index, so this lookup needs no test but must
   // stay after it.
   const QSMeshSharedArrays* parent = mParentMesh >= 0 ? &(*context.shared)[U32(mParentMesh)] : nullptr;
   const bool fromParent = parent != nullptr;
   const QSMeshSharedArrays none;
   const QSMeshSharedArrays& source = parent ? *parent : none;

   const S32 numInitial = alloc.getWord();
   if (numInitial < 0 || alloc.failed())
   {
      alloc.fail();
      return false;
   }
   mNumInitialVerts = mNumInitialNorms = U32(numInitial);
   mInitialVerts = readSharedWords(alloc, fromParent, source.initialVerts, source.numInitialVerts, mNumInitialVerts, 3);
   mInitialNorms = readSharedWords(alloc, fromParent, source.initialNorms, source.numInitialNorms, mNumInitialNorms, 3);
   if (context.version >= 22 && !fromParent && alloc.haveBytes(mNumInitialNorms))
      alloc.skipBytes(mNumInitialNorms);

   const S32 numTransforms = alloc.getWord();
   if (numTransforms < 0 || alloc.failed())
   {
      alloc.fail();
      return false;
   }
   mNumInitialTransforms = U32(numTransforms);
   mInitialTransforms =
      readSharedWords(alloc, fromParent, source.initialTransforms, source.numInitialTransforms, mNumInitialTransforms, 16);

   const S32 numWeights = alloc.getWord();
   if (numWeights < 0 || alloc.failed())
   {
      alloc.fail();
      return false;
   }
   mNumWeights = U32(numWeights);
   // Three parallel arrays share one count: entry i ties a vertex, a bone and a weight together.
   mVertexIndex = readSharedWords(alloc, fromParent, source.vertexIndex, source.numWeights, mNumWeights, 1);
   mBoneIndex = readSharedWords(alloc, fromParent, source.boneIndex, source.numWeights, mNumWeights, 1);
   mWeight = readSharedWords(alloc, fromParent, source.weight, source.numWeights, mNumWeights, 1);

   const S32 numNodes = alloc.getWord();
   if (numNodes < 0 || alloc.failed())
   {
      alloc.fail();
      return false;
   }
   mNumNodeIndices = U32(numNodes);
   mNodeIndex = readSharedWords(alloc, fromParent, source.nodeIndex, source.numNodeIndices, mNumNodeIndices, 1);
   alloc.checkpoint();
   return !alloc.failed();
}

void QSSkinMesh::recordShared(QSMeshSharedArrays& shared) const
{
   QSMesh::recordShared(shared);
   shared.initialVerts = mInitialVerts;
   shared.numInitialVerts = mNumInitialVerts;
   shared.initialNorms = mInitialNorms;
   shared.numInitialNorms = mNumInitialNorms;
   shared.initialTransforms = mInitialTransforms;
   shared.numInitialTransforms = mNumInitialTransforms;
   shared.vertexIndex = mVertexIndex;
   shared.boneIndex = mBoneIndex;
   shared.weight = mWeight;
   shared.numWeights = mNumWeights;
   shared.nodeIndex = mNodeIndex;
   shared.numNodeIndices = mNumNodeIndices;
}

bool QSSkinMesh::check(const QSMeshLimits& limits) const
{
   if (!checkStandard(limits, true) || U64(mNumFrames) * U32(mVertsPerFrame) > mNumInitialVerts)
      return false;
   // A bone number must be valid in both mInitialTransforms and mNodeIndex, so the shorter sets
   // the limit: 20 transforms and 18 nodes allow bones 0 to 17.
   const U32 bones = mNumInitialTransforms < mNumNodeIndices ? mNumInitialTransforms : mNumNodeIndices;
   return valuesBelow(mVertexIndex, mNumWeights, 0, mNumInitialVerts) && valuesBelow(mBoneIndex, mNumWeights, 0, bones) &&
          valuesBelow(mNodeIndex, mNumNodeIndices, 0, limits.nodeCount);
}

void QSSkinMesh::writeBlock(QSShapeAlloc& alloc, S32 version) const
{
   writeStandard(alloc, version);
   const bool own = mParentMesh < 0;
   alloc.putWord(S32(mNumInitialVerts));
   if (own)
   {
      alloc.putWords(mInitialVerts, mNumInitialVerts * 3);
      alloc.putWords(mInitialNorms, mNumInitialNorms * 3);
      if (version >= 22)
         for (U32 i = 0; i < mNumInitialNorms; ++i)
            alloc.putByte(S8(encodeNormal(mInitialNorms[i])));
   }
   alloc.putWord(S32(mNumInitialTransforms));
   if (own)
      alloc.putWords(mInitialTransforms, mNumInitialTransforms * 16);
   alloc.putWord(S32(mNumWeights));
   if (own)
   {
      alloc.putWords(mVertexIndex, mNumWeights);
      alloc.putWords(mBoneIndex, mNumWeights);
      alloc.putWords(mWeight, mNumWeights);
   }
   alloc.putWord(S32(mNumNodeIndices));
   if (own)
      alloc.putWords(mNodeIndex, mNumNodeIndices);
   alloc.putCheckpoint();
}

// Sorted mesh

S32 QSSortedMesh::getNumPolys() const
{
   // A file can link clusters in a loop: no walk visits more clusters than
   // there are. Running sums make each cluster's count one subtraction.
   std::vector<S64> before(mNumPrimitives + 1, 0);
   // Entry i holds the triangles of all primitives before i, each taken as a strip. Lengths 4, 5
   // and 3 give 0, 2, 5, 6, so a cluster from 1 to 3 has 6 - 2 = 4.
   for (U32 i = 0; i < mNumPrimitives; ++i)
      before[i + 1] = before[i] + mPrimitives[i].numElements - 2;
   S64 count = 0;
   S32 cluster = mNumClusters ? 0 : -1;
   // The walk starts at cluster 0 and follows frontCluster alone until a link leaves the range.
   // The primitive bounds index the sums untested, so check must have passed before this is
   // called.
   for (U32 steps = 0; cluster >= 0 && U32(cluster) < mNumClusters && steps < mNumClusters; ++steps)
   {
      const QSCluster& c = mClusters[cluster];
      count += before[U32(c.endPrimitive)] - before[U32(c.startPrimitive)];
      cluster = c.frontCluster;
   }
   // A loop of links can add a cluster more than once, so the 64-bit sum is clamped to what the
   // result can hold.
   return count > 0x7FFFFFFF ? 0x7FFFFFFF : count < -0x7FFFFFFF ? -0x7FFFFFFF : S32(count);
}

bool QSSortedMesh::assemble(QSShapeAlloc& alloc, const QSMeshReadContext& context)
{
   if (!QSMesh::assemble(alloc, context))
      return false;
   const S32 numClusters = alloc.getWord();
   if (!alloc.haveWords(S64(numClusters) * 8))
      return false;
   static_assert(sizeof(QSCluster) == 32, "a cluster is eight words");
   mNumClusters = U32(numClusters);
   mClusters = viewWords<QSCluster>(alloc, mNumClusters, 8);
   // This is the stream's order, and writeBlock lists the same four in the same order. A change to
   // one list alone would swap the arrays' contents.
   S32** arrays[4] = {&mStartCluster, &mFirstVerts, &mNumVertsPerFrame, &mFirstTVerts};
   U32* counts[4] = {&mNumStartClusters, &mNumFirstVerts, &mNumNumVerts, &mNumFirstTVerts};
   for (U32 i = 0; i < 4; ++i)
   {
      const S32 count = alloc.getWord();
      if (!alloc.haveWords(count))
         return false;
      *counts[i] = U32(count);
      *arrays[i] = viewWords<S32>(alloc, U32(count), 1);
   }
   mAlwaysWriteDepth = alloc.getWord() != 0;
   alloc.checkpoint();
   return !alloc.failed();
}

bool QSSortedMesh::check(const QSMeshLimits& limits) const
{
   if (!checkStandard(limits, false))
      return false;
   const S64 clusters = mNumClusters;
   for (U32 i = 0; i < mNumClusters; ++i)
   {
      const QSCluster& c = mClusters[i];
      // endPrimitive is exclusive, so it may equal mNumPrimitives, and an empty cluster has equal
      // ends. A link of -1 leads nowhere. Loops are not refused here; getNumPolys limits its steps
      // for them.
      if (c.startPrimitive < 0 || c.startPrimitive > c.endPrimitive || U32(c.endPrimitive) > mNumPrimitives ||
          c.frontCluster < -1 || c.frontCluster >= clusters || c.backCluster < -1 || c.backCluster >= clusters)
         return false;
   }
   const U32 frames = U32(mNumFrames);
   // Texture starts must cover the larger of the two frame counts: 3 vertex frames and 5 material
   // frames need 5.
   const U32 texFrames = U32(mNumMatFrames) > frames ? U32(mNumMatFrames) : frames;
   if (mNumStartClusters < frames || mNumFirstVerts < frames || mNumNumVerts < frames || mNumFirstTVerts < texFrames)
      return false;
   if (!valuesBelow(mStartCluster, mNumStartClusters, -1, clusters))
      return false;
   // Every frame draws the same indices from its own first vertex.
   S64 smallest = frames ? S64(0x7FFFFFFF) : 0;
   for (U32 f = 0; f < frames; ++f)
   {
      if (mFirstVerts[f] < 0 || mNumVertsPerFrame[f] < 0 || U64(mFirstVerts[f]) + U32(mNumVertsPerFrame[f]) > mNumVerts)
         return false;
      // The frame with the fewest vertices limits the shared indices: frames of 30 and 24 allow 0
      // to 23. With no frames the limit is 0, and only an empty index array passes.
      if (mNumVertsPerFrame[f] < smallest)
         smallest = mNumVertsPerFrame[f];
   }
   for (U32 f = 0; f < mNumFirstTVerts; ++f)
      if (mFirstTVerts[f] < 0 || U64(mFirstTVerts[f]) + U64(smallest) > mNumTVerts)
         return false;
   return indicesBelow(mIndices, mNumIndices, U32(smallest));
}

void QSSortedMesh::writeBlock(QSShapeAlloc& alloc, S32 version) const
{
   writeStandard(alloc, version);
   alloc.putWord(S32(mNumClusters));
   alloc.putWords(mClusters, mNumClusters * 8);
   const S32* arrays[4] = {mStartCluster, mFirstVerts, mNumVertsPerFrame, mFirstTVerts};
   const U32 counts[4] = {mNumStartClusters, mNumFirstVerts, mNumNumVerts, mNumFirstTVerts};
   for (U32 i = 0; i < 4; ++i)
   {
      alloc.putWord(S32(counts[i]));
      alloc.putWords(arrays[i], counts[i]);
   }
   alloc.putWord(mAlwaysWriteDepth ? 1 : 0);
   alloc.putCheckpoint();
}

// Decal mesh

bool QSDecalMesh::assemble(QSShapeAlloc& alloc, S32 version)
{
   // Blocks before version 20 open with 15 words that are stepped over and not kept; writeBlock
   // puts zeros in their place so later reads line up.
   if (version < 20)
   {
      alloc.checkpoint();
      if (alloc.haveWords(15))
         alloc.skipWords(15);
   }
   const S32 numPrimitives = alloc.getWord();
   if (!alloc.haveWords(numPrimitives) || !alloc.haveHalves(S64(numPrimitives) * 2))
      return false;
   mNumPrimitives = U32(numPrimitives);
   mPrimitives = reinterpret_cast<QSPrimitive*>(
      alloc.reserve(U64(mNumPrimitives) * sizeof(QSPrimitive), alignof(QSPrimitive)));
   // Primitives are kept as they stand, with no cutting or dropping as in readPrimitives. The loop
   // runs even without a block to fill, because the streams must still move past the data.
   for (U32 i = 0; i < mNumPrimitives; ++i)
   {
      const S16 start = alloc.getHalf();
      const S16 count = alloc.getHalf();
      const U32 matIndex = U32(alloc.getWord());
      if (mPrimitives)
         mPrimitives[i] = QSPrimitive{start, count, matIndex};
   }
   alloc.align4();
   const S32 numIndices = alloc.getWord();
   if (!alloc.haveHalves(numIndices))
      return false;
   mNumIndices = U32(numIndices);
   mIndices = viewHalves(alloc, mNumIndices);
   if (version < 20)
   {
      if (alloc.haveWords(3))
         alloc.skipWords(3);
      alloc.checkpoint();
   }
   const S32 numStarts = alloc.getWord();
   if (!alloc.haveWords(numStarts))
      return false;
   mNumStartPrimitives = U32(numStarts);
   mStartPrimitive = viewWords<S32>(alloc, mNumStartPrimitives, 1);
   mNumTexGenS = mNumTexGenT = 0;
   mTexGenS = mTexGenT = nullptr;
   if (version >= 19)
   {
      // Each start primitive has two Point4F, eight words, with the whole S array before the T
      // array. Version 19 has these as well as the older padding words, so the version tests
      // overlap on purpose.
      if (!alloc.haveWords(S64(numStarts) * 8))
         return false;
      mNumTexGenS = mNumTexGenT = mNumStartPrimitives;
      mTexGenS = viewWords<Point4F>(alloc, mNumTexGenS, 4);
      mTexGenT = viewWords<Point4F>(alloc, mNumTexGenT, 4);
   }
   mMaterialIndex = alloc.getWord();
   alloc.checkpoint();
   return !alloc.failed();
}

bool QSDecalMesh::check(const QSMeshLimits& limits) const
{
   (void)limits;
   // The + 1 lets a start equal mNumPrimitives, one past the last: with 5 primitives, 0 to 5 pass.
   return primitivesInside(mPrimitives, mNumPrimitives, mNumIndices) &&
          valuesBelow(mStartPrimitive, mNumStartPrimitives, 0, S64(mNumPrimitives) + 1);
}

void QSDecalMesh::writeBlock(QSShapeAlloc& alloc, S32 version) const
{
   if (version < 20)
   {
      alloc.putCheckpoint();
      for (U32 i = 0; i < 15; ++i)
         alloc.putWord(0);
   }
   alloc.putWord(S32(mNumPrimitives));
   for (U32 i = 0; i < mNumPrimitives; ++i)
   {
      alloc.putHalf(mPrimitives[i].start);
      alloc.putHalf(mPrimitives[i].numElements);
      alloc.putWord(S32(mPrimitives[i].matIndex));
   }
   alloc.putWord(S32(mNumIndices));
   alloc.putHalves(mIndices, mNumIndices);
   if (version < 20)
   {
      // Zeros fill the three words that assemble steps over, ahead of the checkpoint it expects
      // there.
      for (U32 i = 0; i < 3; ++i)
         alloc.putWord(0);
      alloc.putCheckpoint();
   }
   alloc.putWord(S32(mNumStartPrimitives));
   alloc.putWords(mStartPrimitive, mNumStartPrimitives);
   if (version >= 19)
   {
      // No count is written for these arrays. The reader uses the number of start primitives, so
      // both must have mNumStartPrimitives entries for the block to read back.
      alloc.putWords(mTexGenS, mNumTexGenS * 4);
      alloc.putWords(mTexGenT, mNumTexGenT * 4);
   }
   alloc.putWord(mMaterialIndex);
   alloc.putCheckpoint();
}
