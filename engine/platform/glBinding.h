// The OpenGL binding: every GL and GLU entry point the engine calls goes
// through one table of pointer pairs (the call pointer callers use, the
// library pointer a debug wrapper forwards to), filled at run time from the
// libraries a display device loads; before that each leads to a stub that
// prints what was missed. Also the capability record the extension detection
// fills. Include this header, never <GL/gl.h>, to call GL: the entry points'
// names are macros onto the table. The library handles are held by
// GLBinding::load/unload (dlopen/dlclose); korval links no GL library. Once
// loaded, the GL and GLU libraries and the driver a context brings in stay
// mapped for the rest of the process (see keepDriversLoaded).
#pragma once

#include "platform/types.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include "platform/glEntryPoints.h"

// The members are plain function pointers in the order of the entry point lists. gGLTable is
// initialised positionally with two stubs for each entry, so the struct must hold exactly one pair
// per list entry and nothing else; an extra member in between would shift each later stub onto a
// slot of another type.
struct GLTable
{
// For glBegin this declares glBeginCall and glBeginLibrary with the same type, which lets a bind
// assign one to the other. Binding fills the library pointer and then copies it over the call
// pointer, found or not, so a debug wrapper placed in the call pointers is lost on a bind and has
// to be put back afterwards.
#define KORVAL_GL_POINTER_PAIR(group, result, name, parameters, arguments) \
   result (*name##Call) parameters; \
   result (*name##Library) parameters;
   // One expansion covers the extension groups too, so an extension entry has its slot and its
   // stub even where the driver doesn't offer it.
   KORVAL_GL_ALL_ENTRY_POINTS(KORVAL_GL_POINTER_PAIR)
#undef KORVAL_GL_POINTER_PAIR
};
// No pointer in it is ever left null by the binding: it starts on the stubs, a failed lookup keeps
// the old value and an unload restores the stubs. Callers therefore need no null test, but a
// non-null pointer doesn't prove that the entry point was found.
extern GLTable gGLTable;

// What the extension detection found in the current context, and the debug
// metrics' counters. All false or 0 at program start; only the swap-control
// flag is cleared by an unload.
struct GLCapabilities
{
   // These flags can outlive the bindings they describe. An unload sends the extension pointers
   // back to their stubs but leaves the flags as they were, so after another load they speak of
   // the earlier context until detection has run again.
   bool arbMultitexture;
   bool extBlendColor;
   bool extBlendMinmax;
   bool extPackedPixels;
   bool textureEnvAdd;
   bool extCompiledVertexArray;
   bool extTextureEnvCombine;
   bool nvVertexArrayRange;
   bool extFogCoord;
   bool textureEdgeClamp;
   bool arbTextureCompression;
   bool extTextureCompressionS3tc;
   bool fxt1TextureCompression;
   bool extTextureFilterAnisotropic;
   bool extPalettedTexture;
   // Nothing sets it: the vertex-buffer group is never used as an extension.
   bool vertexBuffer;
   // As an unload clears this one, a reader between an unload and the next detection sees false
   // rather than the old context's answer.
   bool swapControl;
   // Both counter arrays have four slots, so an index shared between them must stay within 0 to 3.
   S32 triCount[4];
   S32 primCount[4];
   S32 metricsBucket;
   F32 maxAnisotropy;
   S32 maxTextureUnits;
};
// There is one record for the process, not one per context, so what it holds is the result for
// whichever context was examined last.
extern GLCapabilities gGLCapabilities;

// Where the binding finds libraries and symbols: dlopen and dlsym, and the
// application's GL context for extension entry points. Tests install their own.
class GLLibraryLoader
{
public:
   // installLoader keeps a bare pointer and never deletes a loader. Whoever installs one still
   // owns it and must keep it alive until another loader, or null, has been installed in its
   // place.
   virtual ~GLLibraryLoader() = default;
   // A handle, or null when the library can't be loaded.
   virtual void* openLibrary(const char* name) = 0;
   // Called by unload with non-null handles that openLibrary returned. The loader must not be
   // exchanged between load and unload, or a handle opened by one loader would be closed by
   // another. The system loader opens with RTLD_NODELETE, so its dlclose gives up the handle
   // without unmapping the code.
   virtual void closeLibrary(void* library) = 0;
   // Null means that the name wasn't found. Any other result is cast to the entry point's function
   // type with no further check, so a loader has to return an address whose signature fits the
   // name.
   virtual void* findSymbol(void* library, const char* name) = 0;
   // Only valid while a context is current.
   virtual void* findExtensionSymbol(const char* name) = 0;
   // True when the current context takes a swap interval.
   virtual bool contextAcceptsSwapInterval() = 0;
};

// The extension request mask: one bit per ARB/EXT group of the table.
enum GLExtensionRequest : U32
{
   // bindExtensions tests each entry's group against the mask with a bitwise and, so the values
   // must stay distinct powers of two. A request for multitexture and fog coordinates is 1 | 8 =
   // 9; the compiled vertex array bit gives 9 & 4 = 0, so that group's pointers are left alone.
   GLRequestMultitexture = 1,
   GLRequestTextureCompression = 2,
   GLRequestCompiledVertexArray = 4,
   GLRequestFogCoord = 8,
   GLRequestPalettedTexture = 16,
   GLRequestVertexArrayRange = 32,
   GLRequestBlendColor = 64,
   // The highest bit in use; a further group would take 256, which still fits the U32 mask.
   GLRequestBlendMinmax = 128
};

namespace GLBinding
{
// Loads both libraries (each unless loaded already) and binds the core,
// vertex-buffer, GLU and context groups. False only when a library can't be
// loaded; missing entry points keep their stubs.
bool load(const char* glLibraryName, const char* gluLibraryName);
// Drops the handles of both libraries (they stay mapped) and points every
// pointer at its stub again.
void unload();
// Marks every GL library and DRI driver now loaded never to be unmapped; call
// once a context has been made (that loads the driver). GL drivers are
// commonly never unloaded, and LeakSanitizer names the blocks Mesa keeps by
// the library that made them, which it can't do for a library unmapped
// before the check at exit.
void keepDriversLoaded();
// True only while both handles are held. If just one library opened, load returns false but keeps
// that handle: the next load tries only the other library, and an unload still closes the one that
// was opened.
bool isLoaded();
// Needs the GL library's handle, which load has opened before calling it. Results are gathered
// with &= rather than &&, so the lookups go on after a miss and each missing core name is logged.
// The vertex-buffer group is looked up here as well, but a miss there is neither logged nor
// counted in the result.
bool bindCore();
// Works as bindCore does, but looks in the GLU library's handle and has no optional group: one
// missing name makes the result false. load only logs that and still succeeds.
bool bindGLU();
// Addresses come from the loader's context lookup instead of a library handle, so a context must
// be current; with the system loader and no application object each lookup gives null. Groups
// outside the mask keep their pointers and don't affect the result, so a mask of 0 binds nothing
// and returns true.
bool bindExtensions(U32 requestMask);
// Reads the current context's extensions into the capability record, binds
// what they offer, prints them and sets the script globals. Always true.
bool detectExtensions();
// Asks the loader's context; detection uses it for the swap-control flag.
bool contextAcceptsSwapInterval();

// Null puts the system loader back; returns the one installed before.
GLLibraryLoader* installLoader(GLLibraryLoader* loader);
} // namespace GLBinding

// From here on the entry points' names call through the table.
#define glAccum gGLTable.glAccumCall
// The macros take no parameters, so the name stands for the pointer itself and is read from the
// table at each use. A bind or an unload thus takes effect at the next call, while a copy of the
// pointer kept by a caller would go stale. They must follow the GL headers, whose prototypes would
// not compile with the names already replaced.
#define glAlphaFunc gGLTable.glAlphaFuncCall
#define glAreTexturesResident gGLTable.glAreTexturesResidentCall
#define glArrayElement gGLTable.glArrayElementCall
// glBegin(mode) becomes gGLTable.glBeginCall(mode). The binding's own list macros still work below
// this point because they use the name only with # and ##, whose operands aren't expanded: #name
// stays "glBegin". A list macro that used the bare name would get the table expression instead.
#define glBegin gGLTable.glBeginCall
#define glBindTexture gGLTable.glBindTextureCall
#define glBitmap gGLTable.glBitmapCall
#define glBlendFunc gGLTable.glBlendFuncCall
#define glCallList gGLTable.glCallListCall
#define glCallLists gGLTable.glCallListsCall
#define glClear gGLTable.glClearCall
#define glClearAccum gGLTable.glClearAccumCall
#define glClearColor gGLTable.glClearColorCall
#define glClearDepth gGLTable.glClearDepthCall
#define glClearIndex gGLTable.glClearIndexCall
#define glClearStencil gGLTable.glClearStencilCall
#define glClipPlane gGLTable.glClipPlaneCall
// Each type and vector form has its own slot and is looked up by its own name, so one form being
// bound says nothing about its neighbours.
#define glColor3b gGLTable.glColor3bCall
#define glColor3bv gGLTable.glColor3bvCall
#define glColor3d gGLTable.glColor3dCall
#define glColor3dv gGLTable.glColor3dvCall
#define glColor3f gGLTable.glColor3fCall
#define glColor3fv gGLTable.glColor3fvCall
#define glColor3i gGLTable.glColor3iCall
#define glColor3iv gGLTable.glColor3ivCall
#define glColor3s gGLTable.glColor3sCall
#define glColor3sv gGLTable.glColor3svCall
#define glColor3ub gGLTable.glColor3ubCall
#define glColor3ubv gGLTable.glColor3ubvCall
#define glColor3ui gGLTable.glColor3uiCall
#define glColor3uiv gGLTable.glColor3uivCall
#define glColor3us gGLTable.glColor3usCall
#define glColor3usv gGLTable.glColor3usvCall
#define glColor4b gGLTable.glColor4bCall
#define glColor4bv gGLTable.glColor4bvCall
#define glColor4d gGLTable.glColor4dCall
#define glColor4dv gGLTable.glColor4dvCall
#define glColor4f gGLTable.glColor4fCall
#define glColor4fv gGLTable.glColor4fvCall
#define glColor4i gGLTable.glColor4iCall
#define glColor4iv gGLTable.glColor4ivCall
#define glColor4s gGLTable.glColor4sCall
#define glColor4sv gGLTable.glColor4svCall
#define glColor4ub gGLTable.glColor4ubCall
#define glColor4ubv gGLTable.glColor4ubvCall
#define glColor4ui gGLTable.glColor4uiCall
#define glColor4uiv gGLTable.glColor4uivCall
#define glColor4us gGLTable.glColor4usCall
#define glColor4usv gGLTable.glColor4usvCall
#define glColorMask gGLTable.glColorMaskCall
#define glColorMaterial gGLTable.glColorMaterialCall
#define glCopyPixels gGLTable.glCopyPixelsCall
#define glCopyTexImage1D gGLTable.glCopyTexImage1DCall
#define glCopyTexImage2D gGLTable.glCopyTexImage2DCall
#define glCopyTexSubImage1D gGLTable.glCopyTexSubImage1DCall
#define glCopyTexSubImage2D gGLTable.glCopyTexSubImage2DCall
#define glCullFace gGLTable.glCullFaceCall
#define glDeleteLists gGLTable.glDeleteListsCall
#define glDeleteTextures gGLTable.glDeleteTexturesCall
#define glDepthFunc gGLTable.glDepthFuncCall
#define glDepthMask gGLTable.glDepthMaskCall
#define glDepthRange gGLTable.glDepthRangeCall
#define glDisable gGLTable.glDisableCall
#define glDisableClientState gGLTable.glDisableClientStateCall
#define glDrawArrays gGLTable.glDrawArraysCall
#define glDrawBuffer gGLTable.glDrawBufferCall
#define glDrawElements gGLTable.glDrawElementsCall
#define glDrawPixels gGLTable.glDrawPixelsCall
#define glEdgeFlag gGLTable.glEdgeFlagCall
#define glEdgeFlagv gGLTable.glEdgeFlagvCall
#define glEdgeFlagPointer gGLTable.glEdgeFlagPointerCall
#define glEnable gGLTable.glEnableCall
#define glEndList gGLTable.glEndListCall
#define glEnableClientState gGLTable.glEnableClientStateCall
// Macros replace whole tokens, so this one doesn't touch glEndList or glEnable. It does replace
// any variable or member called glEnd in a source that includes this header.
#define glEnd gGLTable.glEndCall
#define glEvalCoord1d gGLTable.glEvalCoord1dCall
#define glEvalCoord1f gGLTable.glEvalCoord1fCall
#define glEvalCoord2d gGLTable.glEvalCoord2dCall
#define glEvalCoord2f gGLTable.glEvalCoord2fCall
#define glEvalCoord1dv gGLTable.glEvalCoord1dvCall
#define glEvalCoord1fv gGLTable.glEvalCoord1fvCall
#define glEvalCoord2dv gGLTable.glEvalCoord2dvCall
#define glEvalCoord2fv gGLTable.glEvalCoord2fvCall
#define glEvalMesh1 gGLTable.glEvalMesh1Call
#define glEvalMesh2 gGLTable.glEvalMesh2Call
#define glEvalPoint1 gGLTable.glEvalPoint1Call
#define glEvalPoint2 gGLTable.glEvalPoint2Call
#define glFeedbackBuffer gGLTable.glFeedbackBufferCall
#define glFinish gGLTable.glFinishCall
#define glFlush gGLTable.glFlushCall
#define glFogf gGLTable.glFogfCall
#define glFogfv gGLTable.glFogfvCall
#define glFogi gGLTable.glFogiCall
#define glFogiv gGLTable.glFogivCall
#define glFrontFace gGLTable.glFrontFaceCall
#define glFrustum gGLTable.glFrustumCall
// The stub answers 0, which GL also returns when it can't make the lists, so a caller's usual test
// for 0 covers an unbound entry too.
#define glGenLists gGLTable.glGenListsCall
// A stub leaves its output arguments untouched. Unbound, this call leaves the caller's array
// holding whatever it held before; the glGet calls that answer through a pointer behave alike, so
// a result that matters should be initialised first.
#define glGenTextures gGLTable.glGenTexturesCall
#define glGetBooleanv gGLTable.glGetBooleanvCall
#define glGetClipPlane gGLTable.glGetClipPlaneCall
// The order of these lines is free, as each stands alone; the table's layout comes from the entry
// point lists.
#define glColorPointer gGLTable.glColorPointerCall
#define glGetDoublev gGLTable.glGetDoublevCall
#define glGetFloatv gGLTable.glGetFloatvCall
// Unbound, this returns 0, which is GL_NO_ERROR. A loop that drains errors ends at once, but the
// answer then doesn't show that the earlier calls worked.
#define glGetError gGLTable.glGetErrorCall
#define glGetIntegerv gGLTable.glGetIntegervCall
#define glGetLightfv gGLTable.glGetLightfvCall
#define glGetLightiv gGLTable.glGetLightivCall
#define glGetMapdv gGLTable.glGetMapdvCall
#define glGetMapfv gGLTable.glGetMapfvCall
#define glGetMapiv gGLTable.glGetMapivCall
#define glGetMaterialfv gGLTable.glGetMaterialfvCall
#define glGetMaterialiv gGLTable.glGetMaterialivCall
#define glGetPixelMapfv gGLTable.glGetPixelMapfvCall
#define glGetPixelMapuiv gGLTable.glGetPixelMapuivCall
#define glGetPixelMapusv gGLTable.glGetPixelMapusvCall
#define glGetPointerv gGLTable.glGetPointervCall
#define glGetPolygonStipple gGLTable.glGetPolygonStippleCall
// The stub returns a null pointer here, so the result must be tested before it is searched or
// printed as a string.
#define glGetString gGLTable.glGetStringCall
#define glGetTexEnvfv gGLTable.glGetTexEnvfvCall
#define glGetTexEnviv gGLTable.glGetTexEnvivCall
#define glGetTexGendv gGLTable.glGetTexGendvCall
#define glGetTexGenfv gGLTable.glGetTexGenfvCall
#define glGetTexGeniv gGLTable.glGetTexGenivCall
#define glGetTexImage gGLTable.glGetTexImageCall
#define glGetTexLevelParameterfv gGLTable.glGetTexLevelParameterfvCall
#define glGetTexLevelParameteriv gGLTable.glGetTexLevelParameterivCall
#define glGetTexParameterfv gGLTable.glGetTexParameterfvCall
#define glGetTexParameteriv gGLTable.glGetTexParameterivCall
#define glHint gGLTable.glHintCall
#define glIndexd gGLTable.glIndexdCall
#define glIndexf gGLTable.glIndexfCall
#define glIndexi gGLTable.glIndexiCall
#define glIndexs gGLTable.glIndexsCall
#define glIndexub gGLTable.glIndexubCall
#define glIndexdv gGLTable.glIndexdvCall
#define glIndexfv gGLTable.glIndexfvCall
#define glIndexiv gGLTable.glIndexivCall
#define glIndexsv gGLTable.glIndexsvCall
#define glIndexubv gGLTable.glIndexubvCall
#define glIndexMask gGLTable.glIndexMaskCall
#define glIndexPointer gGLTable.glIndexPointerCall
#define glInitNames gGLTable.glInitNamesCall
#define glInterleavedArrays gGLTable.glInterleavedArraysCall
#define glIsEnabled gGLTable.glIsEnabledCall
#define glIsList gGLTable.glIsListCall
#define glIsTexture gGLTable.glIsTextureCall
#define glLightf gGLTable.glLightfCall
#define glLightfv gGLTable.glLightfvCall
#define glLighti gGLTable.glLightiCall
#define glLightiv gGLTable.glLightivCall
#define glLightModelf gGLTable.glLightModelfCall
#define glLightModelfv gGLTable.glLightModelfvCall
#define glLightModeli gGLTable.glLightModeliCall
#define glLightModeliv gGLTable.glLightModelivCall
#define glLineStipple gGLTable.glLineStippleCall
#define glLineWidth gGLTable.glLineWidthCall
#define glListBase gGLTable.glListBaseCall
#define glLoadIdentity gGLTable.glLoadIdentityCall
#define glLoadMatrixd gGLTable.glLoadMatrixdCall
#define glLoadMatrixf gGLTable.glLoadMatrixfCall
#define glLoadName gGLTable.glLoadNameCall
#define glLogicOp gGLTable.glLogicOpCall
#define glMap1d gGLTable.glMap1dCall
#define glMap1f gGLTable.glMap1fCall
#define glMap2d gGLTable.glMap2dCall
#define glMap2f gGLTable.glMap2fCall
#define glMapGrid1d gGLTable.glMapGrid1dCall
#define glMapGrid1f gGLTable.glMapGrid1fCall
#define glMapGrid2d gGLTable.glMapGrid2dCall
#define glMapGrid2f gGLTable.glMapGrid2fCall
#define glMaterialf gGLTable.glMaterialfCall
#define glMaterialfv gGLTable.glMaterialfvCall
#define glMateriali gGLTable.glMaterialiCall
#define glMaterialiv gGLTable.glMaterialivCall
#define glMatrixMode gGLTable.glMatrixModeCall
#define glMultMatrixd gGLTable.glMultMatrixdCall
#define glMultMatrixf gGLTable.glMultMatrixfCall
#define glNewList gGLTable.glNewListCall
#define glNormal3b gGLTable.glNormal3bCall
#define glNormal3bv gGLTable.glNormal3bvCall
#define glNormal3d gGLTable.glNormal3dCall
#define glNormal3dv gGLTable.glNormal3dvCall
#define glNormal3f gGLTable.glNormal3fCall
#define glNormal3fv gGLTable.glNormal3fvCall
#define glNormal3i gGLTable.glNormal3iCall
#define glNormal3iv gGLTable.glNormal3ivCall
#define glNormal3s gGLTable.glNormal3sCall
#define glNormal3sv gGLTable.glNormal3svCall
#define glNormalPointer gGLTable.glNormalPointerCall
#define glOrtho gGLTable.glOrthoCall
#define glPassThrough gGLTable.glPassThroughCall
#define glPixelMapfv gGLTable.glPixelMapfvCall
#define glPixelMapuiv gGLTable.glPixelMapuivCall
#define glPixelMapusv gGLTable.glPixelMapusvCall
#define glPixelStoref gGLTable.glPixelStorefCall
#define glPixelStorei gGLTable.glPixelStoreiCall
#define glPixelTransferf gGLTable.glPixelTransferfCall
#define glPixelTransferi gGLTable.glPixelTransferiCall
#define glPixelZoom gGLTable.glPixelZoomCall
#define glPointSize gGLTable.glPointSizeCall
#define glPolygonMode gGLTable.glPolygonModeCall
#define glPolygonOffset gGLTable.glPolygonOffsetCall
#define glPolygonStipple gGLTable.glPolygonStippleCall
#define glPopAttrib gGLTable.glPopAttribCall
#define glPopClientAttrib gGLTable.glPopClientAttribCall
#define glPopMatrix gGLTable.glPopMatrixCall
#define glPopName gGLTable.glPopNameCall
#define glPrioritizeTextures gGLTable.glPrioritizeTexturesCall
#define glPushAttrib gGLTable.glPushAttribCall
#define glPushClientAttrib gGLTable.glPushClientAttribCall
#define glPushMatrix gGLTable.glPushMatrixCall
#define glPushName gGLTable.glPushNameCall
#define glRasterPos2d gGLTable.glRasterPos2dCall
#define glRasterPos2dv gGLTable.glRasterPos2dvCall
#define glRasterPos2f gGLTable.glRasterPos2fCall
#define glRasterPos2fv gGLTable.glRasterPos2fvCall
#define glRasterPos2i gGLTable.glRasterPos2iCall
#define glRasterPos2iv gGLTable.glRasterPos2ivCall
#define glRasterPos2s gGLTable.glRasterPos2sCall
#define glRasterPos2sv gGLTable.glRasterPos2svCall
#define glRasterPos3d gGLTable.glRasterPos3dCall
#define glRasterPos3dv gGLTable.glRasterPos3dvCall
#define glRasterPos3f gGLTable.glRasterPos3fCall
#define glRasterPos3fv gGLTable.glRasterPos3fvCall
#define glRasterPos3i gGLTable.glRasterPos3iCall
#define glRasterPos3iv gGLTable.glRasterPos3ivCall
#define glRasterPos3s gGLTable.glRasterPos3sCall
#define glRasterPos3sv gGLTable.glRasterPos3svCall
#define glRasterPos4d gGLTable.glRasterPos4dCall
#define glRasterPos4dv gGLTable.glRasterPos4dvCall
#define glRasterPos4f gGLTable.glRasterPos4fCall
#define glRasterPos4fv gGLTable.glRasterPos4fvCall
#define glRasterPos4i gGLTable.glRasterPos4iCall
#define glRasterPos4iv gGLTable.glRasterPos4ivCall
#define glRasterPos4s gGLTable.glRasterPos4sCall
#define glRasterPos4sv gGLTable.glRasterPos4svCall
#define glReadBuffer gGLTable.glReadBufferCall
#define glReadPixels gGLTable.glReadPixelsCall
#define glRectd gGLTable.glRectdCall
#define glRectdv gGLTable.glRectdvCall
#define glRectf gGLTable.glRectfCall
#define glRectfv gGLTable.glRectfvCall
#define glRecti gGLTable.glRectiCall
#define glRectiv gGLTable.glRectivCall
#define glRects gGLTable.glRectsCall
#define glRectsv gGLTable.glRectsvCall
#define glRenderMode gGLTable.glRenderModeCall
#define glRotated gGLTable.glRotatedCall
#define glRotatef gGLTable.glRotatefCall
#define glScaled gGLTable.glScaledCall
#define glScalef gGLTable.glScalefCall
#define glScissor gGLTable.glScissorCall
#define glSelectBuffer gGLTable.glSelectBufferCall
#define glShadeModel gGLTable.glShadeModelCall
#define glStencilFunc gGLTable.glStencilFuncCall
#define glStencilMask gGLTable.glStencilMaskCall
#define glStencilOp gGLTable.glStencilOpCall
#define glTexCoord1d gGLTable.glTexCoord1dCall
#define glTexCoord1dv gGLTable.glTexCoord1dvCall
#define glTexCoord1f gGLTable.glTexCoord1fCall
#define glTexCoord1fv gGLTable.glTexCoord1fvCall
#define glTexCoord1i gGLTable.glTexCoord1iCall
#define glTexCoord1iv gGLTable.glTexCoord1ivCall
#define glTexCoord1s gGLTable.glTexCoord1sCall
#define glTexCoord1sv gGLTable.glTexCoord1svCall
#define glTexCoord2d gGLTable.glTexCoord2dCall
#define glTexCoord2dv gGLTable.glTexCoord2dvCall
#define glTexCoord2f gGLTable.glTexCoord2fCall
#define glTexCoord2fv gGLTable.glTexCoord2fvCall
#define glTexCoord2i gGLTable.glTexCoord2iCall
#define glTexCoord2iv gGLTable.glTexCoord2ivCall
#define glTexCoord2s gGLTable.glTexCoord2sCall
#define glTexCoord2sv gGLTable.glTexCoord2svCall
#define glTexCoord3d gGLTable.glTexCoord3dCall
#define glTexCoord3dv gGLTable.glTexCoord3dvCall
#define glTexCoord3f gGLTable.glTexCoord3fCall
#define glTexCoord3fv gGLTable.glTexCoord3fvCall
#define glTexCoord3i gGLTable.glTexCoord3iCall
#define glTexCoord3iv gGLTable.glTexCoord3ivCall
#define glTexCoord3s gGLTable.glTexCoord3sCall
#define glTexCoord3sv gGLTable.glTexCoord3svCall
#define glTexCoord4d gGLTable.glTexCoord4dCall
#define glTexCoord4dv gGLTable.glTexCoord4dvCall
#define glTexCoord4f gGLTable.glTexCoord4fCall
#define glTexCoord4fv gGLTable.glTexCoord4fvCall
#define glTexCoord4i gGLTable.glTexCoord4iCall
#define glTexCoord4iv gGLTable.glTexCoord4ivCall
#define glTexCoord4s gGLTable.glTexCoord4sCall
#define glTexCoord4sv gGLTable.glTexCoord4svCall
#define glTexCoordPointer gGLTable.glTexCoordPointerCall
#define glTexEnvf gGLTable.glTexEnvfCall
#define glTexEnvfv gGLTable.glTexEnvfvCall
#define glTexEnvi gGLTable.glTexEnviCall
#define glTexEnviv gGLTable.glTexEnvivCall
#define glTexGend gGLTable.glTexGendCall
#define glTexGendv gGLTable.glTexGendvCall
#define glTexGenf gGLTable.glTexGenfCall
#define glTexGenfv gGLTable.glTexGenfvCall
#define glTexGeni gGLTable.glTexGeniCall
#define glTexGeniv gGLTable.glTexGenivCall
#define glTexImage1D gGLTable.glTexImage1DCall
#define glTexImage2D gGLTable.glTexImage2DCall
#define glTexParameterfv gGLTable.glTexParameterfvCall
#define glTexParameterf gGLTable.glTexParameterfCall
#define glTexParameteriv gGLTable.glTexParameterivCall
#define glTexParameteri gGLTable.glTexParameteriCall
#define glTexSubImage1D gGLTable.glTexSubImage1DCall
// A GL name with no macro, such as glTexImage3D, still compiles against the system header but then
// refers to a real library symbol, and no GL library is linked. A new entry point needs both a
// list entry, which makes its slot and stub, and a line here; a line alone would name a member
// that doesn't exist.
#define glTexSubImage2D gGLTable.glTexSubImage2DCall
#define glTranslated gGLTable.glTranslatedCall
#define glTranslatef gGLTable.glTranslatefCall
#define glVertex2d gGLTable.glVertex2dCall
#define glVertex2dv gGLTable.glVertex2dvCall
#define glVertex2f gGLTable.glVertex2fCall
#define glVertex2fv gGLTable.glVertex2fvCall
#define glVertex2i gGLTable.glVertex2iCall
#define glVertex2iv gGLTable.glVertex2ivCall
#define glVertex2s gGLTable.glVertex2sCall
#define glVertex2sv gGLTable.glVertex2svCall
#define glVertex3d gGLTable.glVertex3dCall
#define glVertex3dv gGLTable.glVertex3dvCall
#define glVertex3f gGLTable.glVertex3fCall
#define glVertex3fv gGLTable.glVertex3fvCall
#define glVertex3i gGLTable.glVertex3iCall
#define glVertex3iv gGLTable.glVertex3ivCall
#define glVertex3s gGLTable.glVertex3sCall
#define glVertex3sv gGLTable.glVertex3svCall
#define glVertex4d gGLTable.glVertex4dCall
#define glVertex4dv gGLTable.glVertex4dvCall
#define glVertex4f gGLTable.glVertex4fCall
#define glVertex4fv gGLTable.glVertex4fvCall
#define glVertex4i gGLTable.glVertex4iCall
#define glVertex4iv gGLTable.glVertex4ivCall
#define glVertex4s gGLTable.glVertex4sCall
#define glVertex4sv gGLTable.glVertex4svCall
#define glVertexPointer gGLTable.glVertexPointerCall
#define glViewport gGLTable.glViewportCall
// The names from here to glFreeVertexBufferEXT may stay on their stubs without any message at load
// time, since their lookup is optional. The first sign is then the stub's own message when one is
// called.
#define glAvailableVertexBufferEXT gGLTable.glAvailableVertexBufferEXTCall
#define glAllocateVertexBufferEXT gGLTable.glAllocateVertexBufferEXTCall
#define glLockVertexBufferEXT gGLTable.glLockVertexBufferEXTCall
#define glUnlockVertexBufferEXT gGLTable.glUnlockVertexBufferEXTCall
#define glSetVertexBufferEXT gGLTable.glSetVertexBufferEXTCall
#define glOffsetVertexBufferEXT gGLTable.glOffsetVertexBufferEXTCall
#define glFillVertexBufferEXT gGLTable.glFillVertexBufferEXTCall
#define glFreeVertexBufferEXT gGLTable.glFreeVertexBufferEXTCall
#define gluOrtho2D gGLTable.gluOrtho2DCall
// What GLU does internally doesn't pass through the table, because the macros rewrite only source
// that includes this header. A debug wrapper on the call pointers sees this call but not the
// matrix calls GLU makes to carry it out.
#define gluPerspective gGLTable.gluPerspectiveCall
#define gluPickMatrix gGLTable.gluPickMatrixCall
#define gluLookAt gGLTable.gluLookAtCall
// The stub's 0 equals GLU's failure result, and the window coordinates are left unwritten.
#define gluProject gGLTable.gluProjectCall
#define gluUnProject gGLTable.gluUnProjectCall
#define gluScaleImage gGLTable.gluScaleImageCall
#define gluBuild1DMipmaps gGLTable.gluBuild1DMipmapsCall
// GLU reports success here with 0, the same value the stub gives. An unbound call therefore looks
// successful although no texture level was built; gluBuild1DMipmaps and gluScaleImage share this.
#define gluBuild2DMipmaps gGLTable.gluBuild2DMipmapsCall
// From here to glBlendEquationEXT the entries belong to the extension groups, which load doesn't
// bind. They lead to their stubs until bindExtensions has run with their bit, and again after an
// unload.
#define glActiveTextureARB gGLTable.glActiveTextureARBCall
#define glClientActiveTextureARB gGLTable.glClientActiveTextureARBCall
#define glMultiTexCoord2fARB gGLTable.glMultiTexCoord2fARBCall
#define glMultiTexCoord2fvARB gGLTable.glMultiTexCoord2fvARBCall
#define glCompressedTexImage3DARB gGLTable.glCompressedTexImage3DARBCall
#define glCompressedTexImage2DARB gGLTable.glCompressedTexImage2DARBCall
#define glCompressedTexImage1DARB gGLTable.glCompressedTexImage1DARBCall
#define glCompressedTexSubImage3DARB gGLTable.glCompressedTexSubImage3DARBCall
#define glCompressedTexSubImage2DARB gGLTable.glCompressedTexSubImage2DARBCall
#define glCompressedTexSubImage1DARB gGLTable.glCompressedTexSubImage1DARBCall
#define glGetCompressedTexImageARB gGLTable.glGetCompressedTexImageARBCall
#define glLockArraysEXT gGLTable.glLockArraysEXTCall
#define glUnlockArraysEXT gGLTable.glUnlockArraysEXTCall
#define glFogCoordfEXT gGLTable.glFogCoordfEXTCall
#define glFogCoordPointerEXT gGLTable.glFogCoordPointerEXTCall
#define glColorTableEXT gGLTable.glColorTableEXTCall
#define glVertexArrayRangeNV gGLTable.glVertexArrayRangeNVCall
#define glFlushVertexArrayRangeNV gGLTable.glFlushVertexArrayRangeNVCall
#define glBlendColorEXT gGLTable.glBlendColorEXTCall
#define glBlendEquationEXT gGLTable.glBlendEquationEXTCall
// This entry isn't looked up by name: load points both of its pointers at a function that swaps
// through the application's GL context. That gives GL_FALSE when there is no application object or
// the swap fails, and the stub's 0 reads the same way.
#define glSwapBuffers gGLTable.glSwapBuffersCall
