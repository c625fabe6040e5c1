// The coverage rasterizer: primitives as strips or triangle lists, each
// triangle filled row by row between edges stepped in integers; and the mesh
// operation that projects a frame's vertices and rasterizes its primitives.
#include "qs/qsRasterizer.h"

#include "qs/qsMaterialList.h"
#include "qs/qsMesh.h"
#include "qs/qsRenderState.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace
{
// The x of an edge row by row: the whole step each row, and one more step of
// the edge's sign whenever the remainders add up to the edge's height.
class EdgeWalker
{
public:
   // From x = 0 to x = 7 over 3 rows the step is 2 and the remainder 1, giving 0, 2, 4, 7.
   // Division truncates toward zero, so going to -7 mirrors this. An edge of height 0 keeps its
   // start x and skips the division.
   EdgeWalker(const Point2I& from, const Point2I& to) : mX(from.x), mHeight(to.y - from.y)
   {
      const S32 dx = to.x - from.x;
      mSign = dx < 0 ? -1 : 1;
      if (mHeight > 0)
      {
         mStep = dx / mHeight;
         mRemainder = std::abs(dx) % mHeight;
      }
   }

   S32 x() const { return mX; }
   void advance()
   {
      mX += mStep;
      mError += mRemainder;
      // Error and remainder are both below the height before the addition, so one correction per
      // row is enough.
      if (mHeight > 0 && mError >= mHeight)
      {
         mX += mSign;
         mError -= mHeight;
      }
   }

private:
   S32 mX;
   S32 mHeight;
   S32 mSign = 1;
   S32 mStep = 0;
   S32 mRemainder = 0;
   S32 mError = 0;
};

void fillSpan(U32* row, S32 left, S32 right)
{
   // Both ends are included and left must not exceed right. Bit 0 of a word is its leftmost pixel:
   // for 5 to 34, the left mask sets bits 5 to 31 of word 0 and the right mask bits 0 to 2 of word
   // 1.
   const S32 leftWord = left >> 5, rightWord = right >> 5;
   const U32 leftMask = ~0u << (left & 31);
   const U32 rightMask = ~0u >> (31 - (right & 31));
   if (leftWord == rightWord)
   {
      row[leftWord] |= leftMask & rightMask;
      return;
   }
   row[leftWord] |= leftMask;
   for (S32 word = leftWord + 1; word < rightWord; ++word)
      row[word] = ~0u;
   row[rightWord] |= rightMask;
}

const QSPrimitive& primitiveAt(const QSPrimitive* primitives, U32 index, U32 stride)
{
   // The stride is in bytes, so a primitive may be the head of a larger record.
   return *reinterpret_cast<const QSPrimitive*>(reinterpret_cast<const U8*>(primitives) + size_t(index) * stride);
}

// The primitive's indices, or false when they run outside the index array.
bool primitiveIndices(const QSPrimitive& primitive, const QSRasterizer::Target& target, const U16** first, S32* count)
{
   // Negative values are ruled out before the casts; two S16 values then add up without wrapping.
   // On false the outputs are left unset and callers skip the primitive.
   if (primitive.start < 0 || primitive.numElements < 0 ||
       U32(primitive.start) + U32(primitive.numElements) > target.indexCount)
      return false;
   *first = target.indices + primitive.start;
   *count = primitive.numElements;
   return true;
}

void rasterizeIndexed(U16 a, U16 b, U16 c, const QSRasterizer::Target& target)
{
   // One index outside the points drops its triangle alone; the rest of the primitive is still
   // filled.
   if (a >= target.pointCount || b >= target.pointCount || c >= target.pointCount)
      return;
   QSRasterizer::rasterizeTriangle(target.points[a], target.points[b], target.points[c], target.dimension,
                                   target.bits);
}
} // namespace

namespace QSRasterizer
{
void rasterizeTriangle(const Point2I& a, const Point2I& b, const Point2I& c, S32 dimension, U32* bits)
{
   // Culls by winding, with products in 64 bits. For a (0,0), b (0,10), c (10,0) the value is 100
   // and nothing is filled; with b and c exchanged it is -100 and the triangle is filled. A value
   // of zero passes.
   const S64 cross = S64(a.x - b.x) * (c.y - b.y) - S64(a.y - b.y) * (c.x - b.x);
   if (cross > 0)
      return;
   Point2I points[3] = {a, b, c};
   // Sorting by y keeps the edge heights from being negative, which EdgeWalker relies on.
   std::sort(points, points + 3, [](const Point2I& l, const Point2I& r) { return l.y < r.y; });
   const Point2I &top = points[0], &middle = points[1], &bottom = points[2];
   EdgeWalker longEdge(top, bottom), upperEdge(top, middle), lowerEdge(middle, bottom);
   const S32 wordsPerRow = dimension / 32;
   // Rows are not clipped here, so the points must already lie inside the image.
   for (S32 y = top.y; y <= bottom.y; ++y)
   {
      // The long edge runs from top to bottom; the other side changes from the upper to the lower
      // edge on the middle point's row, where the lower edge still stands at its start.
      const S32 shortX = y < middle.y ? upperEdge.x() : lowerEdge.x();
      // The middle point may lie on either side of the long edge, so the ends are put in order for
      // fillSpan.
      fillSpan(bits + size_t(y) * size_t(wordsPerRow), std::min(longEdge.x(), shortX), std::max(longEdge.x(), shortX));
      longEdge.advance();
      if (y < middle.y)
         upperEdge.advance();
      else
         lowerEdge.advance();
   }
}

void rasterizeStrips(const QSPrimitive* primitives, U32 count, U32 stride, const Target& target)
{
   for (U32 p = 0; p < count; ++p)
   {
      const U16* indices;
      S32 length;
      if (!primitiveIndices(primitiveAt(primitives, p, stride), target, &indices, &length))
         continue;
      for (S32 k = 0; k + 2 < length; ++k)
      {
         U16 a = indices[k], b = indices[k + 1];
         const U16 c = indices[k + 2];
         // Winding alternates along a strip, so odd triangles are turned back: indices 0, 1, 2, 3
         // give (0, 1, 2) and (2, 1, 3).
         if (k & 1)
            std::swap(a, b);
         // Triangles with a repeated index have no area but would pass the winding test and leave
         // a line of bits. They still count in k, so the turn of later triangles stays right.
         if (a == b || b == c || a == c)
            continue;
         rasterizeIndexed(a, b, c, target);
      }
   }
}

void rasterizeTriangles(const QSPrimitive* primitives, U32 count, U32 stride, const Target& target)
{
   for (U32 p = 0; p < count; ++p)
   {
      const U16* indices;
      S32 length;
      if (!primitiveIndices(primitiveAt(primitives, p, stride), target, &indices, &length))
         continue;
      // One or two indices left over at the end are ignored.
      for (S32 k = 0; k + 2 < length; k += 3)
         rasterizeIndexed(indices[k], indices[k + 1], indices[k + 2], target);
   }
}
} // namespace QSRasterizer

void QSMesh::rasterize(S32 frame, const Matrix4F& projection, S32 dimension, U32* bits,
                       const QSMaterialList* materials)
{
   if (mVertsPerFrame <= 0 || mNumPrimitives == 0 || !bits || dimension <= 0 || dimension % 32 != 0)
      return;
   const U32 firstMaterial = mPrimitives[0].matIndex;
   // The first primitive speaks for the whole mesh; without a material or a material list the
   // translucency test is skipped.
   if (!(firstMaterial & QSPrimitive::NoMaterial) && materials)
   {
      const U32 index = firstMaterial & QSPrimitive::MaterialMask;
      if (index < materials->mFlags.count() && (materials->mFlags[index] & QSMaterialList::Translucent))
         return;
   }
   // The 64-bit product keeps a large frame number from wrapping past the vertex count.
   if (frame < 0 || (U64(frame) + 1) * U32(mVertsPerFrame) > mNumVerts)
      return;

   const Point3F* verts = mVerts + size_t(frame) * size_t(mVertsPerFrame);
   std::vector<Point2I> points(static_cast<size_t>(mVertsPerFrame));
   const auto project = [&](const Point3F& v, U32 row) {
      const F32* m = projection.m + row * 4;
      const S32 value = truncateToS32(m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3]);
      // The clamp keeps the fill inside the bit rows. With dimension 64, 70.9 becomes 63 and -0.5
      // becomes 0; NaN also ends at 0.
      return std::max(0, std::min(dimension - 1, value));
   };
   for (size_t i = 0; i < points.size(); ++i)
      points[i] = Point2I(project(verts[i], 0), project(verts[i], 2));

   const QSRasterizer::Target target{mIndices, mNumIndices, points.data(), U32(points.size()), dimension, bits};
   // The first primitive's type is applied to the whole mesh, so strips and lists must not be
   // mixed in it.
   if ((firstMaterial & QSPrimitive::TypeMask) == QSPrimitive::Strip)
      QSRasterizer::rasterizeStrips(mPrimitives, mNumPrimitives, sizeof(QSPrimitive), target);
   else
      QSRasterizer::rasterizeTriangles(mPrimitives, mNumPrimitives, sizeof(QSPrimitive), target);
}

void QSSkinMesh::rasterize(S32 frame, const Matrix4F& projection, S32 dimension, U32* bits,
                           const QSMaterialList* materials)
{
   const Matrix4F* nodeTransforms = QSRender::state().nodeTransforms;
   if (mVertsPerFrame <= 0 || !nodeTransforms)
      return;
   // Sets mVerts and mNumVerts, which the base method tests and projects, so it has to run first.
   updateSkin(nodeTransforms);
   QSMesh::rasterize(frame, projection, dimension, bits, materials);
}
