// The four mesh kinds of a 3-D shape: the standard mesh, the skin, the sorted
// mesh and the decal mesh. Their data lives in the shape's memory block; here
// are their block forms (read with assemble, written back with writeBlock),
// their checks, polygon counts and bounds.
#pragma once

#include "core/tVector.h"
#include "math/box3.h"
#include "math/matrix4.h"
#include "math/point2.h"
#include "math/point3.h"
#include "math/point4.h"
#include "platform/types.h"

class QSMaterialList;
class QSShapeAlloc;

// A float from a file truncated toward zero, held inside S32 (NaN gives the
// lowest value, so it never passes for a size or a length).
inline S32 truncateToS32(F32 value)
{
   if (!(value > -2147483648.0f))
      return S32(-2147483647 - 1);
   if (value >= 2147483648.0f)
      return 2147483647;
   return S32(value);
}

enum QSMeshType : U32
{
   QSMeshStandard = 0,
   QSMeshSkin = 1,
   QSMeshDecal = 2,
   QSMeshSorted = 3,
   QSMeshNull = 4,
};

struct QSPrimitive
{
   static const U32 MaterialMask = 0x0FFFFFFF;
   static const U32 NoMaterial = 0x10000000;
   static const U32 TypeMask = 0xC0000000;
   static const U32 Strip = 0x40000000;

   S16 start;
   S16 numElements;
   U32 matIndex;
};

// The arrays a mesh of type 0, 1 or 3 offers to later meshes that name it as
// their parent.
struct QSMeshSharedArrays
{
   bool present = false;
   const Point3F* verts = nullptr;
   U32 numVerts = 0;
   const Point2F* tverts = nullptr;
   U32 numTVerts = 0;
   const Point3F* norms = nullptr;
   U32 numNorms = 0;
   const U8* encodedNorms = nullptr;
   U32 numEncodedNorms = 0;
   // Skins only.
   const Point3F* initialVerts = nullptr;
   U32 numInitialVerts = 0;
   const Point3F* initialNorms = nullptr;
   U32 numInitialNorms = 0;
   const Matrix4F* initialTransforms = nullptr;
   U32 numInitialTransforms = 0;
   const S32* vertexIndex = nullptr;
   const S32* boneIndex = nullptr;
   const F32* weight = nullptr;
   U32 numWeights = 0;
   const S32* nodeIndex = nullptr;
   U32 numNodeIndices = 0;
};

// What a mesh reads besides its own block.
struct QSMeshReadContext
{
   S32 version = 0;
   S32 meshIndex = 0;
   // One entry per earlier mesh.
   const Vector<QSMeshSharedArrays>* shared = nullptr;
};

// What the checks compare a mesh's values with.
struct QSMeshLimits
{
   U32 materialCount = 0;
   U32 nodeCount = 0;
};

class QSMesh
{
public:
   static const U32 TypeMask = 0x7;
   static const U32 Billboard = 0x80000000;
   static const U32 BillboardZAxis = 0x20000000;
   static const U32 HasDetailTexture = 0x40000000;
   static const U32 UseEncodedNormals = 0x10000000;
   static const S32 MaxKeptIndices = 32767;

   QSMesh() { mMeshType = QSMeshStandard; }
   virtual ~QSMesh() = default;
   QSMesh(const QSMesh&) = delete;
   QSMesh& operator=(const QSMesh&) = delete;

   U32 getMeshType() const { return mMeshType & TypeMask; }

   // frame < 0 takes every vertex; no vertices gives all zeros.
   virtual void computeBounds(const Matrix4F& transform, Box3F& bounds, S32 frame, Point3F* center,
                              F32* radius) const;
   virtual S32 getNumPolys() const;
   // Reads the block; false (and the allocator failed) for a bad one.
   virtual bool assemble(QSShapeAlloc& alloc, const QSMeshReadContext& context);
   virtual void writeBlock(QSShapeAlloc& alloc, S32 version) const;
   // Every index the mesh holds against its own arrays and the shape's.
   virtual bool check(const QSMeshLimits& limits) const;
   // What later meshes naming this one as parent share.
   virtual void recordShared(QSMeshSharedArrays& shared) const;

   // Draws the frame's vertices with the material frame's texture
   // coordinates through the render state of the instance drawing
   // (qsRenderState.h); a frame outside the mesh draws nothing.
   virtual void render(S32 frame, S32 matFrame, QSMaterialList* materials);
   // Sets the coverage bits (rows of dimension / 32 words) of the frame's
   // triangles projected to integers: x from the projection's row 0, y from
   // its row 2, each clamped into the image. Nothing when the first
   // primitive's material is translucent or the dimension is no multiple of
   // 32.
   virtual void rasterize(S32 frame, const Matrix4F& projection, S32 dimension, U32* bits,
                          const QSMaterialList* materials);
   // Moves the merge vertices of frame 0 toward their targets by the
   // intra-detail position, saving them in the merge buffer at the mesh's
   // start; restoreVertices puts them back.
   void mergeVertices(F32 intraDetail, Point3F* mergeVerts, Point2F* mergeTVerts);
   void restoreVertices(const Point3F* mergeVerts, const Point2F* mergeTVerts);
   // Whether merging applies to this mesh.
   bool canMerge() const;

   U32 mMeshType;
   Box3F mBounds;
   Point3F mCenter;
   F32 mRadius = 0;
   S32 mParentMesh = -1;
   S32 mNumFrames = 0;
   S32 mNumMatFrames = 0;
   S32 mVertsPerFrame = 0;

   Point3F* mVerts = nullptr;
   U32 mNumVerts = 0;
   Point3F* mNorms = nullptr;
   U32 mNumNorms = 0;
   Point2F* mTVerts = nullptr;
   U32 mNumTVerts = 0;
   QSPrimitive* mPrimitives = nullptr;
   U32 mNumPrimitives = 0;
   U8* mEncodedNorms = nullptr;
   U32 mNumEncodedNorms = 0;
   U16* mIndices = nullptr;
   U32 mNumIndices = 0;
   U16* mMergeIndices = nullptr;
   U32 mNumMergeIndices = 0;

   S32 mVertexBufferOffset = -1;
   S32 mMergeBufferStart = 0;

protected:
   // The frame's arrays handed to GL and each primitive drawn.
   void drawArrays(const Point3F* verts, const Point3F* norms, const Point2F* tverts, S32 count);
   void drawPrimitive(const QSPrimitive& primitive, QSMaterialList* materials);
   // The billboard turn of the modelview matrix, when the mesh is one.
   void applyBillboard() const;

   // The checks of the standard part; the sorted mesh checks its indices per frame.
   bool checkStandard(const QSMeshLimits& limits, bool checkIndexValues) const;
   void writeStandard(QSShapeAlloc& alloc, S32 version) const;
};

class QSSkinMesh : public QSMesh
{
public:
   QSSkinMesh() { mMeshType = QSMeshSkin; }

   void computeBounds(const Matrix4F& transform, Box3F& bounds, S32 frame, Point3F* center,
                      F32* radius) const override;
   bool assemble(QSShapeAlloc& alloc, const QSMeshReadContext& context) override;
   void writeBlock(QSShapeAlloc& alloc, S32 version) const override;
   bool check(const QSMeshLimits& limits) const override;
   void recordShared(QSMeshSharedArrays& shared) const override;
   void render(S32 frame, S32 matFrame, QSMaterialList* materials) override;
   // Skinned by the node transforms of the instance drawing first.
   void rasterize(S32 frame, const Matrix4F& projection, S32 dimension, U32* bits,
                  const QSMaterialList* materials) override;

   // Positions and normals from the node transforms (one per shape node):
   // the mesh's arrays point at the shared scratch results afterwards, valid
   // until the next skin is updated.
   void updateSkin(const Matrix4F* nodeTransforms);

   Point3F* mInitialVerts = nullptr;
   U32 mNumInitialVerts = 0;
   Point3F* mInitialNorms = nullptr;
   U32 mNumInitialNorms = 0;
   Matrix4F* mInitialTransforms = nullptr;
   U32 mNumInitialTransforms = 0;
   S32* mVertexIndex = nullptr;
   S32* mBoneIndex = nullptr;
   F32* mWeight = nullptr;
   U32 mNumWeights = 0;
   S32* mNodeIndex = nullptr;
   U32 mNumNodeIndices = 0;
};

struct QSCluster
{
   S32 startPrimitive;
   S32 endPrimitive;
   Point3F normal;
   F32 k;
   S32 frontCluster;
   S32 backCluster;
};

class QSSortedMesh : public QSMesh
{
public:
   QSSortedMesh() { mMeshType = QSMeshSorted; }

   S32 getNumPolys() const override;
   bool assemble(QSShapeAlloc& alloc, const QSMeshReadContext& context) override;
   void writeBlock(QSShapeAlloc& alloc, S32 version) const override;
   bool check(const QSMeshLimits& limits) const override;
   void render(S32 frame, S32 matFrame, QSMaterialList* materials) override;

   QSCluster* mClusters = nullptr;
   U32 mNumClusters = 0;
   S32* mStartCluster = nullptr;
   U32 mNumStartClusters = 0;
   S32* mFirstVerts = nullptr;
   U32 mNumFirstVerts = 0;
   S32* mNumVertsPerFrame = nullptr;
   U32 mNumNumVerts = 0;
   S32* mFirstTVerts = nullptr;
   U32 mNumFirstTVerts = 0;
   bool mAlwaysWriteDepth = false;
};

class QSDecalMesh
{
public:
   bool assemble(QSShapeAlloc& alloc, S32 version);
   void writeBlock(QSShapeAlloc& alloc, S32 version) const;
   bool check(const QSMeshLimits& limits) const;

   QSMesh* mTargetMesh = nullptr;
   QSPrimitive* mPrimitives = nullptr;
   U32 mNumPrimitives = 0;
   U16* mIndices = nullptr;
   U32 mNumIndices = 0;
   S32* mStartPrimitive = nullptr;
   U32 mNumStartPrimitives = 0;
   Point4F* mTexGenS = nullptr;
   U32 mNumTexGenS = 0;
   Point4F* mTexGenT = nullptr;
   U32 mNumTexGenT = 0;
   S32 mMaterialIndex = -1;
};

// The mesh table holds standard, skin and sorted meshes as QSMesh and decal
// meshes beside them; an entry is one or the other or nothing.
struct QSMeshSlot
{
   QSMesh* mesh = nullptr;
   QSDecalMesh* decal = nullptr;
};
