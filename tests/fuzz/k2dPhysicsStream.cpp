// Fuzz target: the 2-D physics record's "2DPM" block. The bytes are one block
// of any version, read into a record set up as a scene object sets up its
// own. A refused block must leave the record as it was; an accepted one must
// give a record within its limits, which then collides with a box and a
// circle both ways as a scene would, and whose own block reads back.
#include "fuzzEngine.h"

#include "K2D/physics/k2dCollisionStatus.h"
#include "K2D/physics/k2dPhysics.h"
#include "core/memStream.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
[[noreturn]] void fail(const char* broken)
{
   std::fprintf(stderr, "a 2DPM block %s\n", broken);
   std::abort();
}

// A record writes itself once per save pass: every save here is a new pass.
U32 nextSavePass()
{
   static U32 savePass = 1;
   return ++savePass;
}

// The record's block as it would be saved now, with its collision polygon:
// what a refused load must not have changed.
std::vector<U8> savedBlock(k2dPhysics& record)
{
   std::vector<U8> bytes(4096);
   MemStream out(U32(bytes.size()), bytes.data(), false, true);
   if (!record.saveStream(out, nextSavePass()))
      fail("record could not be saved");
   bytes.resize(out.tell());
   for (const Point2F& vertex : record.getCollisionPolygon())
   {
      const U8* raw = reinterpret_cast<const U8*>(&vertex);
      bytes.insert(bytes.end(), raw, raw + sizeof(vertex));
   }
   return bytes;
}

void checkLimits(const k2dPhysics& record)
{
   const U32 vertices = record.getLocalPolygon().count();
   if (vertices > k2dPhysics::MaxPolygonVertices || record.getCollisionPolygon().count() != vertices)
      fail("gave a polygon beyond the record's limits");
   if (record.getCollisionDetection() < 0 || record.getCollisionDetection() >= k2dPhysics::DetectModeCount ||
       record.getCollisionResponse() < 0 || record.getCollisionResponse() >= k2dPhysics::ResponseModeCount)
      fail("gave a mode outside its table");
}

void collideBothWays(k2dPhysics& loaded, k2dPhysics& other)
{
   k2dCollisionStatus status;
   status.destinationPhysics = &other;
   status.solveSource = status.solveDestination = true;
   if (loaded.calculateCollision(0.032f, status))
      k2dPhysics::resolveCollision(status);
   status = k2dCollisionStatus();
   status.destinationPhysics = &loaded;
   status.solveSource = status.solveDestination = true;
   if (other.calculateCollision(0.032f, status))
      k2dPhysics::resolveCollision(status);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   k2dPhysics record;
   record.resetForOwner(nullptr, "fuzzed");
   const std::vector<U8> before = savedBlock(record);

   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   if (!record.loadStream(stream))
   {
      if (savedBlock(record) != before)
         fail("was refused, yet changed the record");
   }
   else
   {
      checkLimits(record);
      std::vector<U8> stored(4096);
      MemStream out(U32(stored.size()), stored.data(), false, true);
      if (!record.saveStream(out, nextSavePass()))
         fail("was read, and its record could not be saved");
      k2dPhysics copy;
      copy.resetForOwner(nullptr, nullptr);
      MemStream again(out.tell(), stored.data(), true, false);
      if (!copy.loadStream(again))
         fail("was read, and the block its record saved was refused");
      checkLimits(copy);

      for (const S32 detection : {k2dPhysics::DetectPolygon, k2dPhysics::DetectCircle})
      {
         k2dPhysics body;
         body.resetForOwner(nullptr, nullptr);
         body.setCollisionDetection(detection);
         body.setCollisionResponse(k2dPhysics::ResponseRigid);
         body.setPosition(record.getPosition() + Point2F(3, 0));
         body.setLinearVelocity(Point2F(-50, 10));
         collideBothWays(record, body);
      }
   }
   Fuzz::endInput();
   return 0;
}
