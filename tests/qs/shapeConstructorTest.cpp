// The shape constructor: what its network form carries, what its preload
// imports into the base shape, and which files it may open.
#include "support/instanceFixture.h"

#include "core/bitStream.h"
#include "qs/qsShapeConstructor.h"
#include "support/consoleCapture.h"
#include "support/shapeFixtures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// Fixture that writes one base shape and two sequence files, then sets constructors up by field
// name, the way make does it. It owns every constructor it makes, so a test can keep several alive
// on one shape, and preload turns a run into plain values to compare.
class ShapeConstructorTest : public ShapeInstanceTest
{
protected:
   void SetUp() override
   {
      ShapeInstanceTest::SetUp();
      writeFile("s/base.qsf", writeShapeFile(ShapeFixtures::texturedCube(24), 24));
      writeFile("s/run.seq", ShapeFixtures::runOrJumpSequenceFile(true, 24));
      writeFile("s/jump.seq", ShapeFixtures::runOrJumpSequenceFile(false, 24));
   }
   void TearDown() override
   {
      // The constructors must go while the base fixture is still up; left alone, they would live
      // until the fixture object itself is destroyed, after its TearDown.
      mConstructors.clear();
      ShapeInstanceTest::TearDown();
   }

   // The reference stays good when a later make grows the vector, because the vector holds
   // pointers to heap objects. It dies when the entry is erased or mConstructors is cleared.
   QSShapeConstructor& make(const char* base, const std::vector<std::pair<U32, std::string>>& sequences)
   {
      mConstructors.emplace_back(new QSShapeConstructor);
      QSShapeConstructor& made = *mConstructors.back();
      made.assignFieldValue(StringTable::intern("baseShape", false), nullptr, base);
      // Pairs may leave gaps: {0, ...} and {2, ...} set sequence0 and sequence2 and leave
      // sequence1 untouched.
      for (const auto& field : sequences)
         made.assignFieldValue(StringTable::intern(("sequence" + std::to_string(field.first)).c_str(), false),
                               nullptr, field.second.c_str());
      return made;
   }

   // The sequence names are in the shape's own order, and the list stays empty if the constructor
   // has no shape.
   struct Preloaded
   {
      bool accepted;
      std::string error;
      std::vector<std::string> sequences;
   };
   // Preloads and lists the shape's sequences by name.
   Preloaded preload(QSShapeConstructor& constructor)
   {
      // Starts empty, so a preload that writes no message compares equal to "".
      char error[SimDataBlock::ErrorTextSize] = "";
      // Braced initializers run left to right, so preload has filled the buffer before it is
      // copied into the string. With parentheses that order would not be guaranteed.
      Preloaded result{constructor.preload(true, error), error, {}};
      // Read even after a refused preload, since imports made before the failure stay in the
      // shape.
      if (QSShape* shape = constructor.getShape())
         for (const QSShape::Sequence& sequence : shape->mSequences)
            result.sequences.push_back(shape->getName(sequence.nameIndex));
      return result;
   }

   std::vector<std::unique_ptr<QSShapeConstructor>> mConstructors;
};

// The sequences the base shape has before any import, in order; imported ones are expected behind
// them.
const std::vector<std::string> cubeSequences = {"spin", "run", "blend", "scale"};

// Takes the first list by value, so cubeSequences itself is never changed.
std::vector<std::string> plus(std::vector<std::string> names, const std::vector<std::string>& more)
{
   names.insert(names.end(), more.begin(), more.end());
   return names;
}
} // namespace

// Packs a server's constructor, unpacks it into a client's, and then preloads both to compare the
// sequences they end up with.
TEST_F(ShapeConstructorTest, BothEndsOfTheNetworkFormImportTheSameSequences)
{
   std::vector<U32> all;
   for (U32 i = 0; i < QSShapeConstructor::MaxSequences; ++i)
      all.push_back(i);
   const struct
   {
      const char* name;
      std::vector<U32> set;
      // How many fields cross the network: the unbroken run from field 0. With fields 0 and 2 set,
      // the gap at 1 ends the run, so the value is 1.
      U32 read;
   } cases[] = {
      {"fields 0 and 2", {0, 2}, 1},
      {"fields 0 to 3", {0, 1, 2, 3}, 4},
      {"no field", {}, 0},
      {"all 127", all, 127},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      std::vector<std::pair<U32, std::string>> fields;
      // Even fields rename the run sequence, as in sprint0 and sprint2, while odd ones keep the
      // file's name. Fields 1 and 3 therefore both import a "jump", and the count below expects a
      // repeated name to add a sequence each time.
      for (U32 i : c.set)
         fields.push_back({i, i % 2 ? "s/jump.seq" : "s/run.seq sprint" + std::to_string(i)});
      QSShapeConstructor& server = make("s/base.qsf", fields);
      std::vector<U8> buffer(64 * 1024);
      BitStream out(buffer.data(), U32(buffer.size()));
      server.packToBitStream(&out);
      ASSERT_FALSE(out.hasError());
      // The stale field 5 proves that unpacking replaces old fields: after a run shorter than six
      // it must read as empty, not keep its path.
      QSShapeConstructor& client = make("", {{5, "s/stale.seq"}});
      BitStream in(buffer.data(), U32(buffer.size()));
      client.unpackFromBitStream(&in);
      // Reader and writer must stop at the same bit, or whatever followed in the stream would be
      // misread.
      EXPECT_EQ(out.getBitPosition(), in.getBitPosition());

      EXPECT_STREQ(server.getBaseShape(), client.getBaseShape());
      for (U32 i = 0; i < QSShapeConstructor::MaxSequences; ++i)
      {
         const char* sent = i < c.read ? server.getSequence(i) : "";
         // An unset field may come back as null, which counts as empty here.
         const char* arrived = client.getSequence(i) ? client.getSequence(i) : "";
         EXPECT_STREQ(sent, arrived) << "field " << i;
      }

      // Each end imports into a freshly loaded base shape.
      const Preloaded onServer = preload(server);
      // Destroys the server's constructor, the first one made, so the purge can drop the shape it
      // was using. Otherwise the client would meet a shape that already has the imports. The
      // server reference is dead from here on, but client is still valid.
      mConstructors.front().reset();
      mConstructors.erase(mConstructors.begin());
      ResManager::purgeUnlocked();
      const Preloaded onClient = preload(client);
      EXPECT_TRUE(onServer.accepted);
      EXPECT_TRUE(onClient.accepted);
      // Four sequences of the cube plus one per field read: 5 for fields 0 and 2, 131 for all 127.
      EXPECT_EQ(cubeSequences.size() + c.read, onServer.sequences.size());
      EXPECT_EQ(onServer.sequences, onClient.sequences);
      mConstructors.clear();
      ResManager::purgeUnlocked();
   }
}

// In the first case field 2 is set but field 1 is not, so jump.seq is never imported. A missing
// file only marks the preload as failed and the loop goes on, while an unreadable one ends it;
// neither undoes earlier imports.
TEST_F(ShapeConstructorTest, PreloadImportsEachFieldUpToTheFirstEmptyOne)
{
   const struct
   {
      const char* name;
      std::vector<std::pair<U32, std::string>> fields;
      bool accepted;
      std::string error;
      std::vector<std::string> sequences;
   } cases[] = {
      {"a name after the path renames the file's sequence",
       {{0, "s/run.seq sprint"}, {2, "s/jump.seq"}},
       true,
       "",
       plus(cubeSequences, {"sprint"})},
      {"a path alone keeps the file's name", {{0, "s/jump.seq"}}, true, "", plus(cubeSequences, {"jump"})},
      {"a tab separates too", {{0, "s/jump.seq\t  hop"}}, true, "", plus(cubeSequences, {"hop"})},
      {"a missing file fails after the others are tried",
       {{0, "s/none.seq"}, {1, "s/jump.seq"}},
       false,
       "Missing sequence s/none.seq for s/base.qsf",
       plus(cubeSequences, {"jump"})},
      {"a bad file stops at once, the earlier import kept",
       {{0, "s/jump.seq"}, {1, "s/bad.seq"}, {2, "s/run.seq"}},
       false,
       "Load sequence s/bad.seq failed for s/base.qsf",
       plus(cubeSequences, {"jump"})},
   };
   // The first 40 bytes of a valid file: it is found and opened, but loading it fails. That
   // separates this case from the missing file.
   writeFile("s/bad.seq", ShapeFixtures::runOrJumpSequenceFile(true, 24).substr(0, 40));
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      OutputCapture capture;
      const Preloaded result = preload(make("s/base.qsf", c.fields));
      EXPECT_EQ(c.accepted, result.accepted);
      EXPECT_EQ(c.error, result.error);
      EXPECT_EQ(c.sequences, result.sequences);
      // Without dropping the constructor and the shape, the next case would start with this case's
      // imports.
      mConstructors.clear();
      ResManager::purgeUnlocked();
   }
}

// The first constructor stays alive, so both share one loaded shape. The base path in capitals
// must find that same shape.
TEST_F(ShapeConstructorTest, ASecondConstructorOnTheSameShapeImportsNothing)
{
   QSShapeConstructor& first = make("s/base.qsf", {{0, "s/run.seq sprint"}});
   ASSERT_TRUE(preload(first).accepted);
   // Field 1 names a file that doesn't exist, yet the preload is accepted: the fields are not even
   // tried once the shape has its imports.
   const Preloaded second = preload(make("S/BASE.QSF", {{0, "s/jump.seq"}, {1, "s/none.seq"}}));
   EXPECT_TRUE(second.accepted);
   EXPECT_EQ(plus(cubeSequences, {"sprint"}), second.sequences);
}

TEST_F(ShapeConstructorTest, FilesOutsideTheGameAreNeverOpened)
{
   // Real files, but not among the game's: a server's datablock can't make a
   // client read them.
   ScratchFolder elsewhere;
   elsewhere.writeFile("base.qsf", writeShapeFile(ShapeFixtures::texturedCube(24), 24));
   elsewhere.writeFile("run.seq", ShapeFixtures::runOrJumpSequenceFile(true, 24));
   const std::string outsideSequence = elsewhere / "run.seq";

   // A base shape that can't be opened is refused without any message, unlike a missing sequence.
   const Preloaded outsideBase = preload(make((elsewhere / "base.qsf").c_str(), {}));
   EXPECT_FALSE(outsideBase.accepted);
   EXPECT_EQ("", outsideBase.error);

   // Both scratch folders lie in the temporary folder.
   const std::string escaping = "s/../../" + elsewhere.path().substr(elsewhere.path().rfind('/') + 1) + "/run.seq";
   // The first path is absolute. The second climbs out: "s/.." is back at the game's folder, the
   // next ".." is its parent, and from there it enters the other scratch folder by name.
   for (const std::string& path : {outsideSequence, escaping})
   {
      SCOPED_TRACE(path);
      // The constructor from the first path is still alive in the second round. Its import failed,
      // so the shape gained nothing and the next constructor must still try its own field.
      const Preloaded outsideSequenceFile = preload(make("s/base.qsf", {{0, path}}));
      EXPECT_FALSE(outsideSequenceFile.accepted);
      EXPECT_EQ("Missing sequence " + path + " for s/base.qsf", outsideSequenceFile.error);
      EXPECT_EQ(cubeSequences, outsideSequenceFile.sequences);
   }
}

TEST_F(ShapeConstructorTest, MessagesWithLongPathsStayInsideTheirBuffer)
{
   // The path has 306 characters, which makes the whole message 338 long, more than the buffer is
   // expected to hold.
   const std::string longPath = "s/" + std::string(300, 'n') + ".seq";
   const Preloaded result = preload(make("s/base.qsf", {{0, longPath}}));
   EXPECT_FALSE(result.accepted);
   // One place of the buffer is left for the terminating zero, so a cut message has exactly this
   // length.
   EXPECT_EQ(SimDataBlock::ErrorTextSize - 1, result.error.size());
   // The start of the message is kept and the end is lost.
   EXPECT_EQ(0u, result.error.find("Missing sequence s/nnn"));
}

TEST(ShapeConstructorFields, TheNameFollowsTheLaterOfTheFirstBlankAndTheFirstTab)
{
   // In "a.seq my\trun" the first blank is at 5 and the first tab at 8, so the name starts after
   // the tab and "my" is dropped; the path ends at the earlier one. Further blanks before the name
   // are skipped, and a separator with nothing behind it gives an empty name.
   const struct
   {
      const char* field;
      const char* path;
      const char* name;
   } cases[] = {
      {"a.seq", "a.seq", ""},
      {"a.seq run", "a.seq", "run"},
      {"a.seq \t  run", "a.seq", "run"},
      {"a.seq\tmy run", "a.seq", "run"},
      {"a.seq my\trun", "a.seq", "run"},
      {"a.seq ", "a.seq", ""},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.field);
      EXPECT_EQ(c.path, QSShapeConstructor::sequencePath(c.field));
      EXPECT_EQ(c.name, QSShapeConstructor::sequenceName(c.field));
   }
}
