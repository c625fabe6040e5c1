// A GL library for tests without a display: a loader whose libraries hold
// only the symbols a test gives them, and a context whose extension string,
// limits and swap interval the test sets. What reaches it is recorded.
#pragma once

#include "platform/glBinding.h"

#include <map>
#include <string>
#include <vector>

struct FakeGLState
{
   const char* extensions = nullptr;
   GLint maxTextureUnits = 4;
   GLfloat maxAnisotropy = 16.0f;
   bool acceptsSwapInterval = false;
   // What glReadPixels reads: pixel (x, y) of the framebuffer, bottom row 0.
   U8 (*framebufferPixel)(S32 x, S32 y, S32 channel) = nullptr;
   GLint packAlignment = 4;
   // Every recorded call, as "name" or "name(arguments)".
   std::vector<std::string> calls;
};
extern FakeGLState gFakeGL;

// Installs itself for its lifetime; the binding is unloaded before and after.
class FakeGLLoader : public GLLibraryLoader
{
public:
   FakeGLLoader();
   ~FakeGLLoader() override;

   // The symbols each library offers by name (library name -> symbol -> address).
   std::map<std::string, std::map<std::string, void*>> libraries;
   // Extension entry points the context offers.
   std::map<std::string, void*> extensionSymbols;
   std::vector<std::string> closed;

   void* openLibrary(const char* name) override;
   void closeLibrary(void* library) override;
   void* findSymbol(void* library, const char* name) override;
   void* findExtensionSymbol(const char* name) override;
   bool contextAcceptsSwapInterval() override { return gFakeGL.acceptsSwapInterval; }

private:
   GLLibraryLoader* mPrevious;
};

// Symbols recording their calls into gFakeGL: glGetString (the extension
// string), glGetIntegerv, glGetFloatv, glBegin, glEnd, glArrayElement,
// glDrawArrays, glDrawElements, glClear, glReadBuffer, glPixelStorei and
// glReadPixels (which pads rows to the pack alignment as GL does).
std::map<std::string, void*> recordingCoreSymbols();
// A recording function for any entry point that takes no arguments worth
// checking: records its name.
void* recordingExtensionSymbol(const std::string& name);
