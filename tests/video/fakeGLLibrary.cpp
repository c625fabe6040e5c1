// The fake GL library's loader and recording entry points.
#include "video/fakeGLLibrary.h"

#include <string>

// Stands in for the system's GL library: the loader answers lookups from maps a test fills, and
// the entry points it hands out log their calls or answer from this one global state. A test
// creates the loader, fills its maps, loads the binding and then reads the recorded calls. The
// state is shared by the loader and the entry points, and it returns to its defaults when the
// loader is destroyed.
FakeGLState gFakeGL;

FakeGLLoader::FakeGLLoader() : mPrevious(nullptr)
{
   // Unloads before the switch, so libraries opened through the previous loader are not handed to
   // this one to close.
   GLBinding::unload();
   mPrevious = GLBinding::installLoader(this);
}

FakeGLLoader::~FakeGLLoader()
{
   // Has to come first: unloading still calls closeLibrary on this object and needs its maps. The
   // state is reset last, so nothing recorded carries over to the next test.
   GLBinding::unload();
   GLBinding::installLoader(mPrevious);
   gFakeGL = FakeGLState();
}

void* FakeGLLoader::openLibrary(const char* name)
{
   // The handle is the address of the library's symbol map. A std::map does not move its entries,
   // so the handle stays valid while other libraries are added. An unlisted name gives null, which
   // makes the load fail.
   auto found = libraries.find(name);
   return found == libraries.end() ? nullptr : &found->second;
}

void FakeGLLoader::closeLibrary(void* library)
{
   // Finds the name again by comparing addresses. Nothing is freed; the library stays in the map
   // and can be opened again.
   for (auto& [name, symbols] : libraries)
      if (&symbols == library)
         closed.push_back(name);
}

void* FakeGLLoader::findSymbol(void* library, const char* name)
{
   // The handle must be one that openLibrary returned, since the cast can't check it.
   auto& symbols = *static_cast<std::map<std::string, void*>*>(library);
   auto found = symbols.find(name);
   return found == symbols.end() ? nullptr : found->second;
}

void* FakeGLLoader::findExtensionSymbol(const char* name)
{
   auto found = extensionSymbols.find(name);
   return found == extensionSymbols.end() ? nullptr : found->second;
}

namespace
{
void record(std::string call)
{
   gFakeGL.calls.push_back(std::move(call));
}

template <typename Function>
void* address(Function function)
{
   // A template because each entry point has its own function type, while the loader's maps hold
   // plain void pointers.
   return reinterpret_cast<void*>(function);
}

// Extension entry points differ in signature; a recorded call of the void()
// kind is enough for the tests, which only see that it was bound and reached.
#define KORVAL_FAKE_EXTENSION(group, result, name, parameters, arguments) \
   void name##Recorder() { record(#name); }
// Makes one recorder for each entry point in the list; recordingExtensionSymbol expands the same
// list, so the two stay in step.
KORVAL_GL_EXTENSION_ENTRY_POINTS(KORVAL_FAKE_EXTENSION)
#undef KORVAL_FAKE_EXTENSION
} // namespace

std::map<std::string, void*> recordingCoreSymbols()
{
   using Symbols = std::map<std::string, void*>;
   // The plus sign before each lambda turns it into a plain function pointer, which address()
   // needs for its cast. The lambdas can't capture, so they share data through gFakeGL.
   return Symbols{
      {"glGetString", address(+[](GLenum name) -> const GLubyte* {
          record("glGetString");
          return name == GL_EXTENSIONS ? reinterpret_cast<const GLubyte*>(gFakeGL.extensions) : nullptr;
       })},
      {"glGetIntegerv", address(+[](GLenum name, GLint* value) {
          // Other names leave the caller's value untouched, and the query is not recorded.
          if (name == GL_MAX_TEXTURE_UNITS_ARB)
             *value = gFakeGL.maxTextureUnits;
       })},
      {"glGetFloatv", address(+[](GLenum name, GLfloat* value) {
          if (name == GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT)
             *value = gFakeGL.maxAnisotropy;
       })},
      {"glBegin", address(+[](GLenum mode) { record("glBegin(" + std::to_string(mode) + ")"); })},
      {"glEnd", address(+[] { record("glEnd"); })},
      {"glArrayElement", address(+[](GLint index) { record(std::to_string(index)); })},
      {"glDrawArrays", address(+[](GLenum mode, GLint first, GLsizei count) {
          record("glDrawArrays(" + std::to_string(mode) + "," + std::to_string(first) + "," + std::to_string(count) +
                 ")");
       })},
      {"glDrawElements", address(+[](GLenum mode, GLsizei count, GLenum, const void*) {
          record("glDrawElements(" + std::to_string(mode) + "," + std::to_string(count) + ")");
       })},
      {"glClear", address(+[](GLbitfield mask) { record("glClear(" + std::to_string(mask) + ")"); })},
      {"glReadBuffer", address(+[](GLenum mode) { record("glReadBuffer(" + std::to_string(mode) + ")"); })},
      {"glPixelStorei", address(+[](GLenum name, GLint value) {
          record("glPixelStorei(" + std::to_string(name) + "," + std::to_string(value) + ")");
          if (name == GL_PACK_ALIGNMENT)
             gFakeGL.packAlignment = value;
       })},
      {"glReadPixels", address(+[](GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                                   void* pixels) {
          record("glReadPixels");
          // Any other format, or no pixel function, is recorded but leaves the buffer as it was.
          if (format != GL_RGB || type != GL_UNSIGNED_BYTE || !gFakeGL.framebufferPixel)
             return;
          const GLint alignment = gFakeGL.packAlignment;
          // Rounds the row length up to the alignment: 5 pixels take 15 bytes, so 16 with
          // alignment 4 and 15 with alignment 1. The padding bytes are not written.
          const size_t stride = (size_t(width) * 3 + alignment - 1) / alignment * alignment;
          U8* bytes = static_cast<U8*>(pixels);
          for (GLsizei row = 0; row < height; ++row)
             for (GLsizei column = 0; column < width; ++column)
                for (S32 channel = 0; channel < 3; ++channel)
                   bytes[row * stride + column * 3 + channel] = gFakeGL.framebufferPixel(x + column, y + row, channel);
       })},
   };
}

void* recordingExtensionSymbol(const std::string& name)
{
// Expands to one name comparison for each entry point; a name outside the list gives null.
#define KORVAL_FAKE_EXTENSION_ADDRESS(group, result, entry, parameters, arguments) \
   if (name == #entry) \
      return address(entry##Recorder);
   KORVAL_GL_EXTENSION_ENTRY_POINTS(KORVAL_FAKE_EXTENSION_ADDRESS)
#undef KORVAL_FAKE_EXTENSION_ADDRESS
   return nullptr;
}
