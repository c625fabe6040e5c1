// Building the displaced grid and drawing it as quad strips, one pair of rows
// at a time.
#include "dgl/vectorFieldGrid.h"

#include "platform/glBinding.h"

#include <algorithm>

// Builds a regular grid of points and a displaced field of the same layout, then draws the grid
// with the field as texture coordinates, so a texture looks warped while the mesh stays put. The
// constructor fixes the array sizes and strip indices, and fillField can run again to recompute
// the points at that size. Both render methods call drawRows between pushProjection and
// popProjection, which must stay paired.
VectorFieldGrid::VectorFieldGrid(const Point2I& resolution, F32 maxU, F32 maxV, U32 flips,
                                 VectorFieldFunction function)
   : mColumns(std::max(resolution.x, 2)), mRows(std::max(resolution.y, 2))
{
   const size_t pointCount = size_t(mColumns) * size_t(mRows);
   mFieldPoints.resize(pointCount);
   mGridPoints.resize(pointCount);
   mFieldCopy.resize(pointCount);
   // Indices into two consecutive rows: 0, columns, 1, columns + 1, ...
   mStripIndices.resize(size_t(2) * size_t(mColumns));
   // Odd entries take the second row: with 4 columns, i = 5 gives 2 + 4 = 6. Indices stay below 2
   // x columns whatever the row count, so U16 suffices up to 32768 columns.
   for (size_t i = 0; i < mStripIndices.size(); ++i)
      mStripIndices[i] = U16(i / 2 + size_t(mColumns) * (i % 2));
   fillField(maxU, maxV, flips, function);
}

void VectorFieldGrid::fillField(F32 maxU, F32 maxV, U32 flips, VectorFieldFunction function)
{
   mMaxU = maxU;
   mMaxV = maxV;
   for (S32 r = 0; r < mRows; ++r)
      for (S32 c = 0; c < mColumns; ++c)
      {
         const size_t k = size_t(c) + size_t(r) * size_t(mColumns);
         // Dividing by one less than the count puts the last point on the far edge: with 5 columns
         // and maxU 1, column 2 lands on 0.5 and column 4 on 1.
         const Point2F point(F32(c) / F32(mColumns - 1) * maxU, F32(r) / F32(mRows - 1) * maxV);
         mGridPoints[k] = point;
         mFieldPoints[k] = point;
         // The point starts at its grid position, so a null function leaves the field undistorted.
         // Through the grid pointer the function sees a field still being filled: later points
         // aren't written yet in this pass.
         if (function)
            function(c, r, this, maxU, maxV, &mFieldPoints[k]);
      }
   mFieldCopy = mFieldPoints;

   // Both flips read the unflipped field: mirroring in place would swap each
   // pair twice.
   const size_t last = mFieldPoints.size() - 1;
   // Point last - k lies opposite in both column and row: in a 3 x 2 grid, point 1 (column 1, row
   // 0) reads from point 4 (column 1, row 1).
   for (size_t k = 0; k <= last; ++k)
   {
      if (flips & FlipX)
         mFieldPoints[k].x = mFieldCopy[last - k].x;
      if (flips & FlipY)
         mFieldPoints[k].y = mFieldCopy[last - k].y;
   }
}

void VectorFieldGrid::pushProjection() const
{
   glMatrixMode(GL_PROJECTION);
   glPushMatrix();
   glLoadIdentity();
   // Makes grid units span the viewport exactly, with row 0 at the bottom.
   gluOrtho2D(0.0, mMaxU, 0.0, mMaxV);
   glMatrixMode(GL_MODELVIEW);
   glPushMatrix();
   glLoadIdentity();
}

void VectorFieldGrid::popProjection() const
{
   glMatrixMode(GL_PROJECTION);
   glPopMatrix();
   glMatrixMode(GL_MODELVIEW);
   glPopMatrix();
}

void VectorFieldGrid::drawRows(bool textured) const
{
   glEnableClientState(GL_VERTEX_ARRAY);
   if (textured)
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
   for (S32 r = 0; r + 1 < mRows; ++r)
   {
      const size_t rowStart = size_t(r) * size_t(mColumns);
      // Moving the array start to row r lets the same indices draw every strip.
      glVertexPointer(2, GL_FLOAT, sizeof(Point2F), &mGridPoints[rowStart]);
      if (textured)
         glTexCoordPointer(2, GL_FLOAT, sizeof(Point2F), &mFieldPoints[rowStart]);
      glDrawElements(GL_QUAD_STRIP, GLsizei(mStripIndices.size()), GL_UNSIGNED_SHORT, mStripIndices.data());
   }
   if (textured)
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
   glDisableClientState(GL_VERTEX_ARRAY);
}

void VectorFieldGrid::renderMesh(bool textured) const
{
   pushProjection();
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   glColor4f(1, 1, 1, 1);
   drawRows(textured);
   glDisable(GL_BLEND);
   popProjection();
}

void VectorFieldGrid::renderDebug(F32 alpha) const
{
   pushProjection();
   glDisable(GL_TEXTURE_2D);
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

   // GL answers with two values, front and back, which may differ and so are put back separately.
   GLint polygonModes[2] = {GL_FILL, GL_FILL};
   glGetIntegerv(GL_POLYGON_MODE, polygonModes);
   glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
   glColor4f(1, 1, 1, alpha);
   drawRows(false);
   glPolygonMode(GL_FRONT, GLenum(polygonModes[0]));
   glPolygonMode(GL_BACK, GLenum(polygonModes[1]));

   // Opaque whatever alpha is; that fades only the mesh and the points.
   glColor4f(0, 1, 0, 1);
   glBegin(GL_LINES);
   for (size_t k = 0; k < mGridPoints.size(); ++k)
   {
      glVertex2f(mGridPoints[k].x, mGridPoints[k].y);
      // The unflipped copy shows the function's own displacement; flipped points would draw lines
      // across the grid.
      glVertex2f(mFieldCopy[k].x, mFieldCopy[k].y);
   }
   glEnd();

   glPointSize(3.0f);
   glEnable(GL_POINT_SMOOTH);
   glColor4f(1, 0, 0, alpha);
   glBegin(GL_POINTS);
   for (const Point2F& point : mGridPoints)
      glVertex2f(point.x, point.y);
   glEnd();
   glPointSize(1.0f);
   glDisable(GL_POINT_SMOOTH);
   glDisable(GL_BLEND);
   popProjection();
}
