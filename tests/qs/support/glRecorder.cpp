// The recorders behind GLRecorder.
#include "glRecorder.h"

#include <cstring>

// Stands in for the GL library in drawing tests. Constructing a GLRecorder saves the global call
// table and capabilities and points the table at the functions here, which append each recorded
// call to the calls list of the current recorder. Tests then search that list with named and
// count. The table takes plain functions, so they reach the recorder through this static pointer,
// and only one recorder may be alive at a time.
GLRecorder* GLRecorder::current = nullptr;

namespace
{
// Needs a live recorder. The returned reference points into the calls vector, so it holds only
// until the next call is recorded.
RecordedGLCall& record(const char* name, std::vector<double> args, const void* pointer = nullptr)
{
   RecordedGLCall call;
   call.name = name;
   // Arguments are kept as doubles, which hold every 32-bit enum, integer and float exactly.
   call.args = std::move(args);
   call.pointer = pointer;
   // Copied now, because the bucket may have changed by the time a test looks at the call.
   call.bucket = gGLCapabilities.metricsBucket;
   GLRecorder::current->calls.push_back(call);
   return GLRecorder::current->calls.back();
}

void recEnable(GLenum cap) { record("glEnable", {double(cap)}); }
void recDisable(GLenum cap) { record("glDisable", {double(cap)}); }
void recEnableClientState(GLenum cap) { record("glEnableClientState", {double(cap)}); }
void recDisableClientState(GLenum cap) { record("glDisableClientState", {double(cap)}); }
void recBlendFunc(GLenum s, GLenum d) { record("glBlendFunc", {double(s), double(d)}); }
void recDepthMask(GLboolean flag) { record("glDepthMask", {double(flag)}); }
void recDepthFunc(GLenum f) { record("glDepthFunc", {double(f)}); }
void recFrontFace(GLenum f) { record("glFrontFace", {double(f)}); }
// The components are read during the call, so the caller may reuse its array afterwards.
void recColor4fv(const GLfloat* c) { record("glColor4fv", {c[0], c[1], c[2], c[3]}); }
void recColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { record("glColor4f", {r, g, b, a}); }
void recMaterialfv(GLenum face, GLenum pname, const GLfloat* c)
{
   record("glMaterialfv", {double(face), double(pname), c[0], c[1], c[2], c[3]});
}
void recBindTexture(GLenum target, GLuint name) { record("glBindTexture", {double(target), double(name)}); }
void recTexParameteri(GLenum target, GLenum pname, GLint param)
{
   record("glTexParameteri", {double(target), double(pname), double(param)});
}
void recTexEnvi(GLenum target, GLenum pname, GLint param)
{
   record("glTexEnvi", {double(target), double(pname), double(param)});
}
void recTexEnvf(GLenum target, GLenum pname, GLfloat param)
{
   record("glTexEnvf", {double(target), double(pname), double(param)});
}
// Reads four floats whatever pname is, so callers must always pass four.
void recTexEnvfv(GLenum target, GLenum pname, const GLfloat* p)
{
   record("glTexEnvfv", {double(target), double(pname), p[0], p[1], p[2], p[3]});
}
// Extension calls are recorded with their suffix, so searches must use the full name, such as
// "glLockArraysEXT".
void recLockArrays(GLint first, GLsizei count) { record("glLockArraysEXT", {double(first), double(count)}); }
void recUnlockArrays() { record("glUnlockArraysEXT", {}); }
// Only the address is kept, not the vertex data. Tests can compare it, but should not read through
// it once the array may be gone.
void recVertexPointer(GLint size, GLenum type, GLsizei stride, const void* p)
{
   record("glVertexPointer", {double(size), double(type), double(stride)}, p);
}
void recNormalPointer(GLenum type, GLsizei stride, const void* p)
{
   record("glNormalPointer", {double(type), double(stride)}, p);
}
void recTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* p)
{
   record("glTexCoordPointer", {double(size), double(type), double(stride)}, p);
}
void recDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
   RecordedGLCall& call = record("glDrawElements", {double(mode), double(count), double(type)}, indices);
   // The index is read while the array is surely still there. Other index types and empty draws
   // leave firstIndex at 0. The pointer must be a real array, not a buffer offset.
   if (type == GL_UNSIGNED_SHORT && count > 0)
      call.firstIndex = *static_cast<const GLushort*>(indices);
}
void recPushMatrix() { record("glPushMatrix", {}); }
void recPopMatrix() { record("glPopMatrix", {}); }
void recMatrixMode(GLenum mode) { record("glMatrixMode", {double(mode)}); }
void recLoadIdentity() { record("glLoadIdentity", {}); }
void recScalef(GLfloat x, GLfloat y, GLfloat z) { record("glScalef", {x, y, z}); }
void recMultMatrixf(const GLfloat* m)
{
   // Copies all 16 elements in the order passed, since the caller's matrix may be a temporary.
   std::vector<double> args(m, m + 16);
   record("glMultMatrixf", args);
}
void recLoadMatrixf(const GLfloat* m)
{
   std::vector<double> args(m, m + 16);
   record("glLoadMatrixf", args);
}
void recActiveTexture(GLenum unit) { record("glActiveTextureARB", {double(unit)}); }
void recClientActiveTexture(GLenum unit) { record("glClientActiveTextureARB", {double(unit)}); }
// The query is recorded like any other call. Capabilities other than lighting answer false, even
// after a recorded glEnable.
GLboolean recIsEnabled(GLenum cap)
{
   record("glIsEnabled", {double(cap)});
   return cap == GL_LIGHTING && GLRecorder::current->lightingOn ? GL_TRUE : GL_FALSE;
}
// Unlike glIsEnabled, the two glGet queries leave no record. Apart from the modelview matrix only
// the first element is written, so the rest of the caller's array keeps its contents.
void recGetFloatv(GLenum pname, GLfloat* out)
{
   if (pname == GL_MODELVIEW_MATRIX)
      std::memcpy(out, GLRecorder::current->modelview, sizeof(GLRecorder::current->modelview));
   else
      out[0] = 0;
}
void recGetIntegerv(GLenum pname, GLint* out)
{
   out[0] = pname == GL_DEPTH_FUNC ? GL_LESS : 0;
}
} // namespace

// The initializer list saves both globals before the body overwrites them.
GLRecorder::GLRecorder() : mSavedTable(gGLTable), mSavedCapabilities(gGLCapabilities)
{
   current = this;
   // Starts from default capabilities, so a test sets what it needs after constructing the
   // recorder.
   gGLCapabilities = GLCapabilities();
   // Entries not assigned below keep the pointers they had before.
   gGLTable.glEnableCall = recEnable;
   gGLTable.glDisableCall = recDisable;
   gGLTable.glEnableClientStateCall = recEnableClientState;
   gGLTable.glDisableClientStateCall = recDisableClientState;
   gGLTable.glBlendFuncCall = recBlendFunc;
   gGLTable.glDepthMaskCall = recDepthMask;
   gGLTable.glDepthFuncCall = recDepthFunc;
   gGLTable.glFrontFaceCall = recFrontFace;
   gGLTable.glColor4fvCall = recColor4fv;
   gGLTable.glColor4fCall = recColor4f;
   gGLTable.glMaterialfvCall = recMaterialfv;
   gGLTable.glBindTextureCall = recBindTexture;
   gGLTable.glTexParameteriCall = recTexParameteri;
   gGLTable.glTexEnviCall = recTexEnvi;
   gGLTable.glTexEnvfCall = recTexEnvf;
   gGLTable.glTexEnvfvCall = recTexEnvfv;
   gGLTable.glLockArraysEXTCall = recLockArrays;
   gGLTable.glUnlockArraysEXTCall = recUnlockArrays;
   gGLTable.glVertexPointerCall = recVertexPointer;
   gGLTable.glNormalPointerCall = recNormalPointer;
   gGLTable.glTexCoordPointerCall = recTexCoordPointer;
   gGLTable.glDrawElementsCall = recDrawElements;
   gGLTable.glPushMatrixCall = recPushMatrix;
   gGLTable.glPopMatrixCall = recPopMatrix;
   gGLTable.glMatrixModeCall = recMatrixMode;
   gGLTable.glLoadIdentityCall = recLoadIdentity;
   gGLTable.glScalefCall = recScalef;
   gGLTable.glMultMatrixfCall = recMultMatrixf;
   gGLTable.glLoadMatrixfCall = recLoadMatrixf;
   gGLTable.glActiveTextureARBCall = recActiveTexture;
   gGLTable.glClientActiveTextureARBCall = recClientActiveTexture;
   gGLTable.glIsEnabledCall = recIsEnabled;
   gGLTable.glGetFloatvCall = recGetFloatv;
   gGLTable.glGetIntegervCall = recGetIntegerv;
}

GLRecorder::~GLRecorder()
{
   // The table goes back before current is cleared, so the recorders are out of use once there is
   // nothing to record into.
   gGLTable = mSavedTable;
   gGLCapabilities = mSavedCapabilities;
   current = nullptr;
}

// Returns copies in call order, which stay valid while further calls are recorded.
std::vector<RecordedGLCall> GLRecorder::named(const std::string& name) const
{
   std::vector<RecordedGLCall> out;
   for (const RecordedGLCall& call : calls)
      if (call.name == name)
         out.push_back(call);
   return out;
}

size_t GLRecorder::count(const std::string& name) const
{
   return named(name).size();
}

// Matches on a prefix: with {GL_TRIANGLES} it counts the glDrawElements calls of that mode
// whatever their count and type. An empty list counts every call of the name.
size_t GLRecorder::count(const std::string& name, std::vector<double> leading) const
{
   size_t n = 0;
   for (const RecordedGLCall& call : calls)
   {
      // Skipping calls with too few arguments keeps the loop below within args.
      if (call.name != name || call.args.size() < leading.size())
         continue;
      bool same = true;
      // Equality is exact, so float arguments must be given as floats: a recorded 0.1f does not
      // equal the double 0.1.
      for (size_t i = 0; i < leading.size(); ++i)
         same = same && call.args[i] == leading[i];
      n += same ? 1 : 0;
   }
   return n;
}
