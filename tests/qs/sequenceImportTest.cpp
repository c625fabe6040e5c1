// Importing sequence files into a loaded shape: node names mapped onto the
// shape's nodes, pools, sequences and triggers appended, and a failed import
// leaving the shape exactly as it was.
#include "shapeTestSupport.h"

#include "core/memStream.h"
#include "support/consoleCapture.h"
#include "support/shapeFixtures.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ShapeModel;

namespace
{
// The cube with a second node named "cube" under the first.
Shape cubeWithTwinNodes()
{
   Shape model = ShapeFixtures::texturedCube(24);
   model.nodes.push_back(Node{1, 1});
   model.defaultRotations.push_back(Quat{});
   model.defaultTranslations.push_back(Vec3{});
   // The sub-shape's node count and both default arrays must grow with the node list. The nodes
   // are now "root" 0, "cube" 1 and the twin 2.
   model.subShapes[0].numNodes = 3;
   return model;
}

struct ImportResult
{
   bool imported;
   std::vector<std::string> errors;
};

// Imports from memory and returns the answer with the error lines printed meanwhile; lines of
// other levels are dropped.
ImportResult importBytes(QSShape& shape, const std::string& bytes)
{
   // The stream works on this buffer, so the buffer is declared first and outlives it.
   std::vector<U8> data(bytes.begin(), bytes.end());
   MemStream stream(U32(data.size()), data.data(), true, false);
   // Has to exist before the import runs, or its messages would be missed.
   OutputCapture capture;
   ImportResult result{shape.importSequences(stream), {}};
   for (const CapturedLine& line : capture.lines())
      if (line.level == ConsoleLogError)
         result.errors.push_back(line.text);
   return result;
}
} // namespace

TEST(SequenceImport, AppendsPoolsSequencesAndTriggersOntoTheNamedNodes)
{
   const ShapeRead read = readShapeBytes(writeShapeFile(cubeWithTwinNodes(), 24));
   ASSERT_TRUE(read.shape);
   QSShape& shape = *read.shape;
   // Imported entries go behind the existing ones, so these counts are the bases expected of the
   // new sequences.
   const U32 rotationsBefore = shape.mNodeRotations.count();
   const U32 groundBefore = shape.mGroundRotations.count();
   const U32 namesBefore = shape.mNames.count();
   const U32 sequencesBefore = shape.mSequences.count();

   // File node 0 is the first "cube" (shape node 1), file node 1 the second (2).
   const Shape sequences = ShapeFixtures::runAndJumpSequences();
   // "CUBE" also finds a node named "cube": names match whatever their case, and a repeated name
   // takes the shape's next node of that name.
   const ImportResult result = importBytes(shape, writeSequenceFile(sequences, {"cube", "CUBE"}, 24));
   ASSERT_TRUE(result.imported);
   EXPECT_TRUE(result.errors.empty());

   ASSERT_EQ(sequencesBefore + 2, shape.mSequences.count());
   const QSShape::Sequence& run = shape.mSequences[sequencesBefore];
   const QSShape::Sequence& jump = shape.mSequences[sequencesBefore + 1];
   // "run" is a name the shape has; "jump" is appended.
   EXPECT_EQ(shape.findName("run"), run.nameIndex);
   EXPECT_EQ(S32(namesBefore), jump.nameIndex);
   EXPECT_STREQ("jump", shape.getName(jump.nameIndex));
   // The file's bit 1 has become bit 2, since masks are rewritten from the file's node numbers to
   // the shape's.
   EXPECT_TRUE(run.rotationMatters.test(2));
   EXPECT_FALSE(run.rotationMatters.test(1));
   EXPECT_TRUE(jump.translationMatters.test(1));
   EXPECT_EQ(1u, jump.translationMatters.count());
   EXPECT_EQ(S32(rotationsBefore), run.baseRotation);
   // "run" brings two rotations and "jump" one, so "jump" starts two further on and the pool grows
   // by three.
   EXPECT_EQ(S32(rotationsBefore) + 2, jump.baseRotation);
   EXPECT_EQ(S32(groundBefore), run.firstGroundFrame);
   // The cube has two triggers of its own, at 0 and 1.
   EXPECT_EQ(2, run.firstTrigger);
   EXPECT_EQ(rotationsBefore + 3, shape.mNodeRotations.count());
   ASSERT_EQ(3u, shape.mTriggers.count());
   EXPECT_EQ(0x80000004u, shape.mTriggers[2].state);
   EXPECT_EQ(QSShape::Sequence::TransformDirty, run.dirtyFlags);
   EXPECT_TRUE(shape.checkIndices());
}

// Sequence files of every version give the keys of the same model: each
// animated node's keyframes in order from its base, and the ground frames.
class SequenceImportVersions : public testing::TestWithParam<int>
{
};

TEST_P(SequenceImportVersions, GiveTheModelsKeys)
{
   const int version = GetParam();
   const ShapeRead read = readShapeBytes(writeShapeFile(cubeWithTwinNodes(), 24));
   ASSERT_TRUE(read.shape);
   QSShape& shape = *read.shape;
   const U32 sequencesBefore = shape.mSequences.count();
   const Shape model = ShapeFixtures::runAndJumpSequences();
   // With these names file node and shape node have the same number, so masks can be compared word
   // for word.
   const ImportResult result = importBytes(shape, writeSequenceFile(model, {"root", "cube"}, version));
   ASSERT_TRUE(result.imported) << (result.errors.empty() ? "" : result.errors[0]);
   ASSERT_EQ(sequencesBefore + 2, shape.mSequences.count());
   for (U32 i = 0; i < 2; ++i)
   {
      SCOPED_TRACE("sequence " + std::to_string(i));
      const Sequence& m = model.sequences[i];
      const QSShape::Sequence& s = shape.mSequences[sequencesBefore + i];
      EXPECT_EQ(m.keyframes, s.numKeyframes);
      EXPECT_EQ(m.flags & 0x38u, s.flags & 0x38u);
      // File node 0 is "root" (shape node 0), file node 1 the first "cube" (1).
      EXPECT_EQ(m.rotation[0], s.rotationMatters.words[0]);
      // Compared with the model's rotation mask as well, which holds only while the model's
      // sequences move the same nodes in both ways.
      EXPECT_EQ(m.rotation[0], s.translationMatters.words[0]);
      for (S32 k = 0; k < m.keyframes; ++k)
      {
         // Each side counts from its own base, because the import moved the bases behind the
         // cube's keys.
         EXPECT_EQ(model.nodeRotations[size_t(m.baseRotation + k)].z, shape.mNodeRotations[U32(s.baseRotation + k)].z) << k;
         EXPECT_EQ(model.nodeTranslations[size_t(m.baseTranslation + k)].y,
                   shape.mNodeTranslations[U32(s.baseTranslation + k)].y)
            << k;
      }
      ASSERT_EQ(m.numGround, s.numGroundFrames);
      for (S32 g = 0; g < m.numGround; ++g)
         EXPECT_EQ(model.groundTranslations[size_t(m.firstGround + g)].z,
                   shape.mGroundTranslations[U32(s.firstGroundFrame + g)].z);
   }
   // Two are the cube's own; the imported one arrives only from files above version 8.
   EXPECT_EQ(version > 8 ? 3u : 2u, shape.mTriggers.count());
   EXPECT_TRUE(shape.checkIndices());
}

// The range leaves out its end, so versions 0 to 24 run; 25 is among the failures below.
INSTANTIATE_TEST_SUITE_P(AllVersions, SequenceImportVersions, testing::Range(0, 25));

struct FailedImport
{
   // Becomes part of the test's name, so it must be unique and hold only letters, digits or
   // underscores.
   const char* name;
   // A plain function pointer, so the bytes are made when the test runs and not while the cases
   // are registered. Only lambdas without captures convert to it.
   std::string (*bytes)();
   // Compared in full, down to the two spaces some messages have after the colon.
   const char* message;
};

class SequenceImportFailures : public testing::TestWithParam<FailedImport>
{
};

TEST_P(SequenceImportFailures, PrintTheirMessageAndLeaveTheShapeAsItWas)
{
   const ShapeRead read = readShapeBytes(writeShapeFile(cubeWithTwinNodes(), 24));
   ASSERT_TRUE(read.shape);
   // Has to be taken before the import, which works on the shape in place.
   const ShapeSnapshot before = snapshotOf(*read.shape);
   const ImportResult result = importBytes(*read.shape, GetParam().bytes());
   EXPECT_FALSE(result.imported);
   ASSERT_EQ(1u, result.errors.size());
   EXPECT_EQ(GetParam().message, result.errors[0]);
   EXPECT_TRUE(before == snapshotOf(*read.shape));
}

namespace
{
// At namespace scope so that the lambdas below can call it without a capture.
std::string runAndJump(const std::vector<std::string>& nodes, int version = 24)
{
   return writeSequenceFile(ShapeFixtures::runAndJumpSequences(), nodes, version);
}
} // namespace

INSTANTIATE_TEST_SUITE_P(
   Files, SequenceImportFailures,
   testing::Values(
      FailedImport{"ThirdOccurrenceOfAName", []() { return runAndJump({"cube", "cube", "cube"}); },
                   "Sequence import failed: sequence node \"cube\" duplicated more in sequence than in shape."},
      FailedImport{"UnknownNode", []() { return runAndJump({"cube", "tail"}); },
                   "Sequence import failed:  sequence node \"tail\" not found in base shape."},
      FailedImport{"Version25", []() { return runAndJump({"cube", "root"}, 25); },
                   "Sequence import failed:  shape exporter newer than running executable."},
      FailedImport{"CutInTheTriggers",
                   []() {
                      const std::string file = runAndJump({"cube", "root"});
                      // Nearly the whole file is readable, so the import fails late, and what it
                      // had read by then must not remain in the shape.
                      return file.substr(0, file.size() - 3);
                   },
                   "Sequence import failed:  bad sequence file."},
      FailedImport{"NameLongerThan255",
                   []() {
                      std::string file = runAndJump({"cube", "root"});
                      const S32 length = 300;
                      // Overwrites a name's length, the four bytes at offset 8, with 300; the
                      // name's own bytes stay as they were.
                      std::memcpy(&file[8], &length, 4);
                      return file;
                   },
                   "Sequence import failed:  bad sequence file."},
      FailedImport{"KeysPastTheirPool",
                   []() {
                      Shape sequences = ShapeFixtures::runAndJumpSequences();
                      // Only the count changes, not the pools: rotations from base 2 with 5 keys
                      // would end at 7, and the file has 3.
                      sequences.sequences[1].keyframes = 5;
                      return writeSequenceFile(sequences, {"cube", "root"}, 24);
                   },
                   "Sequence import failed:  bad sequence file."},
      FailedImport{"BaseMovedPastS32",
                   []() {
                      Shape sequences = ShapeFixtures::runAndJumpSequences();
                      // The largest S32, so moving it behind the shape's own rotations would
                      // overflow.
                      sequences.sequences[1].baseRotation = 0x7FFFFFFF;
                      return writeSequenceFile(sequences, {"cube", "root"}, 24);
                   },
                   "Sequence import failed:  bad sequence file."},
      FailedImport{"MaskBitBeyondTheFilesNodes",
                   []() {
                      Shape sequences = ShapeFixtures::runAndJumpSequences();
                      // The file names two nodes, bits 0 and 1. The shape does have a node 2, so
                      // the bit must be checked against the file's count and not the shape's.
                      setBit(sequences.sequences[0].rotation, 2);
                      return writeSequenceFile(sequences, {"cube", "root"}, 24);
                   },
                   "Sequence import failed:  bad sequence file."}),
   [](const testing::TestParamInfo<FailedImport>& info) { return info.param.name; });
