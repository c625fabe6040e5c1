// The entry points of the OpenGL binding, one line each: group (the bit of the
// extension request mask for ARB and EXT entry points, 0 otherwise), result,
// name, parameters and the arguments that forward them. Signatures follow
// <GL/gl.h>, <GL/glext.h> and <GL/glu.h>.
#pragma once

// OpenGL 1.1, bound from the OpenGL library by name.
#define KORVAL_GL_CORE_ENTRY_POINTS(X) \
   X(0, void, glAccum, (GLenum op, GLfloat value), (op, value)) \
   X(0, void, glAlphaFunc, (GLenum func, GLclampf ref), (func, ref)) \
   X(0, GLboolean, glAreTexturesResident, (GLsizei n, const GLuint *textures, GLboolean *residences), (n, textures, residences)) \
   X(0, void, glArrayElement, (GLint i), (i)) \
   X(0, void, glBegin, (GLenum mode), (mode)) \
   X(0, void, glBindTexture, (GLenum target, GLuint texture), (target, texture)) \
   X(0, void, glBitmap, (GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove, const GLubyte *bitmap), (width, height, xorig, yorig, xmove, ymove, bitmap)) \
   X(0, void, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor)) \
   X(0, void, glCallList, (GLuint list), (list)) \
   X(0, void, glCallLists, (GLsizei n, GLenum type, const void *lists), (n, type, lists)) \
   X(0, void, glClear, (GLbitfield mask), (mask)) \
   X(0, void, glClearAccum, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha)) \
   X(0, void, glClearColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha), (red, green, blue, alpha)) \
   X(0, void, glClearDepth, (GLclampd depth), (depth)) \
   X(0, void, glClearIndex, (GLfloat c), (c)) \
   X(0, void, glClearStencil, (GLint s), (s)) \
   X(0, void, glClipPlane, (GLenum plane, const GLdouble *equation), (plane, equation)) \
   X(0, void, glColor3b, (GLbyte red, GLbyte green, GLbyte blue), (red, green, blue)) \
   X(0, void, glColor3bv, (const GLbyte *v), (v)) \
   X(0, void, glColor3d, (GLdouble red, GLdouble green, GLdouble blue), (red, green, blue)) \
   X(0, void, glColor3dv, (const GLdouble *v), (v)) \
   X(0, void, glColor3f, (GLfloat red, GLfloat green, GLfloat blue), (red, green, blue)) \
   X(0, void, glColor3fv, (const GLfloat *v), (v)) \
   X(0, void, glColor3i, (GLint red, GLint green, GLint blue), (red, green, blue)) \
   X(0, void, glColor3iv, (const GLint *v), (v)) \
   X(0, void, glColor3s, (GLshort red, GLshort green, GLshort blue), (red, green, blue)) \
   X(0, void, glColor3sv, (const GLshort *v), (v)) \
   X(0, void, glColor3ub, (GLubyte red, GLubyte green, GLubyte blue), (red, green, blue)) \
   X(0, void, glColor3ubv, (const GLubyte *v), (v)) \
   X(0, void, glColor3ui, (GLuint red, GLuint green, GLuint blue), (red, green, blue)) \
   X(0, void, glColor3uiv, (const GLuint *v), (v)) \
   X(0, void, glColor3us, (GLushort red, GLushort green, GLushort blue), (red, green, blue)) \
   X(0, void, glColor3usv, (const GLushort *v), (v)) \
   X(0, void, glColor4b, (GLbyte red, GLbyte green, GLbyte blue, GLbyte alpha), (red, green, blue, alpha)) \
   X(0, void, glColor4bv, (const GLbyte *v), (v)) \
   X(0, void, glColor4d, (GLdouble red, GLdouble green, GLdouble blue, GLdouble alpha), (red, green, blue, alpha)) \
   X(0, void, glColor4dv, (const GLdouble *v), (v)) \
   X(0, void, glColor4f, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha)) \
   X(0, void, glColor4fv, (const GLfloat *v), (v)) \
   X(0, void, glColor4i, (GLint red, GLint green, GLint blue, GLint alpha), (red, green, blue, alpha)) \
   X(0, void, glColor4iv, (const GLint *v), (v)) \
   X(0, void, glColor4s, (GLshort red, GLshort green, GLshort blue, GLshort alpha), (red, green, blue, alpha)) \
   X(0, void, glColor4sv, (const GLshort *v), (v)) \
   X(0, void, glColor4ub, (GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha), (red, green, blue, alpha)) \
   X(0, void, glColor4ubv, (const GLubyte *v), (v)) \
   X(0, void, glColor4ui, (GLuint red, GLuint green, GLuint blue, GLuint alpha), (red, green, blue, alpha)) \
   X(0, void, glColor4uiv, (const GLuint *v), (v)) \
   X(0, void, glColor4us, (GLushort red, GLushort green, GLushort blue, GLushort alpha), (red, green, blue, alpha)) \
   X(0, void, glColor4usv, (const GLushort *v), (v)) \
   X(0, void, glColorMask, (GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha), (red, green, blue, alpha)) \
   X(0, void, glColorMaterial, (GLenum face, GLenum mode), (face, mode)) \
   X(0, void, glCopyPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum type), (x, y, width, height, type)) \
   X(0, void, glCopyTexImage1D, (GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width, GLint border), (target, level, internalformat, x, y, width, border)) \
   X(0, void, glCopyTexImage2D, (GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width, GLsizei height, GLint border), (target, level, internalformat, x, y, width, height, border)) \
   X(0, void, glCopyTexSubImage1D, (GLenum target, GLint level, GLint xoffset, GLint x, GLint y, GLsizei width), (target, level, xoffset, x, y, width)) \
   X(0, void, glCopyTexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width, GLsizei height), (target, level, xoffset, yoffset, x, y, width, height)) \
   X(0, void, glCullFace, (GLenum mode), (mode)) \
   X(0, void, glDeleteLists, (GLuint list, GLsizei range), (list, range)) \
   X(0, void, glDeleteTextures, (GLsizei n, const GLuint *textures), (n, textures)) \
   X(0, void, glDepthFunc, (GLenum func), (func)) \
   X(0, void, glDepthMask, (GLboolean flag), (flag)) \
   X(0, void, glDepthRange, (GLclampd near_val, GLclampd far_val), (near_val, far_val)) \
   X(0, void, glDisable, (GLenum cap), (cap)) \
   X(0, void, glDisableClientState, (GLenum cap), (cap)) \
   X(0, void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count)) \
   X(0, void, glDrawBuffer, (GLenum mode), (mode)) \
   X(0, void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const void *indices), (mode, count, type, indices)) \
   X(0, void, glDrawPixels, (GLsizei width, GLsizei height, GLenum format, GLenum type, const void *pixels), (width, height, format, type, pixels)) \
   X(0, void, glEdgeFlag, (GLboolean flag), (flag)) \
   X(0, void, glEdgeFlagv, (const GLboolean *flag), (flag)) \
   X(0, void, glEdgeFlagPointer, (GLsizei stride, const void *ptr), (stride, ptr)) \
   X(0, void, glEnable, (GLenum cap), (cap)) \
   X(0, void, glEndList, (void), ()) \
   X(0, void, glEnableClientState, (GLenum cap), (cap)) \
   X(0, void, glEnd, (void), ()) \
   X(0, void, glEvalCoord1d, (GLdouble u), (u)) \
   X(0, void, glEvalCoord1f, (GLfloat u), (u)) \
   X(0, void, glEvalCoord2d, (GLdouble u, GLdouble v), (u, v)) \
   X(0, void, glEvalCoord2f, (GLfloat u, GLfloat v), (u, v)) \
   X(0, void, glEvalCoord1dv, (const GLdouble *u), (u)) \
   X(0, void, glEvalCoord1fv, (const GLfloat *u), (u)) \
   X(0, void, glEvalCoord2dv, (const GLdouble *u), (u)) \
   X(0, void, glEvalCoord2fv, (const GLfloat *u), (u)) \
   X(0, void, glEvalMesh1, (GLenum mode, GLint i1, GLint i2), (mode, i1, i2)) \
   X(0, void, glEvalMesh2, (GLenum mode, GLint i1, GLint i2, GLint j1, GLint j2), (mode, i1, i2, j1, j2)) \
   X(0, void, glEvalPoint1, (GLint i), (i)) \
   X(0, void, glEvalPoint2, (GLint i, GLint j), (i, j)) \
   X(0, void, glFeedbackBuffer, (GLsizei size, GLenum type, GLfloat *buffer), (size, type, buffer)) \
   X(0, void, glFinish, (void), ()) \
   X(0, void, glFlush, (void), ()) \
   X(0, void, glFogf, (GLenum pname, GLfloat param), (pname, param)) \
   X(0, void, glFogfv, (GLenum pname, const GLfloat *params), (pname, params)) \
   X(0, void, glFogi, (GLenum pname, GLint param), (pname, param)) \
   X(0, void, glFogiv, (GLenum pname, const GLint *params), (pname, params)) \
   X(0, void, glFrontFace, (GLenum mode), (mode)) \
   X(0, void, glFrustum, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near_val, GLdouble far_val), (left, right, bottom, top, near_val, far_val)) \
   X(0, GLuint, glGenLists, (GLsizei range), (range)) \
   X(0, void, glGenTextures, (GLsizei n, GLuint *textures), (n, textures)) \
   X(0, void, glGetBooleanv, (GLenum pname, GLboolean *params), (pname, params)) \
   X(0, void, glGetClipPlane, (GLenum plane, GLdouble *equation), (plane, equation)) \
   X(0, void, glColorPointer, (GLint size, GLenum type, GLsizei stride, const void *ptr), (size, type, stride, ptr)) \
   X(0, void, glGetDoublev, (GLenum pname, GLdouble *params), (pname, params)) \
   X(0, void, glGetFloatv, (GLenum pname, GLfloat *params), (pname, params)) \
   X(0, GLenum, glGetError, (void), ()) \
   X(0, void, glGetIntegerv, (GLenum pname, GLint *params), (pname, params)) \
   X(0, void, glGetLightfv, (GLenum light, GLenum pname, GLfloat *params), (light, pname, params)) \
   X(0, void, glGetLightiv, (GLenum light, GLenum pname, GLint *params), (light, pname, params)) \
   X(0, void, glGetMapdv, (GLenum target, GLenum query, GLdouble *v), (target, query, v)) \
   X(0, void, glGetMapfv, (GLenum target, GLenum query, GLfloat *v), (target, query, v)) \
   X(0, void, glGetMapiv, (GLenum target, GLenum query, GLint *v), (target, query, v)) \
   X(0, void, glGetMaterialfv, (GLenum face, GLenum pname, GLfloat *params), (face, pname, params)) \
   X(0, void, glGetMaterialiv, (GLenum face, GLenum pname, GLint *params), (face, pname, params)) \
   X(0, void, glGetPixelMapfv, (GLenum map, GLfloat *values), (map, values)) \
   X(0, void, glGetPixelMapuiv, (GLenum map, GLuint *values), (map, values)) \
   X(0, void, glGetPixelMapusv, (GLenum map, GLushort *values), (map, values)) \
   X(0, void, glGetPointerv, (GLenum pname, void **params), (pname, params)) \
   X(0, void, glGetPolygonStipple, (GLubyte *mask), (mask)) \
   X(0, const GLubyte*, glGetString, (GLenum name), (name)) \
   X(0, void, glGetTexEnvfv, (GLenum target, GLenum pname, GLfloat *params), (target, pname, params)) \
   X(0, void, glGetTexEnviv, (GLenum target, GLenum pname, GLint *params), (target, pname, params)) \
   X(0, void, glGetTexGendv, (GLenum coord, GLenum pname, GLdouble *params), (coord, pname, params)) \
   X(0, void, glGetTexGenfv, (GLenum coord, GLenum pname, GLfloat *params), (coord, pname, params)) \
   X(0, void, glGetTexGeniv, (GLenum coord, GLenum pname, GLint *params), (coord, pname, params)) \
   X(0, void, glGetTexImage, (GLenum target, GLint level, GLenum format, GLenum type, void *pixels), (target, level, format, type, pixels)) \
   X(0, void, glGetTexLevelParameterfv, (GLenum target, GLint level, GLenum pname, GLfloat *params), (target, level, pname, params)) \
   X(0, void, glGetTexLevelParameteriv, (GLenum target, GLint level, GLenum pname, GLint *params), (target, level, pname, params)) \
   X(0, void, glGetTexParameterfv, (GLenum target, GLenum pname, GLfloat *params), (target, pname, params)) \
   X(0, void, glGetTexParameteriv, (GLenum target, GLenum pname, GLint *params), (target, pname, params)) \
   X(0, void, glHint, (GLenum target, GLenum mode), (target, mode)) \
   X(0, void, glIndexd, (GLdouble c), (c)) \
   X(0, void, glIndexf, (GLfloat c), (c)) \
   X(0, void, glIndexi, (GLint c), (c)) \
   X(0, void, glIndexs, (GLshort c), (c)) \
   X(0, void, glIndexub, (GLubyte c), (c)) \
   X(0, void, glIndexdv, (const GLdouble *c), (c)) \
   X(0, void, glIndexfv, (const GLfloat *c), (c)) \
   X(0, void, glIndexiv, (const GLint *c), (c)) \
   X(0, void, glIndexsv, (const GLshort *c), (c)) \
   X(0, void, glIndexubv, (const GLubyte *c), (c)) \
   X(0, void, glIndexMask, (GLuint mask), (mask)) \
   X(0, void, glIndexPointer, (GLenum type, GLsizei stride, const void *ptr), (type, stride, ptr)) \
   X(0, void, glInitNames, (void), ()) \
   X(0, void, glInterleavedArrays, (GLenum format, GLsizei stride, const void *pointer), (format, stride, pointer)) \
   X(0, GLboolean, glIsEnabled, (GLenum cap), (cap)) \
   X(0, GLboolean, glIsList, (GLuint list), (list)) \
   X(0, GLboolean, glIsTexture, (GLuint texture), (texture)) \
   X(0, void, glLightf, (GLenum light, GLenum pname, GLfloat param), (light, pname, param)) \
   X(0, void, glLightfv, (GLenum light, GLenum pname, const GLfloat *params), (light, pname, params)) \
   X(0, void, glLighti, (GLenum light, GLenum pname, GLint param), (light, pname, param)) \
   X(0, void, glLightiv, (GLenum light, GLenum pname, const GLint *params), (light, pname, params)) \
   X(0, void, glLightModelf, (GLenum pname, GLfloat param), (pname, param)) \
   X(0, void, glLightModelfv, (GLenum pname, const GLfloat *params), (pname, params)) \
   X(0, void, glLightModeli, (GLenum pname, GLint param), (pname, param)) \
   X(0, void, glLightModeliv, (GLenum pname, const GLint *params), (pname, params)) \
   X(0, void, glLineStipple, (GLint factor, GLushort pattern), (factor, pattern)) \
   X(0, void, glLineWidth, (GLfloat width), (width)) \
   X(0, void, glListBase, (GLuint base), (base)) \
   X(0, void, glLoadIdentity, (void), ()) \
   X(0, void, glLoadMatrixd, (const GLdouble *m), (m)) \
   X(0, void, glLoadMatrixf, (const GLfloat *m), (m)) \
   X(0, void, glLoadName, (GLuint name), (name)) \
   X(0, void, glLogicOp, (GLenum opcode), (opcode)) \
   X(0, void, glMap1d, (GLenum target, GLdouble u1, GLdouble u2, GLint stride, GLint order, const GLdouble *points), (target, u1, u2, stride, order, points)) \
   X(0, void, glMap1f, (GLenum target, GLfloat u1, GLfloat u2, GLint stride, GLint order, const GLfloat *points), (target, u1, u2, stride, order, points)) \
   X(0, void, glMap2d, (GLenum target, GLdouble u1, GLdouble u2, GLint ustride, GLint uorder, GLdouble v1, GLdouble v2, GLint vstride, GLint vorder, const GLdouble *points), (target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points)) \
   X(0, void, glMap2f, (GLenum target, GLfloat u1, GLfloat u2, GLint ustride, GLint uorder, GLfloat v1, GLfloat v2, GLint vstride, GLint vorder, const GLfloat *points), (target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points)) \
   X(0, void, glMapGrid1d, (GLint un, GLdouble u1, GLdouble u2), (un, u1, u2)) \
   X(0, void, glMapGrid1f, (GLint un, GLfloat u1, GLfloat u2), (un, u1, u2)) \
   X(0, void, glMapGrid2d, (GLint un, GLdouble u1, GLdouble u2, GLint vn, GLdouble v1, GLdouble v2), (un, u1, u2, vn, v1, v2)) \
   X(0, void, glMapGrid2f, (GLint un, GLfloat u1, GLfloat u2, GLint vn, GLfloat v1, GLfloat v2), (un, u1, u2, vn, v1, v2)) \
   X(0, void, glMaterialf, (GLenum face, GLenum pname, GLfloat param), (face, pname, param)) \
   X(0, void, glMaterialfv, (GLenum face, GLenum pname, const GLfloat *params), (face, pname, params)) \
   X(0, void, glMateriali, (GLenum face, GLenum pname, GLint param), (face, pname, param)) \
   X(0, void, glMaterialiv, (GLenum face, GLenum pname, const GLint *params), (face, pname, params)) \
   X(0, void, glMatrixMode, (GLenum mode), (mode)) \
   X(0, void, glMultMatrixd, (const GLdouble *m), (m)) \
   X(0, void, glMultMatrixf, (const GLfloat *m), (m)) \
   X(0, void, glNewList, (GLuint list, GLenum mode), (list, mode)) \
   X(0, void, glNormal3b, (GLbyte nx, GLbyte ny, GLbyte nz), (nx, ny, nz)) \
   X(0, void, glNormal3bv, (const GLbyte *v), (v)) \
   X(0, void, glNormal3d, (GLdouble nx, GLdouble ny, GLdouble nz), (nx, ny, nz)) \
   X(0, void, glNormal3dv, (const GLdouble *v), (v)) \
   X(0, void, glNormal3f, (GLfloat nx, GLfloat ny, GLfloat nz), (nx, ny, nz)) \
   X(0, void, glNormal3fv, (const GLfloat *v), (v)) \
   X(0, void, glNormal3i, (GLint nx, GLint ny, GLint nz), (nx, ny, nz)) \
   X(0, void, glNormal3iv, (const GLint *v), (v)) \
   X(0, void, glNormal3s, (GLshort nx, GLshort ny, GLshort nz), (nx, ny, nz)) \
   X(0, void, glNormal3sv, (const GLshort *v), (v)) \
   X(0, void, glNormalPointer, (GLenum type, GLsizei stride, const void *ptr), (type, stride, ptr)) \
   X(0, void, glOrtho, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near_val, GLdouble far_val), (left, right, bottom, top, near_val, far_val)) \
   X(0, void, glPassThrough, (GLfloat token), (token)) \
   X(0, void, glPixelMapfv, (GLenum map, GLsizei mapsize, const GLfloat *values), (map, mapsize, values)) \
   X(0, void, glPixelMapuiv, (GLenum map, GLsizei mapsize, const GLuint *values), (map, mapsize, values)) \
   X(0, void, glPixelMapusv, (GLenum map, GLsizei mapsize, const GLushort *values), (map, mapsize, values)) \
   X(0, void, glPixelStoref, (GLenum pname, GLfloat param), (pname, param)) \
   X(0, void, glPixelStorei, (GLenum pname, GLint param), (pname, param)) \
   X(0, void, glPixelTransferf, (GLenum pname, GLfloat param), (pname, param)) \
   X(0, void, glPixelTransferi, (GLenum pname, GLint param), (pname, param)) \
   X(0, void, glPixelZoom, (GLfloat xfactor, GLfloat yfactor), (xfactor, yfactor)) \
   X(0, void, glPointSize, (GLfloat size), (size)) \
   X(0, void, glPolygonMode, (GLenum face, GLenum mode), (face, mode)) \
   X(0, void, glPolygonOffset, (GLfloat factor, GLfloat units), (factor, units)) \
   X(0, void, glPolygonStipple, (const GLubyte *mask), (mask)) \
   X(0, void, glPopAttrib, (void), ()) \
   X(0, void, glPopClientAttrib, (void), ()) \
   X(0, void, glPopMatrix, (void), ()) \
   X(0, void, glPopName, (void), ()) \
   X(0, void, glPrioritizeTextures, (GLsizei n, const GLuint *textures, const GLclampf *priorities), (n, textures, priorities)) \
   X(0, void, glPushAttrib, (GLbitfield mask), (mask)) \
   X(0, void, glPushClientAttrib, (GLbitfield mask), (mask)) \
   X(0, void, glPushMatrix, (void), ()) \
   X(0, void, glPushName, (GLuint name), (name)) \
   X(0, void, glRasterPos2d, (GLdouble x, GLdouble y), (x, y)) \
   X(0, void, glRasterPos2dv, (const GLdouble *v), (v)) \
   X(0, void, glRasterPos2f, (GLfloat x, GLfloat y), (x, y)) \
   X(0, void, glRasterPos2fv, (const GLfloat *v), (v)) \
   X(0, void, glRasterPos2i, (GLint x, GLint y), (x, y)) \
   X(0, void, glRasterPos2iv, (const GLint *v), (v)) \
   X(0, void, glRasterPos2s, (GLshort x, GLshort y), (x, y)) \
   X(0, void, glRasterPos2sv, (const GLshort *v), (v)) \
   X(0, void, glRasterPos3d, (GLdouble x, GLdouble y, GLdouble z), (x, y, z)) \
   X(0, void, glRasterPos3dv, (const GLdouble *v), (v)) \
   X(0, void, glRasterPos3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z)) \
   X(0, void, glRasterPos3fv, (const GLfloat *v), (v)) \
   X(0, void, glRasterPos3i, (GLint x, GLint y, GLint z), (x, y, z)) \
   X(0, void, glRasterPos3iv, (const GLint *v), (v)) \
   X(0, void, glRasterPos3s, (GLshort x, GLshort y, GLshort z), (x, y, z)) \
   X(0, void, glRasterPos3sv, (const GLshort *v), (v)) \
   X(0, void, glRasterPos4d, (GLdouble x, GLdouble y, GLdouble z, GLdouble w), (x, y, z, w)) \
   X(0, void, glRasterPos4dv, (const GLdouble *v), (v)) \
   X(0, void, glRasterPos4f, (GLfloat x, GLfloat y, GLfloat z, GLfloat w), (x, y, z, w)) \
   X(0, void, glRasterPos4fv, (const GLfloat *v), (v)) \
   X(0, void, glRasterPos4i, (GLint x, GLint y, GLint z, GLint w), (x, y, z, w)) \
   X(0, void, glRasterPos4iv, (const GLint *v), (v)) \
   X(0, void, glRasterPos4s, (GLshort x, GLshort y, GLshort z, GLshort w), (x, y, z, w)) \
   X(0, void, glRasterPos4sv, (const GLshort *v), (v)) \
   X(0, void, glReadBuffer, (GLenum mode), (mode)) \
   X(0, void, glReadPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void *pixels), (x, y, width, height, format, type, pixels)) \
   X(0, void, glRectd, (GLdouble x1, GLdouble y1, GLdouble x2, GLdouble y2), (x1, y1, x2, y2)) \
   X(0, void, glRectdv, (const GLdouble *v1, const GLdouble *v2), (v1, v2)) \
   X(0, void, glRectf, (GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2), (x1, y1, x2, y2)) \
   X(0, void, glRectfv, (const GLfloat *v1, const GLfloat *v2), (v1, v2)) \
   X(0, void, glRecti, (GLint x1, GLint y1, GLint x2, GLint y2), (x1, y1, x2, y2)) \
   X(0, void, glRectiv, (const GLint *v1, const GLint *v2), (v1, v2)) \
   X(0, void, glRects, (GLshort x1, GLshort y1, GLshort x2, GLshort y2), (x1, y1, x2, y2)) \
   X(0, void, glRectsv, (const GLshort *v1, const GLshort *v2), (v1, v2)) \
   X(0, GLint, glRenderMode, (GLenum mode), (mode)) \
   X(0, void, glRotated, (GLdouble angle, GLdouble x, GLdouble y, GLdouble z), (angle, x, y, z)) \
   X(0, void, glRotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), (angle, x, y, z)) \
   X(0, void, glScaled, (GLdouble x, GLdouble y, GLdouble z), (x, y, z)) \
   X(0, void, glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z)) \
   X(0, void, glScissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height)) \
   X(0, void, glSelectBuffer, (GLsizei size, GLuint *buffer), (size, buffer)) \
   X(0, void, glShadeModel, (GLenum mode), (mode)) \
   X(0, void, glStencilFunc, (GLenum func, GLint ref, GLuint mask), (func, ref, mask)) \
   X(0, void, glStencilMask, (GLuint mask), (mask)) \
   X(0, void, glStencilOp, (GLenum fail, GLenum zfail, GLenum zpass), (fail, zfail, zpass)) \
   X(0, void, glTexCoord1d, (GLdouble s), (s)) \
   X(0, void, glTexCoord1dv, (const GLdouble *v), (v)) \
   X(0, void, glTexCoord1f, (GLfloat s), (s)) \
   X(0, void, glTexCoord1fv, (const GLfloat *v), (v)) \
   X(0, void, glTexCoord1i, (GLint s), (s)) \
   X(0, void, glTexCoord1iv, (const GLint *v), (v)) \
   X(0, void, glTexCoord1s, (GLshort s), (s)) \
   X(0, void, glTexCoord1sv, (const GLshort *v), (v)) \
   X(0, void, glTexCoord2d, (GLdouble s, GLdouble t), (s, t)) \
   X(0, void, glTexCoord2dv, (const GLdouble *v), (v)) \
   X(0, void, glTexCoord2f, (GLfloat s, GLfloat t), (s, t)) \
   X(0, void, glTexCoord2fv, (const GLfloat *v), (v)) \
   X(0, void, glTexCoord2i, (GLint s, GLint t), (s, t)) \
   X(0, void, glTexCoord2iv, (const GLint *v), (v)) \
   X(0, void, glTexCoord2s, (GLshort s, GLshort t), (s, t)) \
   X(0, void, glTexCoord2sv, (const GLshort *v), (v)) \
   X(0, void, glTexCoord3d, (GLdouble s, GLdouble t, GLdouble r), (s, t, r)) \
   X(0, void, glTexCoord3dv, (const GLdouble *v), (v)) \
   X(0, void, glTexCoord3f, (GLfloat s, GLfloat t, GLfloat r), (s, t, r)) \
   X(0, void, glTexCoord3fv, (const GLfloat *v), (v)) \
   X(0, void, glTexCoord3i, (GLint s, GLint t, GLint r), (s, t, r)) \
   X(0, void, glTexCoord3iv, (const GLint *v), (v)) \
   X(0, void, glTexCoord3s, (GLshort s, GLshort t, GLshort r), (s, t, r)) \
   X(0, void, glTexCoord3sv, (const GLshort *v), (v)) \
   X(0, void, glTexCoord4d, (GLdouble s, GLdouble t, GLdouble r, GLdouble q), (s, t, r, q)) \
   X(0, void, glTexCoord4dv, (const GLdouble *v), (v)) \
   X(0, void, glTexCoord4f, (GLfloat s, GLfloat t, GLfloat r, GLfloat q), (s, t, r, q)) \
   X(0, void, glTexCoord4fv, (const GLfloat *v), (v)) \
   X(0, void, glTexCoord4i, (GLint s, GLint t, GLint r, GLint q), (s, t, r, q)) \
   X(0, void, glTexCoord4iv, (const GLint *v), (v)) \
   X(0, void, glTexCoord4s, (GLshort s, GLshort t, GLshort r, GLshort q), (s, t, r, q)) \
   X(0, void, glTexCoord4sv, (const GLshort *v), (v)) \
   X(0, void, glTexCoordPointer, (GLint size, GLenum type, GLsizei stride, const void *ptr), (size, type, stride, ptr)) \
   X(0, void, glTexEnvf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param)) \
   X(0, void, glTexEnvfv, (GLenum target, GLenum pname, const GLfloat *params), (target, pname, params)) \
   X(0, void, glTexEnvi, (GLenum target, GLenum pname, GLint param), (target, pname, param)) \
   X(0, void, glTexEnviv, (GLenum target, GLenum pname, const GLint *params), (target, pname, params)) \
   X(0, void, glTexGend, (GLenum coord, GLenum pname, GLdouble param), (coord, pname, param)) \
   X(0, void, glTexGendv, (GLenum coord, GLenum pname, const GLdouble *params), (coord, pname, params)) \
   X(0, void, glTexGenf, (GLenum coord, GLenum pname, GLfloat param), (coord, pname, param)) \
   X(0, void, glTexGenfv, (GLenum coord, GLenum pname, const GLfloat *params), (coord, pname, params)) \
   X(0, void, glTexGeni, (GLenum coord, GLenum pname, GLint param), (coord, pname, param)) \
   X(0, void, glTexGeniv, (GLenum coord, GLenum pname, const GLint *params), (coord, pname, params)) \
   X(0, void, glTexImage1D, (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLint border, GLenum format, GLenum type, const void *pixels), (target, level, internalFormat, width, border, format, type, pixels)) \
   X(0, void, glTexImage2D, (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type, const void *pixels), (target, level, internalFormat, width, height, border, format, type, pixels)) \
   X(0, void, glTexParameterfv, (GLenum target, GLenum pname, const GLfloat *params), (target, pname, params)) \
   X(0, void, glTexParameterf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param)) \
   X(0, void, glTexParameteriv, (GLenum target, GLenum pname, const GLint *params), (target, pname, params)) \
   X(0, void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param)) \
   X(0, void, glTexSubImage1D, (GLenum target, GLint level, GLint xoffset, GLsizei width, GLenum format, GLenum type, const void *pixels), (target, level, xoffset, width, format, type, pixels)) \
   X(0, void, glTexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format, GLenum type, const void *pixels), (target, level, xoffset, yoffset, width, height, format, type, pixels)) \
   X(0, void, glTranslated, (GLdouble x, GLdouble y, GLdouble z), (x, y, z)) \
   X(0, void, glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z)) \
   X(0, void, glVertex2d, (GLdouble x, GLdouble y), (x, y)) \
   X(0, void, glVertex2dv, (const GLdouble *v), (v)) \
   X(0, void, glVertex2f, (GLfloat x, GLfloat y), (x, y)) \
   X(0, void, glVertex2fv, (const GLfloat *v), (v)) \
   X(0, void, glVertex2i, (GLint x, GLint y), (x, y)) \
   X(0, void, glVertex2iv, (const GLint *v), (v)) \
   X(0, void, glVertex2s, (GLshort x, GLshort y), (x, y)) \
   X(0, void, glVertex2sv, (const GLshort *v), (v)) \
   X(0, void, glVertex3d, (GLdouble x, GLdouble y, GLdouble z), (x, y, z)) \
   X(0, void, glVertex3dv, (const GLdouble *v), (v)) \
   X(0, void, glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z)) \
   X(0, void, glVertex3fv, (const GLfloat *v), (v)) \
   X(0, void, glVertex3i, (GLint x, GLint y, GLint z), (x, y, z)) \
   X(0, void, glVertex3iv, (const GLint *v), (v)) \
   X(0, void, glVertex3s, (GLshort x, GLshort y, GLshort z), (x, y, z)) \
   X(0, void, glVertex3sv, (const GLshort *v), (v)) \
   X(0, void, glVertex4d, (GLdouble x, GLdouble y, GLdouble z, GLdouble w), (x, y, z, w)) \
   X(0, void, glVertex4dv, (const GLdouble *v), (v)) \
   X(0, void, glVertex4f, (GLfloat x, GLfloat y, GLfloat z, GLfloat w), (x, y, z, w)) \
   X(0, void, glVertex4fv, (const GLfloat *v), (v)) \
   X(0, void, glVertex4i, (GLint x, GLint y, GLint z, GLint w), (x, y, z, w)) \
   X(0, void, glVertex4iv, (const GLint *v), (v)) \
   X(0, void, glVertex4s, (GLshort x, GLshort y, GLshort z, GLshort w), (x, y, z, w)) \
   X(0, void, glVertex4sv, (const GLshort *v), (v)) \
   X(0, void, glVertexPointer, (GLint size, GLenum type, GLsizei stride, const void *ptr), (size, type, stride, ptr)) \
   X(0, void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))

// The vertex-buffer extension, bound with the core when a library has it;
// without it the stubs stay, and that is no error.
#define KORVAL_GL_VERTEX_BUFFER_ENTRY_POINTS(X) \
   X(0, GLint, glAvailableVertexBufferEXT, (void), ()) \
   X(0, GLint, glAllocateVertexBufferEXT, (GLsizei size, GLint format, GLboolean preserve), (size, format, preserve)) \
   X(0, void*, glLockVertexBufferEXT, (GLint handle, GLsizei size), (handle, size)) \
   X(0, void, glUnlockVertexBufferEXT, (GLint handle), (handle)) \
   X(0, void, glSetVertexBufferEXT, (GLint handle), (handle)) \
   X(0, void, glOffsetVertexBufferEXT, (GLint handle, GLuint offset), (handle, offset)) \
   X(0, void, glFillVertexBufferEXT, (GLint handle, GLint first, GLsizei count), (handle, first, count)) \
   X(0, void, glFreeVertexBufferEXT, (GLint handle), (handle))

// GLU, bound from the GLU library by name.
#define KORVAL_GLU_ENTRY_POINTS(X) \
   X(0, void, gluOrtho2D, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top), (left, right, bottom, top)) \
   X(0, void, gluPerspective, (GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar), (fovy, aspect, zNear, zFar)) \
   X(0, void, gluPickMatrix, (GLdouble x, GLdouble y, GLdouble delX, GLdouble delY, GLint *viewport), (x, y, delX, delY, viewport)) \
   X(0, void, gluLookAt, (GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY, GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ), (eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ)) \
   X(0, GLint, gluProject, (GLdouble objX, GLdouble objY, GLdouble objZ, const GLdouble *model, const GLdouble *proj, const GLint *view, GLdouble* winX, GLdouble* winY, GLdouble* winZ), (objX, objY, objZ, model, proj, view, winX, winY, winZ)) \
   X(0, GLint, gluUnProject, (GLdouble winX, GLdouble winY, GLdouble winZ, const GLdouble *model, const GLdouble *proj, const GLint *view, GLdouble* objX, GLdouble* objY, GLdouble* objZ), (winX, winY, winZ, model, proj, view, objX, objY, objZ)) \
   X(0, GLint, gluScaleImage, (GLenum format, GLsizei wIn, GLsizei hIn, GLenum typeIn, const void *dataIn, GLsizei wOut, GLsizei hOut, GLenum typeOut, void* dataOut), (format, wIn, hIn, typeIn, dataIn, wOut, hOut, typeOut, dataOut)) \
   X(0, GLint, gluBuild1DMipmaps, (GLenum target, GLint internalFormat, GLsizei width, GLenum format, GLenum type, const void *data), (target, internalFormat, width, format, type, data)) \
   X(0, GLint, gluBuild2DMipmaps, (GLenum target, GLint internalFormat, GLsizei width, GLsizei height, GLenum format, GLenum type, const void *data), (target, internalFormat, width, height, format, type, data))

// ARB and EXT entry points, each with the bit of the extension request mask
// that selects it; bound through the context while it is current.
#define KORVAL_GL_EXTENSION_ENTRY_POINTS(X) \
   X(1, void, glActiveTextureARB, (GLenum texture), (texture)) \
   X(1, void, glClientActiveTextureARB, (GLenum texture), (texture)) \
   X(1, void, glMultiTexCoord2fARB, (GLenum target, GLfloat s, GLfloat t), (target, s, t)) \
   X(1, void, glMultiTexCoord2fvARB, (GLenum target, const GLfloat *v), (target, v)) \
   X(2, void, glCompressedTexImage3DARB, (GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height, GLsizei depth, GLint border, GLsizei imageSize, const void *data), (target, level, internalformat, width, height, depth, border, imageSize, data)) \
   X(2, void, glCompressedTexImage2DARB, (GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height, GLint border, GLsizei imageSize, const void *data), (target, level, internalformat, width, height, border, imageSize, data)) \
   X(2, void, glCompressedTexImage1DARB, (GLenum target, GLint level, GLenum internalformat, GLsizei width, GLint border, GLsizei imageSize, const void *data), (target, level, internalformat, width, border, imageSize, data)) \
   X(2, void, glCompressedTexSubImage3DARB, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint zoffset, GLsizei width, GLsizei height, GLsizei depth, GLenum format, GLsizei imageSize, const void *data), (target, level, xoffset, yoffset, zoffset, width, height, depth, format, imageSize, data)) \
   X(2, void, glCompressedTexSubImage2DARB, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format, GLsizei imageSize, const void *data), (target, level, xoffset, yoffset, width, height, format, imageSize, data)) \
   X(2, void, glCompressedTexSubImage1DARB, (GLenum target, GLint level, GLint xoffset, GLsizei width, GLenum format, GLsizei imageSize, const void *data), (target, level, xoffset, width, format, imageSize, data)) \
   X(2, void, glGetCompressedTexImageARB, (GLenum target, GLint level, void *img), (target, level, img)) \
   X(4, void, glLockArraysEXT, (GLint first, GLsizei count), (first, count)) \
   X(4, void, glUnlockArraysEXT, (void), ()) \
   X(8, void, glFogCoordfEXT, (GLfloat coord), (coord)) \
   X(8, void, glFogCoordPointerEXT, (GLenum type, GLsizei stride, const void *pointer), (type, stride, pointer)) \
   X(16, void, glColorTableEXT, (GLenum target, GLenum internalFormat, GLsizei width, GLenum format, GLenum type, const void *table), (target, internalFormat, width, format, type, table)) \
   X(32, void, glVertexArrayRangeNV, (GLsizei length, const void *pointer), (length, pointer)) \
   X(32, void, glFlushVertexArrayRangeNV, (void), ()) \
   X(64, void, glBlendColorEXT, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha)) \
   X(128, void, glBlendEquationEXT, (GLenum mode), (mode))

// The GL-context layer's buffer swap: a pair like the others, so the outline
// mode can put a wrapper in front of it; bound to the application's GL context.
#define KORVAL_GL_CONTEXT_ENTRY_POINTS(X) \
   X(0, GLboolean, glSwapBuffers, (void), ())

// Runs one macro X over all five lists, so an entry point added to any of them reaches every
// expansion made through this one. The lists put no separator between entries, so X has to supply
// its own punctuation: an X that yields "result (*name) parameters;" turns the glEnd line into
// "void (*glEnd)(void);". A name belongs in one list only, or an expansion that declares something
// per name would declare it twice. Only the extension list has nonzero groups, single bits from 1
// to 128, so X can tell its entries from the rest by the group alone.
#define KORVAL_GL_ALL_ENTRY_POINTS(X) \
   KORVAL_GL_CORE_ENTRY_POINTS(X) \
   KORVAL_GL_VERTEX_BUFFER_ENTRY_POINTS(X) \
   KORVAL_GLU_ENTRY_POINTS(X) \
   KORVAL_GL_EXTENSION_ENTRY_POINTS(X) \
   KORVAL_GL_CONTEXT_ENTRY_POINTS(X)
