// The anchor of the GL binding's benchmark: the same cheap calls made
// straight into libGL, which only the benchmark binary links.
#include <GL/gl.h>

void directColourCalls(int count)
{
   for (int i = 0; i < count; ++i)
      glColor4ub(GLubyte(i), 2, 3, 255);
}

void directDrawCalls(int count)
{
   for (int i = 0; i < count; ++i)
      glDrawArrays(GL_POINTS, 0, 0);
}
