// Drawing a shape instance: the cross-fade between detail levels, the base
// render state, each object under its node's transform with its visibility,
// animated materials swapped to their frames, and the detail-map modes.
#include "qs/qsShapeInstance.h"

#include "dgl/dgl.h"
#include "platform/glBinding.h"
#include "platform/profiler.h"
#include "qs/qsLastDetail.h"
#include "qs/qsMaterialList.h"
#include "qs/qsRenderState.h"

#include <vector>

namespace
{
// Scratch shared by every instance. renderDetail hands it to mergeVertices before drawing and to
// restoreVertices afterwards, so what it holds belongs to one renderDetail call at a time. It
// grows to the largest mMergeBufferSize met so far.
std::vector<Point3F> gMergeVerts;
std::vector<Point2F> gMergeTVerts;

// Leaves the given unit active and does not set RGB source 0, so the caller must set that straight
// afterwards, before any other unit is selected. Alpha is passed through unchanged from the
// previous unit.
void setCombine(GLenum unit, GLenum function, GLenum source1, GLfloat scale)
{
   glActiveTextureARB(unit);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
   glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, function);
   glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, scale);
   glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_REPLACE);
   glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_PREVIOUS_ARB);
   glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);
   glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
   glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, source1);
   glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB_ARB, GL_SRC_COLOR);
}

// Mode 5: unit 1 gives previous colour x detail texel x 2. Mode 6: unit 1
// moves the detail texel toward grey by the fade, unit 2 multiplies it by
// the base texel (unit 0's, through the crossbar) times 2.
void setUpDetailUnits(QSRender::DetailMapMode mode, F32 fade)
{
   if (mode == QSRender::DetailOneUnit)
   {
      setCombine(GL_TEXTURE1_ARB, GL_MODULATE, GL_TEXTURE, 2.0f);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_PREVIOUS_ARB);
   }
   else if (mode == QSRender::DetailTwoUnits)
   {
      // Interpolation gives source0 * a + source1 * (1 - a), with a taken from the constant's
      // alpha. A texel of 0.9 at a fade of 0.25 becomes 0.9 * 0.25 + 0.5 * 0.75 = 0.6, and at a
      // fade of 0 it is plain 0.5, which unit 2's doubling turns into a factor of 1.
      setCombine(GL_TEXTURE1_ARB, GL_INTERPOLATE_ARB, GL_CONSTANT_ARB, 1.0f);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_TEXTURE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB_ARB, GL_CONSTANT_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB_ARB, GL_SRC_ALPHA);
      const GLfloat grey[4] = {0.5f, 0.5f, 0.5f, fade};
      glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, grey);
      setCombine(GL_TEXTURE2_ARB, GL_MODULATE, GL_TEXTURE0_ARB, 2.0f);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_PREVIOUS_ARB);
   }
   // Later texture calls act on the active unit and expect it to be unit 0.
   glActiveTextureARB(GL_TEXTURE0_ARB);
}

// Walks from the highest extra unit down to unit 1 and then makes unit 0 active again for both
// server and client state. With no extra units it changes nothing.
void undoDetailUnits(S32 units)
{
   for (S32 unit = units; unit >= 1; --unit)
   {
      glActiveTextureARB(GL_TEXTURE0_ARB + unit);
      glDisable(GL_TEXTURE_2D);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
      glMatrixMode(GL_TEXTURE);
      glLoadIdentity();
      glMatrixMode(GL_MODELVIEW);
      glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
   }
   if (units > 0)
   {
      glActiveTextureARB(GL_TEXTURE0_ARB);
      glClientActiveTextureARB(GL_TEXTURE0_ARB);
   }
}

// Front faces are clockwise here, the reverse of GL's default. undoBaseState switches all of this
// off again, so each pass has to call this first.
void setUpArrays()
{
   glEnable(GL_CULL_FACE);
   glFrontFace(GL_CW);
   glEnableClientState(GL_VERTEX_ARRAY);
   glEnableClientState(GL_NORMAL_ARRAY);
   glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

// Reads lightingWasOn from the shared render state, so it must run after renderDetail has recorded
// that value. The rest goes to fixed values, not to what the caller had set: culling, blending and
// texturing end up off and depth writes on.
void undoBaseState()
{
   QSRender::State& state = QSRender::state();
   undoDetailUnits(QSRender::extraDetailUnits());
   glDisableClientState(GL_VERTEX_ARRAY);
   glDisableClientState(GL_NORMAL_ARRAY);
   glDisableClientState(GL_TEXTURE_COORD_ARRAY);
   glDisable(GL_CULL_FACE);
   glFrontFace(GL_CCW);
   glDisable(GL_BLEND);
   glDisable(GL_TEXTURE_2D);
   glDepthMask(GL_TRUE);
   if (state.lightingWasOn)
      glEnable(GL_LIGHTING);
   else
      glDisable(GL_LIGHTING);
}
} // namespace

void QSShapeInstance::render()
{
   if (!mShape || mCurrentDetail < 0 || mCurrentDetail >= mShape->mNumDetails)
      return;
   PROFILE_SCOPE(QSShapeInstanceRender);
   const S32 level = mCurrentDetail;
   // A following level with a size of 0 or less is not a level to fade into.
   const bool hasNext = level + 1 < mShape->mNumDetails && mShape->mDetails[level + 1].size > 0;
   // setFadeAlpha changes the instance's own fade for each draw, so the value from before is kept
   // and put back after the loop.
   const F32 saved = mFadeAlpha;
   QSRender::FadeDraw draws[2];
   const U32 count = QSRender::crossFadeDraws(mShape->mAlphaIn[level], mShape->mAlphaOut[level], mCurrentIntraDetail,
                                              mDrawTranslucent ? mFadeAlpha : 1.0f, hasNext, draws);
   for (U32 i = 0; i < count; ++i)
   {
      setFadeAlpha(draws[i].fade);
      if (draws[i].next)
         renderDetail(level + 1, 0.0f, nullptr);
      else
         renderDetail(level, mCurrentIntraDetail, nullptr);
   }
   setFadeAlpha(saved);
}

// Draws the objects of one sub-shape at one object detail. renderDetail calls it once for the
// normal pass and again for a separate detail-map pass, so everything it changes in the shared
// state is put back for the next object.
void QSShapeInstance::renderObjects(S32 subShape, S32 objectDetail)
{
   QSRender::State& state = QSRender::state();
   const S32 first = mShape->mSubShapeFirstObject[subShape];
   const S32 end = first + mShape->mSubShapeNumObjects[subShape];
   glMatrixMode(GL_MODELVIEW);
   // A flag is needed beside pushedNode because -1 is also the index of an object without a node.
   bool pushed = false;
   S32 pushedNode = -1;
   for (S32 i = first; i < end; ++i)
   {
      MeshObjectInstance& object = mMeshObjects[size_t(i)];
      if (object.visible <= 0.01f || !object.getMesh(objectDetail))
         continue;
      // Neighbouring objects on the same node share one pushed matrix: nodes 2, 2, 5 cost two
      // pushes. The old matrix is popped before the next is pushed, so node transforms never stack
      // on one another, and the last is popped after the loop.
      if (!pushed || object.nodeIndex != pushedNode)
      {
         if (pushed)
            glPopMatrix();
         glPushMatrix();
         if (object.nodeIndex >= 0 && size_t(object.nodeIndex) < mNodeTransforms.size())
            DGL::multiplyCurrentMatrix(&mNodeTransforms[size_t(object.nodeIndex)]);
         pushed = true;
         pushedNode = object.nodeIndex;
      }
      if (object.visible > 0.99f)
         object.render(objectDetail, mMaterialList);
      else
      {
         // Partly visible objects, between 0.01 and 0.99, are forced translucent for this one
         // draw. The material and alpha are refreshed both before and after it, so that neither
         // this object nor the next is drawn with the other's settings.
         state.visibility = object.visible;
         state.forceTranslucent = true;
         QSRender::resetMaterial();
         QSRender::updateAlpha();
         object.render(objectDetail, mMaterialList);
         state.visibility = 1;
         // Goes back to the whole shape's setting, not to false, since a fading shape stays
         // translucent throughout.
         state.forceTranslucent = state.translucentDraw;
         QSRender::resetMaterial();
         QSRender::updateAlpha();
      }
   }
   if (pushed)
      glPopMatrix();
}

void QSShapeInstance::renderDetail(S32 detail, F32 intraDetail, const Point3F* scale)
{
   if (!mShape || detail < 0 || detail >= mShape->mNumDetails)
      return;
   const QSShape::Detail& level = mShape->mDetails[detail];
   const S32 subShape = level.subShapeNum;
   const S32 objectDetail = level.objectDetailNum;
   // A negative sub-shape marks a billboard level. It is drawn by its own object, needs none of
   // the state below, and draws nothing if no billboard exists for the level.
   if (subShape < 0)
   {
      PROFILE_SCOPE(QSShapeInstanceRenderBillboards);
      if (U32(detail) < mShape->mBillboardDetails.count() && mShape->mBillboardDetails[U32(detail)])
         mShape->mBillboardDetails[U32(detail)]->render(mDrawTranslucent ? mFadeAlpha : 1.0f, scale);
      return;
   }
   if (subShape >= mShape->mNumSubShapes)
      return;

   gGLCapabilities.metricsBucket = 3;
   QSRender::State& state = QSRender::state();
   // Starting from a default State keeps settings of the previously drawn shape from leaking in.
   // The pointers set next are borrowed, and nodeTransforms is cleared at the end.
   state = QSRender::State();
   state.nodeTransforms = mNodeTransforms.data();
   state.intraDetail = intraDetail;
   state.scale = scale;
   state.translucentDraw = mDrawTranslucent;
   state.forceTranslucent = mDrawTranslucent;
   state.fade = mDrawTranslucent ? mFadeAlpha : 1.0f;

   // Both buffers are always resized together, so testing one is enough.
   if (gMergeVerts.size() < size_t(mShape->mMergeBufferSize))
   {
      gMergeVerts.resize(size_t(mShape->mMergeBufferSize));
      gMergeTVerts.resize(size_t(mShape->mMergeBufferSize));
   }
   forEachLevelMesh(level, [intraDetail](S32, QSMesh* mesh) {
      mesh->mergeVertices(intraDetail, gMergeVerts.data(), gMergeTVerts.data());
   });

   if (mMaterialList)
   {
      PROFILE_SCOPE(QSShapeInstanceMaterials);
      for (const IflInstance& ifl : mIflMaterialInstances)
      {
         // The frame's texture is copied into the slot that the meshes refer to. With slot 2,
         // firstFrame 5 and frame 3, entry 8 is copied over entry 2. A negative slot turns into a
         // huge unsigned number and fails the size test, and the 64-bit sum cannot overflow.
         const U32 slot = U32(ifl.material->materialSlot);
         const S64 frame = S64(ifl.material->firstFrame) + (ifl.frame > 0 ? ifl.frame : 0);
         if (slot < mMaterialList->size() && frame >= 0 && frame < S64(mMaterialList->size()) && frame != slot)
         {
            mMaterialList->materialTexture(slot) = mMaterialList->materialTexture(U32(frame));
            mMaterialList->setMaterialName(slot, mMaterialList->materialName(U32(frame)));
         }
      }
   }

   const QSRender::Capabilities caps{gGLCapabilities.arbMultitexture, gGLCapabilities.extTextureEnvCombine,
                                     gGLCapabilities.maxTextureUnits};
   state.detailMode = QSRender::selectDetailMapMode(detail, mLastDetailMapped, intraDetail, caps, &state.detailFade);

   setUpArrays();
   glDisable(GL_TEXTURE_2D);
   glDisable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   glDepthMask(GL_TRUE);
   // Must be read before the separate pass turns lighting off, as both undoBaseState calls rely on
   // it.
   state.lightingWasOn = glIsEnabled(GL_LIGHTING) != 0;
   setUpDetailUnits(state.detailMode, state.detailFade);
   QSRender::updateAlpha();

   renderObjects(subShape, objectDetail);
   undoBaseState();

   if (state.detailMode == QSRender::DetailSeparatePass)
   {
      setUpArrays();
      glEnable(GL_TEXTURE_2D);
      glEnable(GL_BLEND);
      // This blend gives source * destination + destination * source, twice their product, so a
      // source of 0.5 leaves the pixel as it was.
      glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
      glDisable(GL_LIGHTING);
      glDepthMask(GL_FALSE);
      GLint depthFunction = GL_LESS;
      glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
      // The same geometry is drawn again at the same depth, which GL_LESS would reject.
      glDepthFunc(GL_LEQUAL);
      // The texel moves toward grey by the fade: vertex colour g, environment
      // colour 1 - g, blended by the texel.
      const F32 g = (1.0f - state.detailFade) * 0.5f;
      // The GL_BLEND environment gives g * (1 - texel) + (1 - g) * texel. At a fade of 1, g is 0
      // and the texel comes through whole; at 0.5, g is 0.25 and a texel of 1 becomes 0.75; at 0,
      // the result is 0.5 for any texel. Lighting has to be off for the vertex colour to count.
      const GLfloat environment[4] = {1.0f - g, 1.0f - g, 1.0f - g, 1.0f};
      glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, environment);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
      glColor4f(g, g, g, 1.0f);
      state.detailPass = true;
      QSRender::resetMaterial();
      renderObjects(subShape, objectDetail);
      state.detailPass = false;
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
      glMatrixMode(GL_TEXTURE);
      glLoadIdentity();
      glMatrixMode(GL_MODELVIEW);
      glDepthFunc(GLenum(depthFunction));
      state.detailMode = QSRender::NoDetailMap;
      undoBaseState();
   }

   if (intraDetail < 1.0f)
      forEachLevelMesh(level, [](S32, QSMesh* mesh) { mesh->restoreVertices(gMergeVerts.data(), gMergeTVerts.data()); });
   state.nodeTransforms = nullptr;
   gGLCapabilities.metricsBucket = 0;
}
