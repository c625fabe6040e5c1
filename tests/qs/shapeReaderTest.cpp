// The shape file reader on writer-made files: round trips at every version it
// reads, the completion of a loaded shape, and the refusal of bad files.
#include "shapeTestSupport.h"

#include "core/memStream.h"
#include "qs/qsMaterialList.h"
#include "qs/qsShapeAlloc.h"
#include "support/shapeFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace ShapeModel;

namespace
{
// Writes the model in the given version's format and reads it straight back from memory. The
// result holds the shape, null if the file was refused, and the error texts printed on the way.
ShapeRead readModelAt(const Shape& model, int version)
{
   return readShapeBytes(writeShapeFile(model, version));
}
} // namespace

class ShapeRoundTrip : public testing::TestWithParam<int>
{
};

TEST_P(ShapeRoundTrip, EveryFixtureReadsBackAsItsModel)
{
   const int version = GetParam();
   // The version goes to the fixture, the writer and the comparison alike, because an older format
   // may not hold everything a newer one does.
   for (const Shape& model : {ShapeFixtures::texturedCube(version), ShapeFixtures::iflCubeWithCollision(version),
                              ShapeFixtures::skinnedBar(version), ShapeFixtures::sortedPairWithDecal(version)})
   {
      const ShapeRead read = readModelAt(model, version);
      ASSERT_TRUE(read.shape) << (read.errors.empty() ? "" : read.errors[0]);
      // A file that loads must also load silently, so a shape together with an error is a failure
      // too.
      EXPECT_TRUE(read.errors.empty());
      expectShapeMatchesModel(*read.shape, model, version);
   }
}

// The upper end of Range is exclusive, so this runs versions 0 to 24. A new format version needs
// the end raised by one.
INSTANTIATE_TEST_SUITE_P(Versions, ShapeRoundTrip, testing::Range(0, 25));

// The cube's completion: links, alpha tables, polygon counts, merge buffer.
TEST(ShapeCompletion, TheCubeIsCompleted)
{
   const ShapeRead read = readModelAt(ShapeFixtures::texturedCube(24), 24);
   ASSERT_TRUE(read.shape);
   const QSShape& shape = *read.shape;
   // Node 1 is the only child of node 0, so it ends the sibling list with -1. The object hangs on
   // node 1, not on the root.
   EXPECT_EQ(1, shape.mNodes[0].firstChild);
   EXPECT_EQ(-1, shape.mNodes[1].nextSibling);
   EXPECT_EQ(0, shape.mNodes[1].firstObject);
   const F32 alphaIn[] = {-1, 0.15f, 0};
   const F32 alphaOut[] = {-1, 0.1f, -1};
   for (int k = 0; k < 3; ++k)
   {
      EXPECT_EQ(alphaIn[k], shape.mAlphaIn[k]) << k;
      EXPECT_EQ(alphaOut[k], shape.mAlphaOut[k]) << k;
   }
   // Detail 0: a list of 6 (2) and a strip of 5 (3); detail 1: a list of 3.
   EXPECT_EQ(5, shape.mDetails[0].polyCount);
   // A list gives a triangle per three indices and a strip gives its count less two: here 3 / 3 =
   // 1, and for detail 0 it is 6 / 3 + (5 - 2) = 5.
   EXPECT_EQ(1, shape.mDetails[1].polyCount);
   EXPECT_EQ(0, shape.mDetails[2].polyCount);
   EXPECT_EQ(1, shape.mMergeBufferSize);
   EXPECT_EQ(QSShape::AlignedScale, shape.mFlags & QSShape::ScaleKindMask);
   EXPECT_EQ(0u, shape.mFlags & QSShape::HasTranslucency);
   // With no translucent object the index is one past the sub-shape's single object, so a loop
   // over opaque objects up to it still covers object 0.
   EXPECT_EQ(1, shape.mSubShapeFirstTranslucentObject[0]);
   EXPECT_EQ(1, shape.findName("CUBE"));
   EXPECT_EQ(1, shape.findNode(1));
   // findSequence takes a name index, not a text, so the name is looked up first. The node and
   // detail searches work the same way.
   EXPECT_EQ(1, shape.findSequence(shape.findName("run")));
   EXPECT_EQ(2, shape.findDetail(shape.findName("bb")));
   EXPECT_EQ(-1, shape.findName("nothing"));
   // A failed findName gives a negative index, so the searches must accept one and answer -1.
   EXPECT_EQ(-1, shape.findSequence(-5));
}

// The cases the reader's rules name, each on a small variation of a fixture.
struct CompletionCase
{
   // Becomes the last part of the test's name, so it must be unique within the list and hold only
   // letters, digits and underscores.
   const char* name;
   // Edits the cube's model in place before it is written, so it must leave something the writer
   // can write and the reader accepts.
   std::function<void(Shape&)> change;
   // Runs on the loaded shape, after the reader has filled in the derived values.
   std::function<void(const QSShape&)> expect;
};

class ShapeCompletionCases : public testing::TestWithParam<CompletionCase>
{
};

TEST_P(ShapeCompletionCases, Hold)
{
   Shape model = ShapeFixtures::texturedCube(24);
   GetParam().change(model);
   const ShapeRead read = readModelAt(model, 24);
   // This has to stop the test on failure, since the next step dereferences the shape.
   ASSERT_TRUE(read.shape) << (read.errors.empty() ? "" : read.errors[0]);
   GetParam().expect(*read.shape);
}

namespace
{
// Three objects on the cube's node, the second material translucent: the
// first object's mesh names it only with bit 28 set, the third's uses it, and
// the second object has the given mesh (0, the cube's strip uses it; 2, the
// first object's).
void threeObjectsOneTranslucent(Shape& s, S32 secondMesh)
{
   // Flag 0x4 makes material 1 translucent for whichever mesh draws with it.
   s.materials[1].flags |= 0x4;
   Mesh opaque;
   // The low bits still say material 1, but bit 28 means no material. A reader that looked at the
   // low bits alone would take this mesh for translucent.
   opaque.primitives = {Primitive{0, 0, 0x10000000u | 1}};
   Mesh glass;
   glass.primitives = {Primitive{0, 0, 1}};
   // The cube's own meshes keep indices 0 and 1, which puts the opaque mesh at 2 and the glass one
   // at 3.
   s.meshes = {s.meshes[0], s.meshes[1], opaque, glass};
   // The third value is the object's first mesh and the second its mesh count. Every object sits
   // on node 1.
   s.objects = {Object{1, 1, 2, 1}, Object{1, 1, secondMesh, 1}, Object{1, 1, 3, 1}};
   // The array opens with one default state per object, so two more objects need two more states
   // in front of the ones the sequences use.
   s.objectStates.insert(s.objectStates.begin(), {ObjectState{}, ObjectState{}});
   // The inserted states pushed the animated ones back by two. Without this shift the sequences
   // would read the default states as their keyframes.
   for (Sequence& seq : s.sequences)
      seq.baseObjectState += 2;
   // The sub-shape's range must grow with the object array, or the new objects would belong to no
   // sub-shape.
   s.subShapes[0].numObjects = 3;
}

// Nothing is added to the default model: no nodes, objects, details, sequences or names.
Shape emptyShape()
{
   Shape s;
   return s;
}
} // namespace

INSTANTIATE_TEST_SUITE_P(
   Rules, ShapeCompletionCases,
   testing::Values(
      CompletionCase{"VersionWordGivesFormatAndExporter", [](Shape& s) { s.exporter = 20; },
                     [](const QSShape& shape) {
                        // Format and exporter version are separate values. An exporter of 20 must
                        // not make the reader treat the file as format 20.
                        EXPECT_EQ(24, shape.getReadVersion());
                        EXPECT_EQ(20, shape.mExporterVersion);
                     }},
      CompletionCase{"AlphaTablesOfTwoLevelsAndAnInvisibleOne",
                     [](Shape& s) {
                        // The last value is the level's size, and -1 makes the third level
                        // invisible. That leaves two visible levels, at sizes 10 and 5.
                        s.details = {Detail{2, 0, 0, 10}, Detail{3, 0, 1, 5}, Detail{4, 0, 1, -1}};
                     },
                     [](const QSShape& shape) {
                        // The first level has -1 in both tables. The last visible level has 0 and
                        // -1, and the invisible one after it has 0 in both.
                        EXPECT_EQ(-1, shape.mAlphaIn[0]);
                        EXPECT_EQ(-1, shape.mAlphaOut[0]);
                        EXPECT_EQ(0, shape.mAlphaIn[1]);
                        EXPECT_EQ(-1, shape.mAlphaOut[1]);
                        EXPECT_EQ(0, shape.mAlphaIn[2]);
                        EXPECT_EQ(0, shape.mAlphaOut[2]);
                     }},
      CompletionCase{"AlignedAndArbitraryScaleLeaveArbitrary",
                     [](Shape& s) {
                        // The cube already has a sequence with aligned scale. The added one has
                        // arbitrary scale, flag 0x4, and the shape must end up with that kind
                        // alone, not with both bits set. Name 0 is used because a sequence needs a
                        // valid name index.
                        Sequence arbitrary;
                        arbitrary.name = 0;
                        arbitrary.flags = 0x4;
                        s.sequences.push_back(arbitrary);
                     },
                     [](const QSShape& shape) { EXPECT_EQ(4u, shape.mFlags & 7); }},
      CompletionCase{"ParentsMakeChildAndSiblingLists",
                     [](Shape& s) {
                        // The second value is the parent: nodes 1 and 2 hang on node 0, node 3 on
                        // node 1, and nodes 0 and 4 are both roots.
                        s.nodes = {Node{0, -1}, Node{1, 0}, Node{0, 0}, Node{0, 1}, Node{1, -1}};
                        // Rotations and translations are stored one per node, so both arrays have
                        // to grow to five with the nodes.
                        s.defaultRotations.resize(5);
                        s.defaultTranslations.resize(5);
                        s.subShapes[0].numNodes = 5;
                     },
                     [](const QSShape& shape) {
                        // Node 0 starts its list at 1, which links on to 2; node 1 starts its own
                        // at 3. The roots 0 and 4 are not linked to each other, so visiting every
                        // root needs a scan for parent -1.
                        const S32 firstChild[] = {1, 3, -1, -1, -1};
                        const S32 nextSibling[] = {-1, 2, -1, -1, -1};
                        for (int i = 0; i < 5; ++i)
                        {
                           EXPECT_EQ(firstChild[i], shape.mNodes[i].firstChild) << i;
                           EXPECT_EQ(nextSibling[i], shape.mNodes[i].nextSibling) << i;
                        }
                     }},
      CompletionCase{"TranslucencyIgnoresNoMaterialPrimitives", [](Shape& s) { threeObjectsOneTranslucent(s, 0); },
                     [](const QSShape& shape) {
                        // Object 0 names material 1 only with the no-material bit and is passed
                        // over. Object 1 draws the cube's mesh, whose strip uses material 1, so it
                        // comes first.
                        EXPECT_EQ(1, shape.mSubShapeFirstTranslucentObject[0]);
                        EXPECT_EQ(QSShape::HasTranslucency, shape.mFlags & QSShape::HasTranslucency);
                     }},
      CompletionCase{"TranslucentObjectTwo", [](Shape& s) { threeObjectsOneTranslucent(s, 2); },
                     [](const QSShape& shape) { EXPECT_EQ(2, shape.mSubShapeFirstTranslucentObject[0]); }},
      CompletionCase{"PrimitivesOfEveryKind",
                     [](Shape& s) {
                        Mesh kinds;
                        // Eight vertices in a single frame, so the indices 0 to 7 below are all in
                        // range.
                        kinds.verts.resize(8);
                        kinds.norms.resize(8);
                        kinds.vertsPerFrame = 8;
                        kinds.matFrames = 0;
                        kinds.indices = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4};
                        // The top two bits choose the kind: 0 is a list and 0x40000000 a strip. A
                        // strip of 2 indices makes no triangle and goes, as do the two primitives
                        // of the other kinds. The strip of 5 and the lists of 6 and 9 stay.
                        kinds.primitives = {Primitive{0, 2, 0x40000000u}, Primitive{0, 5, 0x40000000u | 1},
                                            Primitive{5, 6, 0}, Primitive{0, 3, 0x80000000u},
                                            Primitive{0, 3, 0xC0000000u}, Primitive{0, 9, 0}};
                        // An empty slot in the middle shows that the meshes after it keep their
                        // indices.
                        Mesh none;
                        none.type = NoMesh;
                        // The braces copy the cube's mesh before the old array is replaced, so
                        // naming s.meshes[0] on the right is fine.
                        s.meshes = {kinds, none, s.meshes[0]};
                        // The object's mesh count has to match the new table of three.
                        s.objects[0].numMeshes = 3;
                     },
                     [](const QSShape& shape) {
                        const QSMesh* mesh = shape.getMesh(0);
                        // Kept primitives close up in their file order, so file entries 1, 2 and 5
                        // become 0, 1 and 2.
                        ASSERT_EQ(3u, mesh->mNumPrimitives);
                        EXPECT_EQ(5, mesh->mPrimitives[0].numElements);
                        EXPECT_EQ(0x40000001u, mesh->mPrimitives[0].matIndex);
                        EXPECT_EQ(6, mesh->mPrimitives[1].numElements);
                        // Dropping primitives leaves the index array alone, so a kept primitive's
                        // start is the one in the file.
                        EXPECT_EQ(5, mesh->mPrimitives[1].start);
                        EXPECT_EQ(9, mesh->mPrimitives[2].numElements);
                        // The strip of 5 gives 3 triangles, the list of 6 gives 2 and the list of
                        // 9 gives 3.
                        EXPECT_EQ(3 + 2 + 3, mesh->getNumPolys());
                        // A slot without a mesh gives null, so callers of getMesh must check
                        // before use.
                        EXPECT_EQ(nullptr, shape.getMesh(1));
                        ASSERT_NE(nullptr, shape.getMesh(2));
                        EXPECT_EQ(8u, shape.getMesh(2)->mNumVerts);
                     }},
      CompletionCase{"EmptyShapeFindsNothing", [](Shape& s) { s = emptyShape(); },
                     [](const QSShape& shape) {
                        // Index 0 is a plausible name index, yet with no entries to compare the
                        // searches must end at once with -1.
                        EXPECT_EQ(-1, shape.findNode(0));
                        EXPECT_EQ(-1, shape.findSequence(0));
                        EXPECT_EQ(-1, shape.findDetail(0));
                        EXPECT_EQ(-1, shape.findName("x"));
                     }}),
   [](const testing::TestParamInfo<CompletionCase>& info) { return info.param.name; });

TEST(ShapeMeshes, SortedPolygonsFollowTheFrontLinksAndBoundsOfNothingAreZero)
{
   const ShapeRead read = readModelAt(ShapeFixtures::sortedPairWithDecal(24), 24);
   ASSERT_TRUE(read.shape);
   // Cluster 0 (a strip of 4) links forward to cluster 1 (a strip of 4).
   EXPECT_EQ(4, read.shape->getMesh(1)->getNumPolys());
   // Object 0 is the opaque cube; the sorted mesh of object 1 is the first translucent one.
   EXPECT_EQ(1, read.shape->mSubShapeFirstTranslucentObject[0]);

   QSMesh empty;
   // The outputs start with values other than zero, so zeros afterwards prove that they were
   // written and not merely left alone.
   Box3F bounds(Point3F(1, 1, 1), Point3F(2, 2, 2));
   Point3F center(3, 3, 3);
   F32 radius = 5;
   // The mesh has no vertices, so there is no first one to start the box from; box, center and
   // radius all have to come out as zero.
   empty.computeBounds(Matrix4F(), bounds, -1, &center, &radius);
   EXPECT_EQ(0, bounds.min.x);
   EXPECT_EQ(0, bounds.max.z);
   EXPECT_EQ(0, center.y);
   EXPECT_EQ(0, radius);

   const QSMesh* cube = read.shape->getMesh(0);
   Matrix4F moved;
   // Element 3 is the x translation, the rest being the identity. The cube reaches from -1 to 1,
   // so x now runs from 9 to 11.
   moved[3] = 10;
   cube->computeBounds(moved, bounds, 0, &center, &radius);
   EXPECT_EQ(9, bounds.min.x);
   EXPECT_EQ(11, bounds.max.x);
   EXPECT_EQ(10, center.x);
   // The radius is the distance from the center to a corner, the root of 1 + 1 + 1, and moving the
   // mesh does not change it.
   EXPECT_FLOAT_EQ(std::sqrt(3.0f), radius);
}

// Bounds take every vertex into account wherever the extreme one lies: at the
// first vertex, inside a step of four, or among the last few.
TEST(ShapeMeshes, BoundsFindTheExtremeVertexAtEveryPosition)
{
   // With up to 11 vertices there is room for the first vertex, two steps of four and a remainder,
   // and the extreme vertex visits every place in each count.
   for (U32 count = 1; count <= 11; ++count)
      for (U32 extreme = 0; extreme < count; ++extreme)
      {
         std::vector<Point3F> points(count, Point3F(0.5f, 0.5f, 0.5f));
         // The one vertex holds the minimum of x and z and the maximum of y, so missing it spoils
         // both ends of the box.
         points[extreme] = Point3F(-4, 6, -8);
         QSMesh mesh;
         // The mesh only points into the vector, which must therefore stay alive and unchanged
         // while the bounds are computed.
         mesh.mVerts = points.data();
         mesh.mNumVerts = count;
         Box3F bounds;
         Point3F center;
         F32 radius = 0;
         // Frame -1 takes in all mNumVerts vertices, so no frame size has to be set on the mesh.
         mesh.computeBounds(Matrix4F(), bounds, -1, &center, &radius);
         // From two vertices on, the plain ones supply the opposite corner. A lone vertex is both
         // corners, so its radius is 0.
         const Point3F low = count == 1 ? points[0] : Point3F(-4, 0.5f, -8);
         const Point3F high = count == 1 ? points[0] : Point3F(0.5f, 6, 0.5f);
         const Point3F middle = (low + high) * 0.5f;
         SCOPED_TRACE(testing::Message() << count << " vertices, extreme at " << extreme);
         EXPECT_EQ(low.x, bounds.min.x);
         EXPECT_EQ(low.y, bounds.min.y);
         EXPECT_EQ(low.z, bounds.min.z);
         EXPECT_EQ(high.x, bounds.max.x);
         EXPECT_EQ(high.y, bounds.max.y);
         EXPECT_EQ(high.z, bounds.max.z);
         EXPECT_FLOAT_EQ(middle.y, center.y);
         // The extreme vertex is a corner of the box, as far from the middle as any vertex. From
         // two vertices on the middle is (-1.75, 3.25, -3.75) and the radius about 5.54.
         EXPECT_FLOAT_EQ(std::sqrt((points[extreme] - middle).lengthSquared()), radius);
      }
}

// Each mesh written back by writeBlock gives the writer's word and half-word
// streams, and reading those back gives an equal mesh.
TEST(ShapeMeshes, WriteBlockGivesTheWritersStreamsAndReadsBack)
{
   // Between them the two fixtures hold a plain mesh, a sorted mesh, a decal and a skin, so each
   // kind's writeBlock is run.
   for (const Shape& model : {ShapeFixtures::sortedPairWithDecal(24), ShapeFixtures::skinnedBar(24)})
   {
      const ShapeRead read = readModelAt(model, 24);
      ASSERT_TRUE(read.shape);
      for (size_t i = 0; i < model.meshes.size(); ++i)
      {
         SCOPED_TRACE("mesh " + std::to_string(i));
         const MeshStreams expected = writeMeshStreams(model.meshes[i], 24);
         // A slot holds either a mesh or a decal, so the empty mesh pointer tells which one to
         // write.
         const QSMeshSlot& slot = read.shape->meshSlot(S32(i));
         QSShapeAlloc alloc;
         // The same allocator first collects the written streams and later reads them, and this
         // puts it into writing.
         alloc.beginWrite();
         if (slot.mesh)
            slot.mesh->writeBlock(alloc, 24);
         else
            slot.decal->writeBlock(alloc, 24);
         // The streams are copied out because the allocator is switched to reading from these
         // copies below.
         const std::vector<S32> words(alloc.writtenWords().begin(), alloc.writtenWords().end());
         const std::vector<S16> halves(alloc.writtenHalves().begin(), alloc.writtenHalves().end());
         EXPECT_EQ(expected.words, words);
         EXPECT_EQ(expected.halves, halves);
         // Only the length of the byte stream is compared, while words and half-words are compared
         // value by value.
         EXPECT_EQ(expected.bytes.size(), alloc.writtenBytes().count());

         if (!slot.mesh)
            continue;
         // Read the written streams back into a mesh of the same kind.
         std::vector<S8> bytes(alloc.writtenBytes().begin(), alloc.writtenBytes().end());
         // An empty list of earlier meshes, so a mesh read here has no parent to take arrays from
         // and must bring its own.
         Vector<QSMeshSharedArrays> noParents;
         QSMeshReadContext context;
         context.version = 24;
         context.shared = &noParents;
         // Runs twice per mesh: with a null block it only finds the size needed, and with a real
         // block it fills it. Setting the streams anew on each call puts the read position back to
         // the start.
         auto readBack = [&](U8* block) {
            alloc.setRead(reinterpret_cast<const U8*>(words.data()), U32(words.size()),
                          reinterpret_cast<const U8*>(halves.data()), U32(halves.size()),
                          reinterpret_cast<const U8*>(bytes.data()), U32(bytes.size()), block);
            // The object must be of the same class as the one written, because assemble reads the
            // fields of its own kind and would otherwise fall out of step with the streams.
            std::unique_ptr<QSMesh> mesh(slot.mesh->getMeshType() == QSMeshSkin     ? new QSSkinMesh
                                         : slot.mesh->getMeshType() == QSMeshSorted ? static_cast<QSMesh*>(new QSSortedMesh)
                                                                                      : new QSMesh);
            EXPECT_TRUE(mesh->assemble(alloc, context));
            return mesh;
         };
         readBack(nullptr);
         // The extra byte keeps data() from being null when the size is zero; a null block would
         // ask for the measuring pass again.
         std::vector<U8> block(size_t(alloc.blockSize()) + 1);
         // The mesh's arrays lie inside the block, so the block is declared first and goes away
         // last.
         const std::unique_ptr<QSMesh> again = readBack(block.data());
         EXPECT_EQ(slot.mesh->mNumVerts, again->mNumVerts);
         // Compared byte for byte, since the values were only copied and never computed.
         EXPECT_EQ(0, std::memcmp(slot.mesh->mVerts, again->mVerts, slot.mesh->mNumVerts * sizeof(Point3F)));
         EXPECT_EQ(slot.mesh->mNumIndices, again->mNumIndices);
         // Indices are two bytes each.
         EXPECT_EQ(0, std::memcmp(slot.mesh->mIndices, again->mIndices, slot.mesh->mNumIndices * 2));
         EXPECT_EQ(slot.mesh->getNumPolys(), again->getNumPolys());
         EXPECT_EQ(slot.mesh->mMeshType, again->mMeshType);
         QSMeshLimits limits;
         // The check needs the shape's counts, which a mesh read on its own does not know.
         // Material indices must stay below 2 and skin nodes below 3.
         limits.materialCount = 2;
         limits.nodeCount = 3;
         EXPECT_TRUE(again->check(limits));
      }
   }
}

// A bad file prints its one message and gives no shape.
struct BadFileCase
{
   const char* name;
   // A function rather than a finished string, so the file is built when its own test runs and not
   // when the list of cases is set up.
   std::function<std::string()> bytes;
   const char* message;
};

class ShapeBadFiles : public testing::TestWithParam<BadFileCase>
{
};

TEST_P(ShapeBadFiles, AreRefusedWithTheirMessage)
{
   const ShapeRead read = readShapeBytes(GetParam().bytes());
   EXPECT_FALSE(read.shape);
   // Exactly one message: the reader must stop at the first fault and not report what follows from
   // it.
   ASSERT_EQ(1u, read.errors.size());
   EXPECT_EQ(GetParam().message, read.errors[0]);
}

namespace
{
// The one text for every refusal except a version that is too new.
const char* const Bad = "Error: bad shape file.";

// The fixture model changed, written at 24.
std::function<std::string()> mutated(std::function<void(Shape&)> change, Shape (*fixture)(int) = ShapeFixtures::texturedCube)
{
   // Captured by value, because the returned function runs long after the arguments of this call
   // are gone.
   return [change, fixture]() {
      Shape model = fixture(24);
      change(model);
      return writeShapeFile(model, 24);
   };
}

// The written file with one word of the buffer replaced.
std::function<std::string()> patchedWord(S32 bufferWord, S32 value)
{
   return [bufferWord, value]() {
      std::string file = writeShapeFile(ShapeFixtures::texturedCube(24), 24);
      // The buffer follows 16 bytes of header, the version word and three more. Word 15, for
      // example, lies at 16 + 60 = 76.
      std::memcpy(&file[16 + size_t(bufferWord) * 4], &value, 4);
      return file;
   };
}

// The file's header words (N, H, B) replaced.
std::function<std::string()> patchedHeader(S32 index, S32 value)
{
   return [index, value]() {
      std::string file = writeShapeFile(ShapeFixtures::texturedCube(24), 24);
      // The version word takes the first four bytes, so index 0 is N at byte 4 and index 1 is H at
      // byte 8.
      std::memcpy(&file[4 + size_t(index) * 4], &value, 4);
      return file;
   };
}
} // namespace

// Cases made with mutated pass through the writer, so counts and data agree and only the changed
// value is wrong. The patched ones alter the finished file, which lets a count or checkpoint
// disagree with what follows. Many use the first value out of range, such as parent 2 with two
// nodes.
INSTANTIATE_TEST_SUITE_P(
   Checks, ShapeBadFiles,
   testing::Values(
      BadFileCase{"Version25", []() { return shapeVersionWord(25) + std::string(100, '\0'); },
                  "Error: attempt to load a version 25 qsf-shape, can currently only load version 24 and before."},
      BadFileCase{"CutAfterTheVersionWord", []() { return shapeVersionWord(24); }, Bad},
      BadFileCase{"ShorterThanAVersionWord", []() { return std::string("\x18", 1); }, Bad},
      BadFileCase{"BufferLargerThanTheFile", patchedHeader(0, 1 << 28), Bad},
      BadFileCase{"HalfStreamAfterByteStream", patchedHeader(1, 1 << 20), Bad},
      BadFileCase{"NegativeHalfStream", patchedHeader(1, -1), Bad},
      BadFileCase{"NodeCountBeyondTheStream", patchedWord(0, 100000), Bad},
      BadFileCase{"NegativeObjectCount", patchedWord(1, -1), Bad},
      BadFileCase{"HugeMeshCount", patchedWord(15, 0x7FFFFFFF), Bad},
      BadFileCase{"CheckpointOutOfStep", patchedWord(19, 5), Bad},
      BadFileCase{"ParentBeyondTheNodes", mutated([](Shape& s) { s.nodes[1].parent = 2; }), Bad},
      BadFileCase{"ObjectNodeBeyondTheNodes", mutated([](Shape& s) { s.objects[0].node = 7; }), Bad},
      BadFileCase{"ObjectMeshesBeyondTheTable", mutated([](Shape& s) { s.objects[0].numMeshes = 3; }), Bad},
      BadFileCase{"SubShapeBeyondTheNodes", mutated([](Shape& s) { s.subShapes[0].numNodes = 3; }), Bad},
      BadFileCase{"DetailOfAMissingSubShape", mutated([](Shape& s) { s.details[0].subShape = 1; }), Bad},
      BadFileCase{"NameIndexBeyondTheNames", mutated([](Shape& s) { s.nodes[0].name = 9; }), Bad},
      BadFileCase{"NameIndexBelowMinusOne", mutated([](Shape& s) { s.details[0].name = -2; }), Bad},
      BadFileCase{"FewerObjectStatesThanObjects", mutated([](Shape& s) {
                     s.objectStates.clear();
                     // Sequence 1 uses object states as well. It is taken out so that the missing
                     // default state is the only reason left to refuse the file.
                     s.sequences.erase(s.sequences.begin() + 1);
                  }),
                  Bad},
      BadFileCase{"DecalOfAMissingObject", mutated([](Shape& s) { s.decals[0].object = 2; }, ShapeFixtures::sortedPairWithDecal),
                  Bad},
      BadFileCase{"IntegerSetOfSevenWords",
                  []() {
                     std::string file = writeShapeFile(ShapeFixtures::texturedCube(24), 24);
                     // The first sequence's rotation set: after the buffer, the
                     // count, the name index and 14 words.
                     S32 total;
                     std::memcpy(&total, file.data() + 4, 4);
                     // With a buffer of 100 words this is 16 + 400 + 4 + 4 + 56 = 480, the start
                     // of the set.
                     const size_t set = 16 + size_t(total) * 4 + 4 + 4 + 14 * 4;
                     const U32 seven = 7;
                     // The first word of the set is skipped; the second one tells how many words
                     // follow.
                     std::memcpy(&file[set + 4], &seven, 4);
                     return file;
                  },
                  Bad},
      BadFileCase{"KeysPastThePool", mutated([](Shape& s) { s.sequences[0].keyframes = 7; }), Bad},
      BadFileCase{"MaskBitsWithoutKeyframes", mutated([](Shape& s) { s.sequences[1].keyframes = 0; }), Bad},
      BadFileCase{"MaskBitBeyondTheNodes", mutated([](Shape& s) { setBit(s.sequences[2].rotation, 5); }), Bad},
      BadFileCase{"ObjectStatesPastTheirArray", mutated([](Shape& s) { s.sequences[1].baseObjectState = 2; }), Bad},
      BadFileCase{"GroundFramesPastThePool", mutated([](Shape& s) { s.sequences[0].numGround = 3; }), Bad},
      BadFileCase{"TriggersPastTheirArray", mutated([](Shape& s) { s.sequences[0].firstTrigger = 1; }), Bad},
      BadFileCase{"ScaleKeysPastTheirPool", mutated([](Shape& s) { s.sequences[3].baseScale = 1; }), Bad},
      BadFileCase{"IndexBeyondTheFrame", mutated([](Shape& s) { s.meshes[0].indices[0] = 8; }), Bad},
      BadFileCase{"PrimitiveBeyondTheIndices", mutated([](Shape& s) { s.meshes[0].primitives[1].count = 100; }), Bad},
      BadFileCase{"MaterialBeyondTheList", mutated([](Shape& s) { s.meshes[0].primitives[0].material = 2; }), Bad},
      BadFileCase{"FramesBeyondTheVertices", mutated([](Shape& s) { s.meshes[0].frames = 2; }), Bad},
      BadFileCase{"MergeIndexBeyondTheFrame", mutated([](Shape& s) { s.meshes[0].merge = {8}; }), Bad},
      BadFileCase{"ParentMeshNotEarlier", mutated([](Shape& s) { s.meshes[1].parent = 1; }), Bad},
      BadFileCase{"ChildReadsMoreThanItsParentHolds", mutated([](Shape& s) {
                     // The child takes its vertices from its parent, so one more in its count asks
                     // for more than the parent has.
                     s.meshes[1].verts.push_back(Vec3{});
                  }),
                  Bad},
      BadFileCase{"TooManyKeptIndices",
                  mutated([](Shape& s) {
                     // Every index is 0 and therefore valid, so the refusal can only come from
                     // their number.
                     s.meshes[0].indices.assign(33000, 0);
                     // Each list is 16500 long, a whole number of triangles, and in range by
                     // itself. Only the kept total of 33000 passes the largest signed 16-bit
                     // value, 32767.
                     s.meshes[0].primitives = {Primitive{0, 16500, 0}, Primitive{16500, 16500, 0}};
                  }),
                  Bad},
      BadFileCase{"SkinBoneBeyondTheTransforms", mutated([](Shape& s) { s.meshes[0].boneIndex[0] = 3; }, ShapeFixtures::skinnedBar),
                  Bad},
      BadFileCase{"SkinVertexBeyondTheInitialVertices",
                  mutated([](Shape& s) { s.meshes[0].vertexIndex[0] = 4; }, ShapeFixtures::skinnedBar), Bad},
      BadFileCase{"SkinNodeBeyondTheNodes", mutated([](Shape& s) { s.meshes[0].nodeIndex[2] = 3; }, ShapeFixtures::skinnedBar),
                  Bad},
      BadFileCase{"ClusterLinkBeyondTheClusters",
                  mutated([](Shape& s) { s.meshes[1].clusters[0].front = 2; }, ShapeFixtures::sortedPairWithDecal), Bad},
      BadFileCase{"ClusterPrimitivesBeyondThePrimitives",
                  mutated([](Shape& s) { s.meshes[1].clusters[1].endPrimitive = 3; }, ShapeFixtures::sortedPairWithDecal),
                  Bad},
      BadFileCase{"SortedFramePastTheVertices",
                  mutated([](Shape& s) { s.meshes[1].firstVerts[0] = 1; }, ShapeFixtures::sortedPairWithDecal), Bad},
      BadFileCase{"DecalPrimitiveBeyondItsIndices",
                  mutated([](Shape& s) { s.meshes[2].primitives[0].count = 4; }, ShapeFixtures::sortedPairWithDecal), Bad},
      BadFileCase{"DecalStartPrimitiveBeyondItsPrimitives",
                  mutated([](Shape& s) { s.meshes[2].startPrimitive[0] = 2; }, ShapeFixtures::sortedPairWithDecal), Bad},
      BadFileCase{"NamesPastTheByteStream", patchedWord(16, 100), Bad},
      BadFileCase{"ReflectanceBeyondTheMaterials", mutated([](Shape& s) { s.materials[0].reflectance = 2; }), Bad},
      BadFileCase{"IflSlotBeyondTheMaterials", mutated([](Shape& s) { s.ifls = {Ifl{0, 2}}; }), Bad}),
   [](const testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

// Every prefix of every fixture file is refused or reads whole, never read past.
TEST(ShapeBadFiles, EveryCutOfEveryFixtureIsRefusedOrReadsWhole)
{
   for (int version = 0; version <= 24; ++version)
      for (const Shape& model : {ShapeFixtures::texturedCube(version), ShapeFixtures::skinnedBar(version),
                                 ShapeFixtures::sortedPairWithDecal(version)})
      {
         const std::string file = writeShapeFile(model, version);
         // Starts with the empty file and stops one byte short of the whole one.
         for (size_t cut = 0; cut < file.size(); ++cut)
         {
            const ShapeRead read = readShapeBytes(file.substr(0, cut));
            // Either outcome is allowed, but a shape that is returned must have its indices in
            // range, and a refusal must print a single message.
            if (read.shape)
               EXPECT_TRUE(read.shape->checkIndices());
            else
               EXPECT_EQ(1u, read.errors.size()) << "version " << version << " cut " << cut;
         }
      }
}
