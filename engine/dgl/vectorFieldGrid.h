// VectorFieldGrid: a grid mesh over the whole viewport whose texture
// coordinates a field function displaces, to draw a texture (a screen grab)
// distorted, with a debug view of the displacement.
#pragma once

#include "math/point2.h"
#include "platform/types.h"

#include <vector>

class VectorFieldGrid;

// May move the field point of (column, row); the grid spans 0..maxU, 0..maxV.
typedef void (*VectorFieldFunction)(S32 column, S32 row, const VectorFieldGrid* grid, F32 maxU, F32 maxV,
                                    Point2F* point);

class VectorFieldGrid
{
public:
   enum FlipBits : U32
   {
      FlipX = 1,
      FlipY = 2,
   };

   // Each side of the resolution is at least 2 (a side of one point would
   // have no extent to divide).
   VectorFieldGrid(const Point2I& resolution, F32 maxU, F32 maxV, U32 flips, VectorFieldFunction function);

   // The regular grid over 0..maxU x 0..maxV, the field moved by the function
   // and kept unflipped in fieldCopy, then flipped: x (bit 1) or y (bit 2) of
   // point k becomes that of point n - 1 - k.
   void fillField(F32 maxU, F32 maxV, U32 flips, VectorFieldFunction function);

   // The grid over the viewport with the field as texture coordinates when
   // textured, in white with blending; the caller binds the texture.
   // Matrices and arrays are as they were afterwards, blending is off.
   void renderMesh(bool textured) const;
   // The grid as white lines, green lines from each grid point to its field
   // point and red points at the grid points. Polygon mode, point size and
   // matrices are as they were afterwards; blending and smoothing are off.
   void renderDebug(F32 alpha) const;

   S32 columns() const { return mColumns; }
   S32 rows() const { return mRows; }
   F32 maxU() const { return mMaxU; }
   F32 maxV() const { return mMaxV; }
   // Point (c, r) is element c + r x columns.
   const std::vector<Point2F>& fieldPoints() const { return mFieldPoints; }
   const std::vector<Point2F>& gridPoints() const { return mGridPoints; }
   const std::vector<Point2F>& fieldCopy() const { return mFieldCopy; }
   const std::vector<U16>& stripIndices() const { return mStripIndices; }

private:
   void pushProjection() const;
   void popProjection() const;
   void drawRows(bool textured) const;

   S32 mColumns;
   S32 mRows;
   std::vector<Point2F> mFieldPoints;
   std::vector<Point2F> mGridPoints;
   std::vector<U16> mStripIndices;
   F32 mMaxU = 0.0f;
   F32 mMaxV = 0.0f;
   std::vector<Point2F> mFieldCopy;
};
