// The "2DPM" block: version 5 written and read back, the older versions read,
// and damaged blocks refused with the record left as it was.
#include "K2D/support/k2dStreamTestWriter.h"
#include "K2D/support/k2dTestSupport.h"
#include "console/console.h"
#include "core/memStream.h"
#include "support/consoleCapture.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Round-trips physics records through memory buffers and feeds the loader blocks made by hand. The
// helpers split the work: one saves a body to bytes, one loads bytes into a body, and one has
// PhysicsBlockWriter build a block of a chosen version, which allows old layouts and damaged
// contents that saveStream would not produce. Comparing saved bytes is the broadest check, used
// both for equal copies and for records that must stay untouched. This counter is shared by the
// saves made through the helper and must keep changing, because a body writes nothing for a pass
// it has already saved in.
U32 gSavePass = 100;

std::vector<U8> saved(k2dPhysics& body)
{
   std::vector<U8> buffer(4096);
   MemStream stream(U32(buffer.size()), buffer.data());
   // The pass number is raised first, so saving the same body twice in one test gives a full block
   // each time and not an empty second one.
   EXPECT_TRUE(body.saveStream(stream, ++gSavePass));
   // Cut to the bytes really written. Otherwise the unused rest of the 4096 would be part of each
   // comparison and of each load.
   buffer.resize(stream.tell());
   return buffer;
}

// Takes the bytes by value, so the stream works on its own copy and the caller can still compare
// the original afterwards.
bool load(k2dPhysics& body, std::vector<U8> bytes)
{
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   return body.loadStream(stream);
}

// Builds a block without going through saveStream, so a mistake shared by the saver and the loader
// cannot hide here.
std::vector<U8> written(U32 version, const PhysicsBlockFields& fields)
{
   PhysicsBlockWriter writer;
   writer.block(version, fields);
   return writer.bytes;
}

// Gives a body distinctive settings throughout, so a field that is lost, swapped or reset to its
// default shows up in a comparison. Used as the source of the round trip and as the record that
// damaged blocks must not alter.
k2dPhysics unusualBody()
{
   k2dPhysics body;
   body.resetForOwner(nullptr, "hull");
   body.setSize(Point2F(12, 6));
   body.setCollisionPolyPrimitive(5);
   body.setCollisionPolyScale(Point2F(0.5f, 0.75f));
   body.setCollisionCircleScale(0.8f);
   body.setCollisionCircleSuperscribed(false);
   body.setConstantForce(Point2F(0, 9.8f), true);
   body.setForceScale(1.5f);
   body.setPosition(Point2F(-4, 7));
   body.setRotation(-30);
   body.setAutoRotation(12);
   body.setPositionTarget(Point2F(40, 2), true, true, false, 0.25f);
   body.setRotationTarget(270, false, true, true, 2);
   // Automatic mass goes off before the mass and inertia are set by hand. The density set after
   // them then stays a plain stored value and does not replace the 3 and the 22.
   body.setAutoMassInertia(false);
   body.setMass(3);
   body.setInertialMoment(22);
   body.setDensity(0.05f);
   body.setFriction(0.1f);
   body.setRestitution(0.7f);
   body.setMaxLinearVelocity(500);
   body.setMinLinearVelocity(1);
   body.setMaxAngularVelocity(720);
   body.setMinAngularVelocity(2);
   // The speed here is 50, between the limits of 1 and 500 set above, and the spin of -90 is
   // likewise between 2 and 720 in size, so the limits leave both as given.
   body.setLinearVelocity(Point2F(30, 40));
   body.setAngularVelocity(-90);
   body.setCollisionMaxIterations(6);
   body.setCollisionResponse(k2dPhysics::ResponseBounce);
   body.setCollisionDetection(k2dPhysics::DetectFull);
   return body;
}
} // namespace

TEST(K2DStream, VersionFiveIsReadBackEqual)
{
   k2dPhysics original = unusualBody();
   const std::vector<U8> bytes = saved(original);
   // The copy is never bound with resetForOwner, so its name and settings have to come from the
   // block.
   k2dPhysics copy;
   ASSERT_TRUE(load(copy, bytes));

   EXPECT_EQ(original.getName(), copy.getName());
   EXPECT_EQ(original.getSize(), copy.getSize());
   EXPECT_EQ(original.getCollisionPolyScale(), copy.getCollisionPolyScale());
   // Floats are compared exactly, here and below: the block stores them in binary, so nothing may
   // be lost to rounding.
   EXPECT_EQ(original.getCollisionCircleScale(), copy.getCollisionCircleScale());
   EXPECT_EQ(original.getCollisionCircleSuperscribed(), copy.getCollisionCircleSuperscribed());
   EXPECT_EQ(original.getCollisionCircleRadius(), copy.getCollisionCircleRadius());
   ASSERT_EQ(original.getLocalPolygon().count(), copy.getLocalPolygon().count());
   for (U32 i = 0; i < original.getLocalPolygon().count(); ++i)
   {
      EXPECT_EQ(original.getLocalPolygon()[i], copy.getLocalPolygon()[i]);
      // The polygon in body space is compared as well as the local one, which shows that size,
      // polygon scale and vertices combine the same way after loading.
      EXPECT_EQ(original.getCollisionPolygon()[i], copy.getCollisionPolygon()[i]);
   }
   EXPECT_EQ(original.getConstantForce(), copy.getConstantForce());
   EXPECT_EQ(original.getConstantForceGravitic(), copy.getConstantForceGravitic());
   EXPECT_EQ(original.getForceScale(), copy.getForceScale());
   EXPECT_EQ(original.getPhysicsSuppress(), copy.getPhysicsSuppress());
   EXPECT_EQ(original.getPosition(), copy.getPosition());
   EXPECT_EQ(original.getRotation(), copy.getRotation());
   EXPECT_EQ(original.getRotationMatrix(), copy.getRotationMatrix());
   EXPECT_EQ(original.getAutoRotation(), copy.getAutoRotation());
   EXPECT_TRUE(copy.getPositionTargetActive());
   EXPECT_EQ(original.getPositionTarget(), copy.getPositionTarget());
   EXPECT_EQ(original.getPositionTargetMargin(), copy.getPositionTargetMargin());
   EXPECT_TRUE(copy.getRotationTargetActive());
   EXPECT_EQ(original.getRotationTarget(), copy.getRotationTarget());
   EXPECT_EQ(original.getRotationTargetMargin(), copy.getRotationTargetMargin());
   EXPECT_EQ(original.getImmovable(), copy.getImmovable());
   EXPECT_EQ(original.getAutoMassInertia(), copy.getAutoMassInertia());
   EXPECT_EQ(original.getMass(), copy.getMass());
   EXPECT_EQ(original.getInertialMoment(), copy.getInertialMoment());
   EXPECT_EQ(original.getDensity(), copy.getDensity());
   EXPECT_EQ(original.getFriction(), copy.getFriction());
   EXPECT_EQ(original.getRestitution(), copy.getRestitution());
   EXPECT_EQ(original.getLinearVelocity(), copy.getLinearVelocity());
   EXPECT_EQ(original.getAngularVelocity(), copy.getAngularVelocity());
   EXPECT_EQ(original.getMinLinearVelocity(), copy.getMinLinearVelocity());
   EXPECT_EQ(original.getMaxLinearVelocity(), copy.getMaxLinearVelocity());
   EXPECT_EQ(original.getMinAngularVelocity(), copy.getMinAngularVelocity());
   EXPECT_EQ(original.getMaxAngularVelocity(), copy.getMaxAngularVelocity());
   EXPECT_EQ(original.getCollisionMaxIterations(), copy.getCollisionMaxIterations());
   EXPECT_EQ(original.getCollisionResponse(), copy.getCollisionResponse());
   EXPECT_EQ(original.getCollisionDetection(), copy.getCollisionDetection());
   // Also covers saved state that has no getter above. The two saves use different pass numbers,
   // so equal bytes mean the pass is not part of the block.
   EXPECT_EQ(bytes, saved(copy));
}

TEST(K2DStream, ASavePassWritesTheBlockOnce)
{
   k2dPhysics body;
   body.resetForOwner(nullptr, "body");
   std::vector<U8> buffer(4096);
   MemStream stream(U32(buffer.size()), buffer.data());
   EXPECT_TRUE(body.saveStream(stream, 7));
   const U32 once = stream.tell();
   // The second save in pass 7 still reports success but leaves the stream position where it was.
   // A caller can thus save a shared record from several places and get one block.
   EXPECT_TRUE(body.saveStream(stream, 7));
   EXPECT_EQ(once, stream.tell());
   EXPECT_EQ(7u, body.getLastSavePass());
}

TEST(K2DStream, OlderVersionsAreRead)
{
   PhysicsBlockFields fields;
   // Pi, as version 3 holds the angular velocity in radians: the loader has to turn it into 180
   // degrees.
   fields.angularVelocity = std::acos(-1.0f);
   k2dPhysics version3;
   ASSERT_TRUE(load(version3, written(3, fields)));
   EXPECT_NEAR(180, version3.getAngularVelocity(), 1e-3);
   EXPECT_EQ(5, version3.getMass());
   EXPECT_EQ(k2dPhysics::ResponseRigid, version3.getCollisionResponse());

   // Version 2 holds degrees, so 45 must come back unconverted. The two older layouts cannot share
   // one conversion.
   fields.angularVelocity = 45;
   k2dPhysics version2;
   ASSERT_TRUE(load(version2, written(2, fields)));
   EXPECT_EQ(45, version2.getAngularVelocity());
   EXPECT_EQ(Point2F(3, 4), version2.getPosition());
   EXPECT_EQ(Point2F(10, 20), version2.getSize());
   EXPECT_EQ(Point2F(7, -8), version2.getLinearVelocity());
   EXPECT_FLOAT_EQ(0.6f, version2.getRestitution());
   EXPECT_STREQ("hull", version2.getName());
   // The same fields written as version 4 do give an active position target, as checked below; a
   // version 2 block leaves the target off.
   EXPECT_FALSE(version2.getPositionTargetActive());

   // A stored circle scale of 0 is not refused. It is raised on loading to the smallest scale,
   // 0.0001.
   fields.circleScale = 0;
   k2dPhysics version4;
   ASSERT_TRUE(load(version4, written(4, fields)));
   EXPECT_FLOAT_EQ(0.0001f, version4.getCollisionCircleScale());
   EXPECT_EQ(k2dPhysics::DetectFull, version4.getCollisionDetection());
   EXPECT_EQ(5u, version4.getCollisionMaxIterations());
   EXPECT_TRUE(version4.getPositionTargetActive());
   EXPECT_EQ(Point2F(50, 60), version4.getPositionTarget());

   OutputCapture capture;
   k2dPhysics quiet;
   ASSERT_TRUE(load(quiet, written(4, fields)));
   // An old version loads without a word unless the preference is on. The same capture goes on to
   // the next load, so the single line expected at the end belongs to version 2 alone.
   EXPECT_TRUE(capture.texts().empty());
   Con::writeBoolVariable("$pref::K2D::warnFileDeprecated", true);
   ASSERT_TRUE(load(quiet, written(2, fields)));
   // The preference is global to the console, so it is emptied again for the tests that run later
   // in the same process.
   Con::writeVariable("$pref::K2D::warnFileDeprecated", "");
   EXPECT_EQ(std::vector<std::string>{"k2dPhysics::loadStream() - Loading Deprecated Version 2! (Save as higher "
                                      "version!)"},
             capture.texts());
}

TEST(K2DStream, AMasslessBodyIsSavedAsImmovable)
{
   k2dPhysics body;
   body.resetForOwner(nullptr, "body");
   body.setDensity(0);
   // Shows that the flag is off on the body itself. The true value read from the copy can then
   // only come from the way a massless body is saved, so this flag does not survive a round trip
   // unchanged.
   ASSERT_FALSE(body.getImmovable());
   k2dPhysics copy;
   ASSERT_TRUE(load(copy, saved(body)));
   EXPECT_TRUE(copy.getImmovable());
}

// The saved limits are applied before the saved velocities, so a body whose
// limits differ from the loading record's comes back at its own speed.
TEST(K2DStream, SavedLimitsComeBeforeSavedVelocities)
{
   k2dPhysics fast;
   fast.resetForOwner(nullptr, "fast");
   // The limits are raised before the velocities are set, or the setters could cut 15000 and
   // -12000 down to the limits from the reset.
   fast.setMaxLinearVelocity(20000);
   fast.setLinearVelocity(Point2F(15000, 0));
   fast.setMaxAngularVelocity(20000);
   fast.setAngularVelocity(-12000);
   k2dPhysics copy;
   copy.resetForOwner(nullptr, "copy");
   // Far below the saved speed: a loader that set the velocity before the saved limit would leave
   // the copy at 100 instead of 15000.
   copy.setMaxLinearVelocity(100);
   ASSERT_TRUE(load(copy, saved(fast)));
   EXPECT_EQ(Point2F(15000, 0), copy.getLinearVelocity());
   EXPECT_EQ(-12000, copy.getAngularVelocity());
}

TEST(K2DStream, DamagedBlocksAreRefusedAndChangeNothing)
{
   struct Case
   {
      const char* what;
      std::vector<U8> bytes;
      const char* message;
   };
   PhysicsBlockFields fields;
   std::vector<Case> cases;
   PhysicsBlockFields tooMany = fields;
   // The count and the list agree at 65, so the refusal comes from the limit of 64 and not from
   // the stream running out.
   tooMany.vertexCount = 65;
   tooMany.vertices.assign(65, Point2F(0, 0));
   cases.push_back({"65 vertices", written(5, tooMany), "k2dPhysics::loadStream() - Invalid stream contents!"});
   PhysicsBlockFields huge = fields;
   huge.vertexCount = 0xFFFFFFFF;
   // More points follow than the record holds, so a reader that trusted the
   // count would store past its vertex array before the stream ran out.
   huge.vertices.assign(200, Point2F(1, 1));
   cases.push_back({"a count of 0xFFFFFFFF", written(5, huge), "k2dPhysics::loadStream() - Invalid stream contents!"});
   PhysicsBlockFields none = fields;
   none.vertexCount = 0;
   none.vertices.clear();
   cases.push_back({"no vertices", written(5, none), "k2dPhysics::loadStream() - Invalid stream contents!"});
   std::vector<U8> truncated = written(5, fields);
   // Takes off the name, which is 5 bytes with its length, and then 12 bytes of vertices: one and
   // a half points at 8 bytes each. The stream so ends in the middle of a point.
   truncated.resize(truncated.size() - 5 - 12);
   cases.push_back({"a truncated vertex list", truncated, "k2dPhysics::loadStream() - Invalid stream contents!"});
   std::vector<U8> shortName = written(5, fields);
   // The name is last in the block, so everything before it reads well. A loader that applied
   // values while reading would already have changed the body when this failure is found.
   shortName.pop_back();
   cases.push_back({"a truncated name", shortName, "k2dPhysics::loadStream() - Invalid stream contents!"});
   PhysicsBlockFields badDetection = fields;
   badDetection.detection = 99;
   cases.push_back({"detection 99", written(5, badDetection), "k2dPhysics::loadStream() - Invalid stream contents!"});
   PhysicsBlockFields badResponse = fields;
   // Written as version 3, so the check of the mode is exercised in an older layout too and not
   // just in version 5.
   badResponse.response = 99;
   cases.push_back({"response 99", written(3, badResponse), "k2dPhysics::loadStream() - Invalid stream contents!"});
   std::vector<U8> wrongTag = written(5, fields);
   wrongTag[0] = 'X';
   cases.push_back({"a wrong tag", wrongTag, "k2dPhysics::loadStream() - Invalid Stream Header ID!"});
   cases.push_back(
      {"version 6", written(6, fields), "k2dPhysics::loadStream() - Could not find handler for Version 6!"});
   // An empty stream fails at the tag and gives the same message as a wrong one.
   cases.push_back({"nothing", {}, "k2dPhysics::loadStream() - Invalid Stream Header ID!"});

   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      k2dPhysics body = unusualBody();
      // Taken before the load as the reference for the last check. Since the body is far from the
      // defaults, a loader that reset it before failing would be caught as well.
      const std::vector<U8> before = saved(body);
      OutputCapture capture;
      EXPECT_FALSE(load(body, c.bytes));
      // Exactly one line is expected, so a failure may not be reported a second time further up.
      EXPECT_EQ(std::vector<std::string>{c.message}, capture.texts());
      EXPECT_EQ(before, saved(body));
   }
}

TEST(K2DStream, TheSettersRefuseModesOutsideTheirTables)
{
   k2dPhysics body;
   body.resetForOwner(nullptr, "body");
   OutputCapture capture;
   // Each list holds a value below the table, the first one past its end and one far beyond.
   // Detection modes run from 0 to 3 and responses from 0 to 6.
   for (S32 mode : {-1, 4, 99})
      EXPECT_FALSE(body.setCollisionDetection(mode));
   for (S32 mode : {-1, 7, 99})
      EXPECT_FALSE(body.setCollisionResponse(mode));
   EXPECT_EQ(k2dBodyDef().collisionDetection, body.getCollisionDetection());
   EXPECT_EQ(k2dBodyDef().collisionResponse, body.getCollisionResponse());
   // Three refusals from each setter, with one console line apiece.
   EXPECT_EQ(6u, capture.texts().size());
   // Mode 0 is a valid response although its text, checked below, is empty. An empty text
   // therefore does not prove that a mode was refused.
   EXPECT_TRUE(body.setCollisionResponse(0));
   // Unknown text gives the mode count, which is itself outside the table, so a caller can detect
   // it or let the setter refuse it.
   EXPECT_EQ(k2dPhysics::DetectModeCount, k2dPhysics::collisionDetectionFromText("diagonal"));
   EXPECT_EQ(k2dPhysics::ResponseSticky, k2dPhysics::collisionResponseFromText("sticky"));
   EXPECT_STREQ("CIRCLE", k2dPhysics::collisionDetectionText(1));
   EXPECT_STREQ("", k2dPhysics::collisionResponseText(0));
}
