// Counts the quad batch's draw calls and immediate-mode quads on the GL
// binding while a counter lives, passing every call on.
#pragma once

#include "platform/glBinding.h"

namespace DrawCalls
{
inline S32 drawElements = 0;
inline S32 begins = 0;
inline GLTable forwardTable;

inline void countDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
   ++drawElements;
   forwardTable.glDrawElementsCall(mode, count, type, indices);
}

inline void countBegin(GLenum mode)
{
   ++begins;
   forwardTable.glBeginCall(mode);
}
} // namespace DrawCalls

struct DrawCallCounter
{
   DrawCallCounter()
   {
      DrawCalls::forwardTable = gGLTable;
      DrawCalls::drawElements = DrawCalls::begins = 0;
      gGLTable.glDrawElementsCall = &DrawCalls::countDrawElements;
      gGLTable.glBeginCall = &DrawCalls::countBegin;
   }
   ~DrawCallCounter() { gGLTable = DrawCalls::forwardTable; }
   DrawCallCounter(const DrawCallCounter&) = delete;
   DrawCallCounter& operator=(const DrawCallCounter&) = delete;

   S32 drawElements() const { return DrawCalls::drawElements; }
   S32 begins() const { return DrawCalls::begins; }
};
