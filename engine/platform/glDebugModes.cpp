// The debug modes' wrappers: the outline mode's edge drawing and
// swap-and-clear, the metrics mode's counting. Wrappers forward to the library
// pointers of the binding.
#include "platform/glDebugModes.h"

#include "platform/glBinding.h"

namespace
{
bool gOutlineOn = false;
bool gMetricsOn = false;

// Both counters go to the bucket selected at the time of the call, so a change of metricsBucket
// affects later draws only.
void countDraw(GLenum mode, GLsizei count)
{
   const S32 bucket = gGLCapabilities.metricsBucket;
   gGLCapabilities.primCount[bucket] += 1;
   // Nine vertices as separate triangles add 3; a strip or fan of 6 adds 4, since each vertex
   // after the first two completes one. Other modes count as a call without triangles.
   if (mode == GL_TRIANGLES)
      gGLCapabilities.triCount[bucket] += count / 3;
   else if (mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN)
      gGLCapabilities.triCount[bucket] += count - 2;
}

void countingDrawArrays(GLenum mode, GLint first, GLsizei count)
{
   countDraw(mode, count);
   gGLTable.glDrawArraysLibrary(mode, first, count);
}

void countingDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
   countDraw(mode, count);
   gGLTable.glDrawElementsLibrary(mode, count, type, indices);
}

// Emits the edges of a filled primitive of count positions as one batch of
// lines; element(i) sends position i.
template <typename SendElement>
void drawEdges(GLenum mode, GLsizei count, SendElement element)
{
   auto edge = [&element](GLsizei from, GLsizei to) {
      element(from);
      element(to);
   };
   glBegin(GL_LINES);
   switch (mode)
   {
   case GL_TRIANGLES:
      // Only whole triangles are outlined: with a count of 7, p takes 0 and 3, and position 6 is
      // left out.
      for (GLsizei p = 0; count >= 3 && p + 3 <= count; p += 3)
      {
         edge(p, p + 1);
         edge(p + 1, p + 2);
         edge(p, p + 2);
      }
      break;
   case GL_TRIANGLE_STRIP:
      // Each position joins to the next two, which draws a shared edge once: a count of 4 gives
      // 0-1, 0-2, 1-2, 1-3 and 2-3. The test on i + 2 stops the last pair from reaching past the
      // end.
      for (GLsizei i = 0; i + 1 < count; ++i)
      {
         edge(i, i + 1);
         if (i + 2 != count)
            edge(i, i + 2);
      }
      break;
   case GL_TRIANGLE_FAN:
      // A count of 4 gives the spokes 0-1, 0-2 and 0-3 and the rim 1-2 and 2-3; the last position
      // has no rim edge to start.
      for (GLsizei i = 1; i < count; ++i)
      {
         edge(0, i);
         if (i + 1 != count)
            edge(i, i + 1);
      }
      break;
   case GL_QUADS:
      for (GLsizei p = 0; count >= 4 && p + 4 <= count; p += 4)
      {
         edge(p, p + 1);
         edge(p + 1, p + 2);
         edge(p + 2, p + 3);
         edge(p, p + 3);
      }
      break;
   case GL_QUAD_STRIP:
      if (count >= 4)
      {
         edge(0, 1);
         // After the opening edge 0-1, each further pair adds two sides and its closing edge. A
         // count of 6 takes two steps, for seven edges in all; an odd last position is dropped by
         // the division.
         for (GLsizei step = 0, p = 2; step < (count - 2) / 2; ++step, p += 2)
         {
            edge(p - 2, p);
            edge(p - 1, p + 1);
            edge(p, p + 1);
         }
      }
      break;
   default:
      break;
   }
   glEnd();
}

// These modes have no filled area, so the outline wrappers hand them straight to the library.
bool drawsUnchanged(GLenum mode)
{
   return mode == GL_POINTS || mode == GL_LINES || mode == GL_LINE_LOOP || mode == GL_LINE_STRIP;
}

void outlineDrawArrays(GLenum mode, GLint first, GLsizei count)
{
   // A line loop over the same vertices is the polygon's outline. The swap has to come before the
   // test below, which then lets it through; drawEdges has no case for polygons.
   if (mode == GL_POLYGON)
      mode = GL_LINE_LOOP;
   if (drawsUnchanged(mode))
   {
      gGLTable.glDrawArraysLibrary(mode, first, count);
      return;
   }
   // drawEdges counts positions from 0, so first is added here to reach the caller's range in the
   // enabled vertex arrays.
   drawEdges(mode, count, [first](GLsizei position) { glArrayElement(first + position); });
}

void outlineDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
   if (mode == GL_POLYGON)
      mode = GL_LINE_LOOP;
   if (drawsUnchanged(mode))
   {
      gGLTable.glDrawElementsLibrary(mode, count, type, indices);
      return;
   }
   // Positions go through the index array first, read at the width type names; any type other than
   // byte or short is read as 32-bit.
   drawEdges(mode, count, [type, indices](GLsizei position) {
      if (type == GL_UNSIGNED_BYTE)
         glArrayElement(static_cast<const GLubyte*>(indices)[position]);
      else if (type == GL_UNSIGNED_SHORT)
         glArrayElement(static_cast<const GLushort*>(indices)[position]);
      else
         glArrayElement(GLint(static_cast<const GLuint*>(indices)[position]));
   });
}

GLboolean swapAndClear()
{
   const GLboolean swapped = gGLTable.glSwapBuffersLibrary();
   // Edges leave most pixels untouched, so without this clear the lines of earlier frames would
   // stay visible. It follows the swap so that the finished frame is presented first.
   glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
   return swapped;
}
} // namespace

namespace GLDebugModes
{
void enableOutline(bool enable)
{
   // Both modes use the same two draw pointers, so switching one on over the other would replace
   // its wrappers while its flag still said on.
   if (enable == gOutlineOn || (enable && gMetricsOn))
      return;
   gOutlineOn = enable;
   // Switching off puts back the library pointers, not whatever the call pointers held before.
   gGLTable.glDrawElementsCall = enable ? outlineDrawElements : gGLTable.glDrawElementsLibrary;
   gGLTable.glDrawArraysCall = enable ? outlineDrawArrays : gGLTable.glDrawArraysLibrary;
   gGLTable.glSwapBuffersCall = enable ? swapAndClear : gGLTable.glSwapBuffersLibrary;
}

void enableMetrics(bool enable)
{
   if (enable == gMetricsOn || (enable && gOutlineOn))
      return;
   gMetricsOn = enable;
   // The swap pointer is left alone, as only draw calls are counted.
   gGLTable.glDrawElementsCall = enable ? countingDrawElements : gGLTable.glDrawElementsLibrary;
   gGLTable.glDrawArraysCall = enable ? countingDrawArrays : gGLTable.glDrawArraysLibrary;
}

bool isOutlineOn()
{
   return gOutlineOn;
}

bool isMetricsOn()
{
   return gMetricsOn;
}
} // namespace GLDebugModes
