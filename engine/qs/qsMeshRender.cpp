// Drawing meshes: the standard mesh's client arrays and primitives, the
// billboard turn, vertex merging between detail levels, skinning, and the
// sorted mesh's walk of its cluster planes.
#include "qs/qsMesh.h"

#include "dgl/dgl.h"
#include "platform/glBinding.h"
#include "qs/qsRenderState.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// The skins' results and the merged normals, shared by every mesh drawn.
std::vector<Point3F> gSkinVerts;
// Grown together with gSkinVerts in updateSkin, which tests the size of gSkinVerts alone, so the
// two must keep equal sizes.
std::vector<Point3F> gSkinNorms;
// The untouched merge normals from the constructor of MergedNormals to its destructor. There is
// one such buffer, so two of these objects must not be alive at once.
std::vector<Point3F> gSavedNorms;
// One matrix per initial transform, rebuilt by each updateSkin call and indexed by mBoneIndex.
std::vector<Matrix4F> gBones;

Point3F normalised(const Point3F& v)
{
   // A zero vector comes back unchanged instead of being divided by its length.
   const F32 length = v.length();
   return length > 0 ? v * (1.0f / length) : v;
}

// An approximate 1 / sqrt(x): the float's bits, then two Newton steps (one
// leaves normals up to 0.2 % short of unit length).
F32 fastInverseSqrt(F32 x)
{
   // x must be above zero. For x = 4 the first guess is about 0.4831, the first step gives about
   // 0.4992 and the second about 0.499998, against an exact 0.5.
   U32 bits;
   std::memcpy(&bits, &x, sizeof(bits));
   bits = 0x5F375A84u - (bits >> 1);
   F32 y;
   std::memcpy(&y, &bits, sizeof(y));
   y = y * (1.5f - y * y * x * 0.5f);
   return y * (1.5f - y * y * x * 0.5f);
}

bool fits(S64 first, S64 count, U32 size)
{
   // The sum is taken in 64 bits, so large S32 inputs cannot wrap past the test. Vertices 20 to 29
   // (first 20, count 10) fit a size of 30 but not one of 29.
   return first >= 0 && count >= 0 && first + count <= S64(size);
}

// Where the camera sits in the space of the current modelview matrix.
Point3F cameraInModelSpace()
{
   // The camera is the origin of eye space, so its model position is the inverse 3 x 3 block times
   // the negated translation. A full inverse is used because a scaled matrix cannot simply be
   // transposed. With no rotation and a translation of (0, 0, -10) the result is (0, 0, 10).
   Matrix4F mv;
   DGL::readModelviewMatrix(&mv);
   const F32* m = mv.m;
   const F32 c00 = m[5] * m[10] - m[6] * m[9], c01 = m[6] * m[8] - m[4] * m[10], c02 = m[4] * m[9] - m[5] * m[8];
   const F32 det = m[0] * c00 + m[1] * c01 + m[2] * c02;
   // A matrix flattened to a plane or less has no inverse; the default point is returned instead
   // of dividing by zero.
   if (det == 0)
      return Point3F();
   const F32 inv = 1.0f / det;
   // Rows of the inverse 3 x 3 block (the transposed cofactors).
   const F32 r[9] = {c00 * inv,
                     (m[2] * m[9] - m[1] * m[10]) * inv,
                     (m[1] * m[6] - m[2] * m[5]) * inv,
                     c01 * inv,
                     (m[0] * m[10] - m[2] * m[8]) * inv,
                     (m[2] * m[4] - m[0] * m[6]) * inv,
                     c02 * inv,
                     (m[1] * m[8] - m[0] * m[9]) * inv,
                     (m[0] * m[5] - m[1] * m[4]) * inv};
   // The matrix is stored by rows, so the translation is the last element of the first three rows.
   const Point3F t(m[3], m[7], m[11]);
   return Point3F(-(r[0] * t.x + r[1] * t.y + r[2] * t.z), -(r[3] * t.x + r[4] * t.y + r[5] * t.z),
                  -(r[6] * t.x + r[7] * t.y + r[8] * t.z));
}

void setDetailTexCoords(const Point2F* tverts)
{
   const S32 units = QSRender::extraDetailUnits();
   // Unit 0 has its coordinates from drawArrays already; the extra units repeat the same array.
   for (S32 unit = 1; unit <= units; ++unit)
   {
      glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
      glTexCoordPointer(2, GL_FLOAT, 0, tverts);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
   }
   // Later glTexCoordPointer calls act on the active client unit, so unit 0 must be selected
   // again.
   if (units > 0)
      glClientActiveTextureARB(GL_TEXTURE0_ARB);
}

// The merge vertices' normals moved like their positions for one draw.
class MergedNormals
{
public:
   MergedNormals(QSMesh& mesh, Point3F* norms) : mMesh(mesh), mNorms(norms)
   {
      const F32 c = QSRender::state().intraDetail;
      // The constructor also tests the normal count, which canMerge does not cover.
      if (!norms || c >= 1.0f || !mesh.canMerge() || mesh.mNumNorms < U32(mesh.mVertsPerFrame))
      {
         // A null mNorms tells the destructor that nothing was saved and nothing is to be put
         // back.
         mNorms = nullptr;
         return;
      }
      const U32 m = mesh.mNumMergeIndices;
      const U32 first = U32(mesh.mVertsPerFrame) - m;
      gSavedNorms.assign(norms + first, norms + first + m);
      for (U32 j = 0; j < m; ++j)
      {
         const U32 target = mesh.mMergeIndices[j];
         // A target may itself be a merge vertex that this loop has already moved, so its normal
         // is then read from the saved copy. With 10 vertices per frame and 3 merge indices, first
         // is 7, and target 8 is read from gSavedNorms[1].
         const Point3F to = target >= first ? gSavedNorms[target - first] : norms[target];
         norms[first + j] = gSavedNorms[j] * c + to * (1.0f - c);
      }
   }
   ~MergedNormals()
   {
      // Finds the same range as the constructor, so the mesh's counts must not change in between.
      if (mNorms)
         std::memcpy(mNorms + (U32(mMesh.mVertsPerFrame) - mMesh.mNumMergeIndices), gSavedNorms.data(),
                     gSavedNorms.size() * sizeof(Point3F));
   }

private:
   QSMesh& mMesh;
   Point3F* mNorms;
};
} // namespace

void QSMesh::applyBillboard() const
{
   // The current matrix is overwritten below, so callers push it beforehand and pop it after
   // drawing.
   if (!(mMeshType & Billboard))
      return;
   Matrix4F mv;
   DGL::readModelviewMatrix(&mv);
   if (mMeshType & BillboardZAxis)
   {
      // The mesh turns about its own z axis only: column 2 is kept and the other two are rebuilt
      // at right angles to it.
      Point3F z;
      mv.getColumn(2, z);
      Point3F x, y;
      // When z runs nearly along the eye's y axis, its x and z parts are too small to give a
      // steady direction, so y is built first from the y and z parts.
      if (std::fabs(z.y) < 0.99f)
      {
         x = normalised(Point3F(z.z, 0, -z.x));
         crossProduct(z, x, y);
      }
      else
      {
         y = normalised(Point3F(0, z.z, -z.y));
         crossProduct(y, z, x);
      }
      mv.setColumn(0, x);
      mv.setColumn(1, y);
   }
   else
   {
      // An identity block makes the mesh face the eye squarely; the translation column stays, so
      // its position is kept.
      mv.setColumn(0, Point3F(1, 0, 0));
      mv.setColumn(1, Point3F(0, 1, 0));
      mv.setColumn(2, Point3F(0, 0, 1));
   }
   // The columns written above carry no scale, so the instance's scale is multiplied in here, x
   // into column 0, y into column 1 and z into column 2.
   if (const Point3F* scale = QSRender::state().scale)
   {
      const F32 factors[3] = {scale->x, scale->y, scale->z};
      for (U32 column = 0; column < 3; ++column)
         for (U32 row = 0; row < 3; ++row)
            mv.m[row * 4 + column] *= factors[column];
   }
   DGL::setCurrentMatrix(&mv);
}

void QSMesh::drawArrays(const Point3F* verts, const Point3F* norms, const Point2F* tverts, S32 count)
{
   glVertexPointer(3, GL_FLOAT, 0, verts);
   glNormalPointer(GL_FLOAT, 0, norms);
   glTexCoordPointer(2, GL_FLOAT, 0, tverts);
   setDetailTexCoords(tverts);
   // Locking promises GL that these vertices stay unchanged until glUnlockArraysEXT, which the
   // calling render method must issue after its last primitive.
   if (gGLCapabilities.extCompiledVertexArray)
      glLockArraysEXT(0, count);
}

void QSMesh::drawPrimitive(const QSPrimitive& primitive, QSMaterialList* materials)
{
   if (!QSRender::beginPrimitive(primitive.matIndex, materials))
      return;
   const GLenum mode = GLenum(4 + (S32(primitive.matIndex) >> 30));
   // The indices count from the start of the frame, since drawArrays was handed pointers to the
   // frame's first vertex.
   glDrawElements(mode, primitive.numElements, GL_UNSIGNED_SHORT, mIndices + primitive.start);
}

bool QSMesh::canMerge() const
{
   // The merge vertices are the last ones of frame 0. These tests keep mVertsPerFrame -
   // mNumMergeIndices from wrapping below zero and make sure a whole frame of positions and
   // texture coordinates exists. A negative mVertsPerFrame becomes a huge U32 and fails against
   // mNumVerts.
   return getMeshType() == QSMeshStandard && mVerts && mNumMergeIndices > 0 &&
          mNumMergeIndices <= U32(mVertsPerFrame) && U32(mVertsPerFrame) <= mNumVerts &&
          U32(mVertsPerFrame) <= mNumTVerts;
}

void QSMesh::render(S32 frame, S32 matFrame, QSMaterialList* materials)
{
   const S64 vpf = mVertsPerFrame;
   if (vpf <= 0 || frame < 0 || matFrame < 0 || !fits(S64(frame) * vpf, vpf, mNumVerts) ||
       !fits(S64(frame) * vpf, vpf, mNumNorms) || !fits(S64(matFrame) * vpf, vpf, mNumTVerts))
      return;
   const bool billboard = (mMeshType & Billboard) != 0;
   if (billboard)
   {
      glPushMatrix();
      applyBillboard();
   }
   {
      // The normals must be blended before the arrays are locked and put back after they are
      // unlocked; the enclosing block ends the object's life at that point.
      MergedNormals merged(*this, mNorms);
      drawArrays(mVerts + frame * vpf, mNorms + frame * vpf, mTVerts + matFrame * vpf, S32(vpf));
      for (U32 i = 0; i < mNumPrimitives; ++i)
         drawPrimitive(mPrimitives[i], materials);
      if (gGLCapabilities.extCompiledVertexArray)
         glUnlockArraysEXT();
   }
   if (billboard)
      glPopMatrix();
}

void QSMesh::mergeVertices(F32 intraDetail, Point3F* mergeVerts, Point2F* mergeTVerts)
{
   // At 1 or above the vertices stay where they are and nothing is saved.
   if (intraDetail >= 1.0f || !canMerge())
      return;
   const U32 m = mNumMergeIndices;
   const U32 first = U32(mVertsPerFrame) - m;
   Point3F* savedVerts = mergeVerts + mMergeBufferStart;
   Point2F* savedTVerts = mergeTVerts + mMergeBufferStart;
   // The originals are copied out before the loop, which both blends from them and overwrites them
   // in the mesh.
   std::memcpy(savedVerts, mVerts + first, m * sizeof(Point3F));
   std::memcpy(savedTVerts, mTVerts + first, m * sizeof(Point2F));
   const F32 c = intraDetail;
   for (U32 j = 0; j < m; ++j)
   {
      const U32 target = mMergeIndices[j];
      // As with the normals, a target among the merge vertices is read from the saved copy, so the
      // result does not depend on loop order. With c = 0.75, a vertex at x = 2 whose target is at
      // x = 6 moves to 1.5 + 1.5 = 3.
      const Point3F to = target >= first ? savedVerts[target - first] : mVerts[target];
      const Point2F toT = target >= first ? savedTVerts[target - first] : mTVerts[target];
      mVerts[first + j] = savedVerts[j] * c + to * (1.0f - c);
      mTVerts[first + j] = Point2F(savedTVerts[j].x * c + toT.x * (1.0f - c), savedTVerts[j].y * c + toT.y * (1.0f - c));
   }
}

void QSMesh::restoreVertices(const Point3F* mergeVerts, const Point2F* mergeTVerts)
{
   // Valid only after a mergeVertices call with intraDetail below 1, since that is what fills the
   // buffer range read here.
   if (!canMerge())
      return;
   const U32 m = mNumMergeIndices;
   const U32 first = U32(mVertsPerFrame) - m;
   std::memcpy(mVerts + first, mergeVerts + mMergeBufferStart, m * sizeof(Point3F));
   std::memcpy(mTVerts + first, mergeTVerts + mMergeBufferStart, m * sizeof(Point2F));
}

void QSSkinMesh::updateSkin(const Matrix4F* nodeTransforms)
{
   const U32 count = mNumInitialVerts;
   // The buffers grow and do not shrink. Growing may move them, which leaves the pointers held by
   // skins updated earlier invalid.
   if (gSkinVerts.size() < count)
   {
      gSkinVerts.resize(count);
      gSkinNorms.resize(count);
   }
   gBones.resize(mNumInitialTransforms);
   for (U32 i = 0; i < mNumInitialTransforms; ++i)
   {
      // A bone without a node index starts from a default matrix instead of reading past
      // mNodeIndex.
      gBones[i] = i < mNumNodeIndices ? nodeTransforms[mNodeIndex[i]] : Matrix4F();
      gBones[i].multiplyBy(mInitialTransforms[i]);
   }
   S32 previous = -1;
   for (U32 i = 0; i < mNumWeights; ++i)
   {
      const S32 vertex = mVertexIndex[i];
      const Matrix4F& bone = gBones[size_t(mBoneIndex[i])];
      Point3F p, n;
      bone.transformPoint(mInitialVerts[vertex], p);
      bone.rotateVector(mInitialNorms[vertex], n);
      // The first weight of a run clears the vertex, so the weights of one vertex must stand
      // together; if it came up again later, its earlier sum would be lost.
      if (vertex != previous)
      {
         gSkinVerts[size_t(vertex)] = Point3F();
         gSkinNorms[size_t(vertex)] = Point3F();
         previous = vertex;
      }
      // Weighted sum over the bones: x = 4 at weight 0.75 and x = 8 at weight 0.25 give 3 + 2 = 5.
      gSkinVerts[size_t(vertex)] = gSkinVerts[size_t(vertex)] + p * mWeight[i];
      gSkinNorms[size_t(vertex)] = gSkinNorms[size_t(vertex)] + n * mWeight[i];
   }
   for (U32 i = 0; i < count; ++i)
   {
      const F32 lengthSquared = gSkinNorms[i].lengthSquared();
      // Normals of length 0.1 or less, as when bones nearly cancel out, are left alone; this also
      // keeps zero away from fastInverseSqrt.
      if (lengthSquared > 0.01f)
         gSkinNorms[i] = gSkinNorms[i] * fastInverseSqrt(lengthSquared);
   }
   mVerts = gSkinVerts.data();
   mNorms = gSkinNorms.data();
   // The counts come from this skin, as the shared buffers may be longer after a larger one.
   mNumVerts = mNumNorms = count;
}

void QSSkinMesh::render(S32 frame, S32 matFrame, QSMaterialList* materials)
{
   if (mVertsPerFrame <= 0 || !QSRender::state().nodeTransforms)
      return;
   // Must come first: QSMesh::render tests the frame against the counts and draws from the
   // pointers set here.
   updateSkin(QSRender::state().nodeTransforms);
   QSMesh::render(frame, matFrame, materials);
}

void QSSortedMesh::render(S32 frame, S32 matFrame, QSMaterialList* materials)
{
   if (frame < 0 || matFrame < 0 || U32(frame) >= mNumFirstVerts || U32(frame) >= mNumNumVerts ||
       U32(frame) >= mNumStartClusters || U32(frame) >= mNumFirstTVerts || U32(matFrame) >= mNumFirstTVerts)
      return;
   const S32 firstVert = mFirstVerts[frame];
   const S32 count = mNumVertsPerFrame[frame];
   // Material frame 0 takes the texture coordinates that belong to the vertex frame; another one
   // selects its own start. The length is the vertex frame's count either way.
   const S32 firstTVert = matFrame ? mFirstTVerts[matFrame] : mFirstTVerts[frame];
   if (count <= 0 || !fits(firstVert, count, mNumVerts) || !fits(firstVert, count, mNumNorms) ||
       !fits(firstTVert, count, mNumTVerts))
      return;

   const bool billboard = (mMeshType & Billboard) != 0;
   if (billboard)
   {
      glPushMatrix();
      applyBillboard();
   }
   // Read after the billboard turn, so that the camera is in the same space as the cluster planes
   // being drawn.
   const Point3F camera = cameraInModelSpace();
   drawArrays(mVerts + firstVert, mNorms + firstVert, mTVerts + firstTVert, count);
   if (mAlwaysWriteDepth)
      glDepthMask(GL_TRUE);

   // A negative start cluster or link ends the walk.
   S32 cluster = mStartCluster[frame];
   // A loop in the links ends after as many steps as there are clusters.
   for (U32 steps = 0; cluster >= 0 && U32(cluster) < mNumClusters && steps < mNumClusters; ++steps)
   {
      const QSCluster& c = mClusters[cluster];
      for (S32 p = c.startPrimitive; p < c.endPrimitive; ++p)
      {
         const U32 before = QSRender::state().materialWord;
         drawPrimitive(mPrimitives[p], materials);
         // A changed material word means another material was set up, which may have altered the
         // depth mask, so writing is switched on again.
         if (mAlwaysWriteDepth && QSRender::state().materialWord != before)
            glDepthMask(GL_TRUE);
      }
      // The side of the plane the camera is on picks the next cluster, which gives the drawing
      // order for this view. With normal (0, 0, 1) and k = 2, a camera at z = 5 goes to
      // frontCluster and one at z = 2 or lower to backCluster.
      cluster = dotProduct(c.normal, camera) > c.k ? c.frontCluster : c.backCluster;
   }
   if (gGLCapabilities.extCompiledVertexArray)
      glUnlockArraysEXT();
   // Depth writing was forced on above; after a translucent last material it is switched off
   // again.
   if (mAlwaysWriteDepth && QSRender::state().lastTranslucent)
      glDepthMask(GL_FALSE);
   if (billboard)
      glPopMatrix();
}
