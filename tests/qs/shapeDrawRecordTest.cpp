// Shape drawing recorded through the GL binding without a display: what
// reaches GL for materials, strips, visibility, alpha, sorted meshes,
// detail maps, levels without geometry and the metrics bucket.
#include "support/glRecorder.h"
#include "support/instanceFixture.h"

#include "qs/qsMaterialList.h"
#include "support/shapeFixtures.h"

namespace
{
using namespace ShapeModel;

// One node, one object with one mesh of two frames of four vertices; its
// primitives: a list in material 0, the same list again, a strip in material
// 0, a strip in material 1 and a list without material.
Shape quadModel()
{
   Shape s = ShapeFixtures::singleObject("quad");
   Mesh m;
   // Eight vertices in all; frame f starts at vertex 4 * f.
   m.frames = 2;
   m.vertsPerFrame = 4;
   for (int f = 0; f < 2; ++f)
      for (int i = 0; i < 4; ++i)
      {
         // The bits of i give the corners of a square in the xz plane: i = 3 is x 1, z 1. Frame 1
         // is the same square one unit higher.
         m.verts.push_back(Vec3{float(i & 1), 0, float(i >> 1) + f});
         m.norms.push_back(Vec3{0, -1, 0});
      }
   // Only one set of four, shared by both frames, so texture frame 0 is the only one that exists.
   for (int i = 0; i < 4; ++i)
      m.tverts.push_back(Vec2{float(i & 1), float(i >> 1)});
   // Indices 0 to 5 are two separate triangles, and 6 to 9 are the same square as a strip of four.
   m.indices = {0, 1, 2, 2, 1, 3, 0, 1, 2, 3};
   // Each primitive is first index, index count and a word with the material number in its low
   // bits. 0x40000000 marks a strip and 0x10000000 a primitive without material.
   m.primitives = {Primitive{0, 3, 0}, Primitive{3, 3, 0}, Primitive{6, 4, 0x40000000u},
                   Primitive{6, 4, 0x40000000u | 1}, Primitive{0, 3, 0x10000000u}};
   s.meshes = {m};
   // The last values differ by 0.0005, which is small enough that changing from one material to
   // the other must not send a new colour.
   s.materials = {Material{"m0.png", 3, 0, -1, -1, 1, 1}, Material{"m1.png", 3, 1, -1, -1, 1, 0.9995f}};
   return s;
}

// Argument 0 of glDrawElements is the primitive mode. The list keeps call order, so a test can
// check the sequence of draws as well as their number.
std::vector<double> drawModes(const GLRecorder& gl)
{
   std::vector<double> modes;
   for (const RecordedGLCall& call : gl.named("glDrawElements"))
      modes.push_back(call.args[0]);
   return modes;
}
} // namespace

// Gives each test a fresh instance of the quad model, so changes to its frame, visibility or fade
// don't reach the next test.
class ShapeDrawRecording : public ShapeInstanceTest
{
protected:
   // Instances go before the resource manager closes.
   void TearDown() override
   {
      mInstance.reset();
      ShapeInstanceTest::TearDown();
   }
   void SetUp() override
   {
      ShapeInstanceTest::SetUp();
      mInstance = makeInstance(quadModel(), true, "quad");
      ASSERT_NE(nullptr, mInstance);
   }
   std::unique_ptr<QSShapeInstance> mInstance;
};

TEST_F(ShapeDrawRecording, MaterialsAreSetOncePerRunAndStripsDrawAsStrips)
{
   GLRecorder gl;
   gGLCapabilities.extCompiledVertexArray = true;
   mInstance->renderDetail(0, 1.0f, nullptr);
   // Five primitives give five draws: neighbours with the same material save state changes but are
   // not joined into one call.
   EXPECT_EQ((std::vector<double>{GL_TRIANGLES, GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_STRIP, GL_TRIANGLES}),
             drawModes(gl));
   // Material 0, material 1, then no material (texturing off).
   EXPECT_EQ(2u, gl.count("glBindTexture"));
   // Once for each of the two textures; the repeated primitives of material 0 must not set the
   // wrapping again.
   EXPECT_EQ(2u, gl.count("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT}));
   // The lock covers the four vertices of one frame, not all eight, and is taken once around the
   // five draws.
   EXPECT_EQ(1u, gl.count("glLockArraysEXT", {0, 4}));
   EXPECT_EQ(1u, gl.count("glUnlockArraysEXT"));
   EXPECT_EQ(1u, gl.count("glFrontFace", {GL_CW}));
   for (const RecordedGLCall& draw : gl.named("glDrawElements"))
   {
      // The metrics bucket is 3 while the mesh draws and must be back at 0 afterwards, or later
      // drawing would be counted in it.
      EXPECT_EQ(3, draw.bucket);
      EXPECT_EQ(double(GL_UNSIGNED_SHORT), draw.args[2]);
   }
   EXPECT_EQ(0, gGLCapabilities.metricsBucket);
   // Material 1's reflection amount moves the alpha by less than 0.001:
   // the colour goes once.
   EXPECT_EQ(1u, gl.count("glColor4fv"));
}

TEST_F(ShapeDrawRecording, ObjectsDrawTheirFrameOrNothing)
{
   // Frames 0 and 1 exist, so 2 and -1 draw nothing, and neither does texture frame 1. Visibility
   // 0.005 counts as hidden, while 0.5 still draws all five primitives.
   const struct
   {
      S32 frame, matFrame;
      F32 visible;
      size_t draws;
   } cases[] = {{0, 0, 1.0f, 5}, {1, 0, 1.0f, 5}, {2, 0, 1.0f, 0}, {-1, 0, 1.0f, 0},
                {0, 1, 1.0f, 0}, {0, 0, 0.005f, 0}, {0, 0, 0.5f, 5}};
   for (const auto& c : cases)
   {
      SCOPED_TRACE(testing::Message() << "frame " << c.frame << "/" << c.matFrame << " visible " << c.visible);
      GLRecorder gl;
      QSShapeInstance::MeshObjectInstance& object = mInstance->mMeshObjects[0];
      // All three values are set in every round, because the instance is shared by the cases.
      object.frame = c.frame;
      object.matFrame = c.matFrame;
      object.visible = c.visible;
      mInstance->renderDetail(0, 1.0f, nullptr);
      EXPECT_EQ(c.draws, gl.count("glDrawElements"));
      if (c.draws)
      {
         const QSMesh* mesh = mInstance->getShape()->getMesh(0);
         // GL gets a pointer into the mesh's own vertex array: frame 1 must start four vertices
         // in.
         EXPECT_EQ(static_cast<const void*>(mesh->mVerts + 4 * c.frame), gl.named("glVertexPointer")[0].pointer);
      }
   }
}

TEST_F(ShapeDrawRecording, AFadedObjectDrawsTranslucentWithoutDepthWrites)
{
   GLRecorder gl;
   mInstance->mMeshObjects[0].visible = 0.5f;
   mInstance->renderDetail(0, 1.0f, nullptr);
   // At least once, since EXPECT_LE has the smaller value first; how often the state is set is
   // left open.
   EXPECT_LE(1u, gl.count("glEnable", {GL_BLEND}));
   EXPECT_LE(1u, gl.count("glDepthMask", {GL_FALSE}));
   // The object's visibility becomes the alpha of the colour, which is sent just once.
   EXPECT_EQ(1u, gl.count("glColor4fv", {1, 1, 1, 0.5}));
}

TEST_F(ShapeDrawRecording, AFadeAlphaDrawsTranslucentAtThatAlpha)
{
   mInstance->setFadeAlpha(0.5f);
   GLRecorder gl;
   // Goes through render, which takes no level, rather than renderDetail, so the fade is checked
   // on the path that uses the instance's current detail.
   mInstance->render();
   // Fading changes how the primitives are drawn, not how many.
   EXPECT_EQ(5u, gl.count("glDrawElements"));
   EXPECT_LE(1u, gl.count("glEnable", {GL_BLEND}));
   EXPECT_EQ(1u, gl.count("glColor4fv", {1, 1, 1, 0.5}));
   EXPECT_EQ(0.5f, mInstance->getFadeAlpha());
}

TEST_F(ShapeDrawRecording, LevelsWithoutGeometryDrawNothing)
{
   std::unique_ptr<QSShapeInstance> cube = makeInstance(ShapeFixtures::texturedCube(24), true, "cube");
   ASSERT_NE(nullptr, cube);
   // Covers a negative level and one far too large, besides two small numbers; each must be
   // harmless as an argument and as the current detail.
   for (S32 level : {-1, 2, 3, 1000})
   {
      GLRecorder gl;
      cube->renderDetail(level, 1.0f, nullptr);
      // The same level again by the other route, where animate and render read it from the
      // instance.
      cube->setCurrentDetail(level);
      cube->animate();
      cube->render();
      EXPECT_EQ(0u, gl.count("glDrawElements")) << level;
   }
}

TEST_F(ShapeDrawRecording, ASortedMeshWalksItsClustersInChainOrder)
{
   for (bool loop : {false, true})
   {
      SCOPED_TRACE(loop ? "looped clusters" : "chained clusters");
      // Mesh 1 is the sorted one; the loop case below changes its clusters.
      Shape model = ShapeFixtures::sortedPairWithDecal(24);
      // Sends cluster 1 back to cluster 0 on both sides of its plane, so following the links alone
      // would never end. The walk must stop with each primitive drawn once.
      if (loop)
         model.meshes[1].clusters[1].front = model.meshes[1].clusters[1].back = 0;
      std::unique_ptr<QSShapeInstance> pair = makeInstance(model, true, loop ? "looped" : "chained");
      ASSERT_NE(nullptr, pair);
      // Hides the other object, so every recorded draw comes from the sorted mesh.
      pair->mMeshObjects[0].visible = 0;
      GLRecorder gl;
      pair->renderDetail(0, 1.0f, nullptr);
      const std::vector<RecordedGLCall> draws = gl.named("glDrawElements");
      ASSERT_EQ(2u, draws.size());
      // The two primitives start at indices 0 and 4, so these values show the order of the walk.
      EXPECT_EQ(0u, draws[0].firstIndex);
      EXPECT_EQ(4u, draws[1].firstIndex);
      // Always write depth: on at the start and after each material.
      EXPECT_LE(3u, gl.count("glDepthMask", {GL_TRUE}));
   }
}

TEST_F(ShapeDrawRecording, DetailMapsDrawInTheModeTheContextAllows)
{
   Shape model = ShapeFixtures::texturedCube(24);
   // Gives a detail map to material 1 only, so one of the cube's two primitives needs the extra
   // work.
   model.materials[1].detail = 0;
   std::unique_ptr<QSShapeInstance> cube = makeInstance(model, true, "detailed");
   ASSERT_NE(nullptr, cube);
   {
      SCOPED_TRACE("separate pass");
      GLRecorder gl;
      cube->renderDetail(0, 1.0f, nullptr);
      // Two primitives, then the one whose material has a detail map.
      EXPECT_EQ((std::vector<double>{GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_STRIP}), drawModes(gl));
      // This blend multiplies the two colours and doubles the result, so a mid-grey detail texel
      // leaves the surface as it was.
      EXPECT_EQ(1u, gl.count("glBlendFunc", {GL_DST_COLOR, GL_SRC_COLOR}));
      EXPECT_EQ(1u, gl.count("glScalef", {2, 2, 1}));
   }
   {
      SCOPED_TRACE("one extra unit");
      GLRecorder gl;
      // The combined mode is tested with both extensions on and two texture units, one for the
      // surface and one for the detail map.
      gGLCapabilities.arbMultitexture = gGLCapabilities.extTextureEnvCombine = true;
      gGLCapabilities.maxTextureUnits = 2;
      cube->renderDetail(0, 1.0f, nullptr);
      // The detail map goes into the same draw as the surface, so the third draw of the separate
      // pass is gone.
      EXPECT_EQ(2u, gl.count("glDrawElements"));
      EXPECT_EQ(0u, gl.count("glBlendFunc", {GL_DST_COLOR, GL_SRC_COLOR}));
      EXPECT_LE(1u, gl.count("glTexEnvi", {GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_MODULATE}));
      EXPECT_LE(1u, gl.count("glClientActiveTextureARB", {GL_TEXTURE1_ARB}));
   }
}

TEST_F(ShapeInstanceTest, MergeVerticesSlideTowardTheirTargetsAndBack)
{
   std::unique_ptr<QSShapeInstance> cube = makeInstance(ShapeFixtures::texturedCube(24), false, "merged");
   ASSERT_NE(nullptr, cube);
   QSMesh* mesh = cube->getShape()->getMesh(0);
   // The rest of the test relies on this single merge, in which vertex 7 moves toward vertex 0.
   ASSERT_EQ(1u, mesh->mNumMergeIndices);
   const Point3F before = mesh->mVerts[7];
   const Point3F target = mesh->mVerts[0];
   const Point2F beforeT = mesh->mTVerts[7];
   // mergeVertices puts the originals here and restoreVertices takes them back, so both calls need
   // the same buffers, sized by the shape.
   std::vector<Point3F> saved(size_t(cube->getShape()->mMergeBufferSize));
   std::vector<Point2F> savedT(saved.size());
   mesh->mergeVertices(0.25f, saved.data(), savedT.data());
   // The first argument is the share the vertex keeps: at 0.25 a coordinate of 8 with its target
   // at 0 would become 2.
   const Point3F merged = before * 0.25f + target * 0.75f;
   EXPECT_EQ(merged, mesh->mVerts[7]);
   EXPECT_FLOAT_EQ(beforeT.x * 0.25f + mesh->mTVerts[0].x * 0.75f, mesh->mTVerts[7].x);
   mesh->restoreVertices(saved.data(), savedT.data());
   // Compared exactly, because the saved values are put back rather than computed from the merged
   // ones.
   EXPECT_EQ(before, mesh->mVerts[7]);
   EXPECT_EQ(beforeT, mesh->mTVerts[7]);
}

TEST_F(ShapeInstanceTest, ASortedMeshDrawsTheClusterOnTheCamerasSide)
{
   Shape model = ShapeFixtures::sortedPairWithDecal(24);
   // Cluster 0 below covers no primitive and only chooses: front leads to cluster 1 with primitive
   // 0, back to cluster 2 with primitive 1. The end of a range is exclusive, and -1 ends the walk.
   Mesh& sorted = model.meshes[1];
   // A plane through the origin facing +z: the first primitive in front of
   // it, the second behind.
   sorted.clusters = {Cluster{0, 0, Vec3{0, 0, 1}, 0, 1, 2}, Cluster{0, 1, Vec3{0, 0, 1}, 0, -1, -1},
                      Cluster{1, 2, Vec3{0, 0, 1}, 0, -1, -1}};
   std::unique_ptr<QSShapeInstance> pair = makeInstance(model, false, "sides");
   ASSERT_NE(nullptr, pair);
   pair->mMeshObjects[0].visible = 0;
   const struct
   {
      // At z = 5 the camera is on the side the normal points to, so the front primitive at index 0
      // draws; at -5 it is the back one at index 4.
      F32 cameraZ;
      U32 firstIndex;
   } sides[] = {{5, 0}, {-5, 4}};
   for (const auto& side : sides)
   {
      // A new recorder for each side starts with no calls, so the count of one below holds for
      // this side alone.
      GLRecorder gl;
      // The view moves the world by -z: the camera stands at +z in mesh space.
      gl.modelview[14] = -side.cameraZ;
      pair->renderDetail(0, 1.0f, nullptr);
      const std::vector<RecordedGLCall> draws = gl.named("glDrawElements");
      // One draw means that only the camera's side of the plane was walked.
      ASSERT_EQ(1u, draws.size()) << side.cameraZ;
      EXPECT_EQ(side.firstIndex, draws[0].firstIndex) << side.cameraZ;
   }
}

TEST_F(ShapeInstanceTest, ASnapshotWithoutAContextIsNull)
{
   std::unique_ptr<QSShapeInstance> cube = makeInstance(ShapeFixtures::texturedCube(24), true, "unseen");
   ASSERT_NE(nullptr, cube);
   // Recording GL calls doesn't make a context, so both snapshots must return null, and they must
   // do so before drawing anything.
   GLRecorder gl;
   EXPECT_EQ(nullptr, cube->snapshot(32, 32, true, Matrix4F(), true));
   EXPECT_EQ(nullptr, cube->snapshotDetail(32, 32, false, Matrix4F(), 0, 1.0f, false));
   EXPECT_EQ(0u, gl.count("glDrawElements"));
}

TEST_F(ShapeInstanceTest, BillboardMeshesTurnToTheCamera)
{
   for (bool zAxis : {false, true})
   {
      SCOPED_TRACE(zAxis ? "about z" : "whole");
      Shape model = quadModel();
      // The top bit makes the mesh a billboard; 0x20000000 limits the turn to its z axis.
      model.meshes[0].flags = 0x80000000u | (zAxis ? 0x20000000u : 0u);
      std::unique_ptr<QSShapeInstance> board = makeInstance(model, false, zAxis ? "boardZ" : "board");
      ASSERT_NE(nullptr, board);
      GLRecorder gl;
      // The view: a quarter turn about x (columns), moved by (1, 2, 3).
      const GLfloat view[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 1, 2, 3, 1};
      // Set before the draw, because the billboard's matrix is worked out from the current
      // modelview.
      std::copy(view, view + 16, gl.modelview);
      board->renderDetail(0, 1.0f, nullptr);
      const std::vector<RecordedGLCall> loads = gl.named("glLoadMatrixf");
      ASSERT_EQ(1u, loads.size());
      const std::vector<double>& m = loads[0].args;
      // Elements 12 to 14 are the translation in GL's column order. Turning the board must not
      // move it.
      EXPECT_EQ((std::vector<double>{1, 2, 3}), std::vector<double>(m.begin() + 12, m.begin() + 15));
      // A whole billboard loses all rotation and gets the identity in the first three columns; one
      // about z may only lose part of it.
      if (zAxis)
      {
         // The z column is kept; x and y are rebuilt square to it.
         EXPECT_EQ((std::vector<double>{0, -1, 0}), std::vector<double>(m.begin() + 8, m.begin() + 11));
         // The dot product of the x and z columns: zero means they are square to each other. The
         // next check does the same for y.
         EXPECT_NEAR(0, m[0] * m[8] + m[1] * m[9] + m[2] * m[10], 1e-6);
         EXPECT_NEAR(0, m[4] * m[8] + m[5] * m[9] + m[6] * m[10], 1e-6);
      }
      else
         EXPECT_EQ((std::vector<double>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}),
                   std::vector<double>(m.begin(), m.begin() + 12));
      // The matrix is loaded once for the mesh and then serves all five primitives.
      EXPECT_EQ(5u, gl.count("glDrawElements"));
   }
}
