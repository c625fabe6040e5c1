// Recording the GL calls of shape drawing without a display: the binding's
// call pointers aimed at recorders for the scope's life, the capability
// record set as the case asks, both put back afterwards.
#pragma once

#include "platform/glBinding.h"

#include <string>
#include <vector>

struct RecordedGLCall
{
   std::string name;
   std::vector<double> args;
   // The pointer or index array passed, where the call takes one.
   const void* pointer = nullptr;
   // The metrics bucket when the call was made.
   S32 bucket = 0;
   // For glDrawElements: the first index drawn.
   U32 firstIndex = 0;
};

class GLRecorder
{
public:
   GLRecorder();
   ~GLRecorder();
   GLRecorder(const GLRecorder&) = delete;
   GLRecorder& operator=(const GLRecorder&) = delete;

   // What glIsEnabled(GL_LIGHTING) answers.
   bool lightingOn = false;
   // What glGetFloatv(GL_MODELVIEW_MATRIX) answers, column-major.
   GLfloat modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

   std::vector<RecordedGLCall> calls;

   std::vector<RecordedGLCall> named(const std::string& name) const;
   size_t count(const std::string& name) const;
   // Calls named so, with these leading arguments.
   size_t count(const std::string& name, std::vector<double> leading) const;

   static GLRecorder* current;

private:
   GLTable mSavedTable;
   GLCapabilities mSavedCapabilities;
};
