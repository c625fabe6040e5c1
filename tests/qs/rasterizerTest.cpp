// The coverage rasterizer over a mesh's primitives: which pixels each case
// sets, drawn as rows of '#' (set) and '.' (clear).
#include "qs/qsMaterialList.h"
#include "qs/qsMesh.h"
#include "qs/qsRasterizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A mesh over arrays the case owns: one frame of the points (x, z), drawn
// through the identity projection (x from row 0, y from row 2).
struct CaseMesh
{
   // The mesh keeps bare pointers into these vectors, so they must not grow after construction,
   // and a copied CaseMesh would still point into the original.
   std::vector<Point3F> verts;
   std::vector<U16> indices;
   std::vector<QSPrimitive> primitives;
   QSMesh mesh;

   CaseMesh(const std::vector<Point2I>& points, std::vector<U16> meshIndices, std::vector<QSPrimitive> meshPrimitives)
      : indices(std::move(meshIndices)), primitives(std::move(meshPrimitives))
   {
      for (const Point2I& p : points)
         verts.push_back(Point3F(F32(p.x), 0, F32(p.y)));
      // Taken only after the last push_back, since growing the vector could move its storage.
      mesh.mVerts = verts.data();
      mesh.mNumVerts = U32(verts.size());
      mesh.mVertsPerFrame = S32(verts.size());
      mesh.mNumFrames = 1;
      mesh.mIndices = indices.data();
      mesh.mNumIndices = U32(indices.size());
      mesh.mPrimitives = primitives.data();
      mesh.mNumPrimitives = U32(primitives.size());
   }
};

QSPrimitive list(S16 start, S16 count, U32 material = 0)
{
   return QSPrimitive{start, count, material};
}
QSPrimitive strip(S16 start, S16 count, U32 material = 0)
{
   // The primitive's type and its material index share one field, so the flag is combined with the
   // index.
   return QSPrimitive{start, count, QSPrimitive::Strip | material};
}

// The image's rows, each as long as its last set pixel, the trailing empty
// rows left out.
std::vector<std::string> picture(const std::vector<U32>& bits, S32 dimension)
{
   std::vector<std::string> rows;
   for (S32 y = 0; y < dimension; ++y)
   {
      std::string row;
      // A row takes dimension / 32 words, lowest bit leftmost: in a 64 pixel image, x = 33 is bit
      // 1 of the row's second word.
      for (S32 x = 0; x < dimension; ++x)
         row += (bits[size_t(y * (dimension / 32) + (x >> 5))] >> (x & 31)) & 1 ? '#' : '.';
      // On a row without set pixels the search gives npos, and npos + 1 wraps to 0, so the whole
      // row is erased.
      row.erase(row.find_last_not_of('.') + 1);
      rows.push_back(row);
   }
   // Only rows at the end are dropped; empty ones in between stay as "", so that a row's place in
   // the list remains its y.
   while (!rows.empty() && rows.back().empty())
      rows.pop_back();
   return rows;
}
} // namespace

TEST(Rasterizer, MeshPrimitivesSetTheirCoverage)
{
   QSMaterialList materials;
   materials.appendMaterial("opaque", 0, -1, -1, -1, 1, 1);
   // Gets index 1, after "opaque" at 0; the cases name materials by these indices.
   materials.appendMaterial("glass", QSMaterialList::Translucent, -1, -1, -1, 1, 1);
   const std::string pixels30to33 = std::string(30, '.') + "####";
   // Edges count as covered: corners (0,0), (2,0), (0,2) give rows of 3, 2 and 1 pixels. The strip
   // 0, 1, 2, 2, 3 holds three triangles, two of which repeat index 2 and vanish. Of seven list
   // indices the last is left over. Clamping to 0..31 turns (-5,9), (100,9), (-5,10) into (0,9),
   // (31,9), (0,10), a full row and one pixel below it. In the last case index 7 exceeds three
   // points and list(3, 6) would need nine indices of six, so only list(3, 3) draws.
   const struct
   {
      const char* name;
      std::vector<Point2I> points;
      std::vector<U16> indices;
      std::vector<QSPrimitive> primitives;
      S32 dimension;
      std::vector<std::string> expected;
   } cases[] = {
      {"a triangle over pixels 30 to 33 crosses a word",
       {{30, 0}, {33, 0}, {30, 1}},
       {0, 1, 2},
       {list(0, 3)},
       64,
       {pixels30to33, std::string(30, '.') + "#"}},
      {"a positive cross product is skipped", {{30, 0}, {33, 0}, {30, 1}}, {0, 2, 1}, {list(0, 3)}, 64, {}},
      {"a strip turns every other triangle to keep one winding",
       {{0, 0}, {4, 0}, {0, 4}, {4, 4}},
       {0, 1, 2, 3},
       {strip(0, 4)},
       32,
       {"#####", "#####", "#####", "#####", "#####"}},
      {"a degenerate strip triangle is skipped",
       {{0, 0}, {3, 0}, {0, 3}, {7, 7}},
       {0, 1, 2, 2, 3},
       {strip(0, 5)},
       32,
       {"####", "###", "##", "#"}},
      {"a list is read three indices at a time",
       {{0, 0}, {2, 0}, {0, 2}, {5, 5}, {7, 5}, {5, 7}},
       {0, 1, 2, 3, 4, 5, 0},
       {list(0, 7)},
       32,
       {"###", "##", "#", "", "", ".....###", ".....##", ".....#"}},
      {"a translucent first material draws nothing", {{0, 0}, {2, 0}, {0, 2}}, {0, 1, 2}, {list(0, 3, 1)}, 32, {}},
      {"a first primitive without material draws",
       {{0, 0}, {2, 0}, {0, 2}},
       {0, 1, 2},
       {list(0, 3, QSPrimitive::NoMaterial | 1)},
       32,
       {"###", "##", "#"}},
      {"points are clamped into the image",
       {{-5, -5}, {4, -5}, {-5, 4}, {-5, 9}, {100, 9}, {-5, 10}},
       {0, 1, 2, 3, 4, 5},
       {list(0, 6)},
       32,
       {"#####", "####", "###", "##", "#", "", "", "", "", std::string(32, '#'), "#"}},
      {"indices outside the frame and primitives outside the indices are skipped",
       {{0, 0}, {2, 0}, {0, 2}},
       {0, 1, 7, 0, 1, 2},
       {list(0, 3), list(3, 6), list(3, 3)},
       32,
       {"###", "##", "#"}},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      CaseMesh mesh(c.points, c.indices, c.primitives);
      // One bit a pixel, 128 words for 64 x 64, and all clear at the start because picture shows
      // whatever is set.
      std::vector<U32> bits(size_t(c.dimension * c.dimension / 32), 0);
      Matrix4F projection;
      mesh.mesh.rasterize(0, projection, c.dimension, bits.data(), &materials);
      EXPECT_EQ(c.expected, picture(bits, c.dimension));
   }
}

TEST(Rasterizer, FramesAndDimensionsOutsideTheMeshDrawNothing)
{
   CaseMesh mesh({{0, 0}, {2, 0}, {0, 2}}, {0, 1, 2}, {list(0, 3)});
   Matrix4F projection;
   // Each case breaks one thing only: frames 1 and -1 come with a usable dimension, dimensions 40
   // and 0 with the mesh's one frame.
   const struct
   {
      S32 frame;
      S32 dimension;
   } cases[] = {{1, 32}, {-1, 32}, {0, 40}, {0, 0}};
   for (const auto& c : cases)
   {
      // More words than any case's image needs (40 * 40 / 32 = 50), so a stray write still lands
      // inside the compared buffer.
      std::vector<U32> bits(64, 0);
      mesh.mesh.rasterize(c.frame, projection, c.dimension, bits.data(), nullptr);
      EXPECT_EQ(std::vector<U32>(64, 0), bits) << "frame " << c.frame << ", dimension " << c.dimension;
   }
}
