// Writes "2DPM" blocks of any version field by field, as files from other
// versions of the engine hold them: the stream tests read them back, and the
// stream fuzz target is seeded with them.
#pragma once

#include "K2D/physics/k2dBodyDef.h"
#include "math/point2.h"
#include "platform/types.h"

#include <cstring>
#include <string>
#include <vector>

// Holds the values of a physics block and writes them into a byte vector, choosing for the version
// asked which fields go in and in what order. A caller changes the defaults it cares about, passes
// the struct to block() and takes the result from bytes. That vector only grows, so blocks and
// other data can be joined in one buffer. Values are copied as they lie in host memory, without
// padding, and nothing is checked, so fields that contradict each other are written as given.
struct PhysicsBlockFields
{
   // Written as it stands and not taken from vertices, so a test can make the count disagree with
   // the points that follow.
   U32 vertexCount = k2dBodyDef::BoxVertexCount;
   std::vector<Point2F> vertices{k2dBodyDef::boxVertices(), k2dBodyDef::boxVertices() + k2dBodyDef::BoxVertexCount};
   Point2F polygonScale = {1, 1};
   F32 circleScale = 1;
   F32 circleScaleBound = 0.0001f;
   Point2F constantForce = {0, 20};
   F32 forceScale = 2;
   bool gravitic = true;
   bool physicsSuppress = false;
   Point2F position = {3, 4};
   Point2F size = {10, 20};
   F32 rotation = 30;
   F32 autoRotation = 0;
   bool positionTargetActive = true;
   Point2F positionTarget = {50, 60};
   bool positionTargetFlags[3] = {true, false, true};
   F32 positionTargetMargin = 0.5f;
   bool rotationTargetActive = false;
   F32 rotationTarget = 90;
   bool rotationTargetFlags[3] = {false, false, false};
   F32 rotationTargetMargin = 1;
   bool immovable = false;
   bool autoMassInertia = false;
   F32 mass = 5;
   F32 inertialMoment = 40;
   F32 density = 0.02f;
   F32 friction = 0.4f;
   F32 restitution = 0.6f;
   Point2F linearVelocity = {7, -8};
   F32 angularVelocity = 45;
   F32 minLinearVelocity = 0;
   F32 minAngularVelocity = 0;
   // Read from a default k2dBodyDef, so the block follows its limits if they change.
   F32 maxLinearVelocity = k2dBodyDef().maxLinearVelocity;
   F32 maxAngularVelocity = k2dBodyDef().maxAngularVelocity;
   U32 maxIterations = 5;
   U32 response = 1;
   U32 detection = 0;
   bool superscribed = false;
   std::string name = "hull";
};

class PhysicsBlockWriter
{
public:
   void u32(U32 value) { raw(&value, sizeof(value)); }
   void f32(F32 value) { raw(&value, sizeof(value)); }
   // One byte, 0 or 1, whatever the size of bool.
   void flag(bool value) { bytes.push_back(value ? 1 : 0); }
   void point(const Point2F& p)
   {
      f32(p.x);
      f32(p.y);
   }
   void raw(const void* data, size_t size)
   {
      const U8* begin = static_cast<const U8*>(data);
      bytes.insert(bytes.end(), begin, begin + size);
   }

   // The tag, the version and that version's fields.
   void block(U32 version, const PhysicsBlockFields& f)
   {
      raw("2DPM", 4);
      u32(version);
      u32(f.vertexCount);
      point(f.polygonScale);
      // Version 4 writes both circle floats, version 5 only the first, version 3 and below
      // neither.
      if (version >= 4)
         f32(f.circleScale);
      if (version == 4)
         f32(f.circleScaleBound);
      point(f.constantForce);
      f32(f.forceScale);
      flag(f.gravitic);
      flag(f.physicsSuppress);
      point(f.position);
      point(f.size);
      f32(f.rotation);
      f32(f.autoRotation);
      // This group adds 28 bytes: four floats in two points' and margins' places aside, each flag
      // takes one byte and each float four.
      if (version >= 4)
      {
         flag(f.positionTargetActive);
         point(f.positionTarget);
         for (bool b : f.positionTargetFlags)
            flag(b);
         f32(f.positionTargetMargin);
         flag(f.rotationTargetActive);
         f32(f.rotationTarget);
         for (bool b : f.rotationTargetFlags)
            flag(b);
         f32(f.rotationTargetMargin);
      }
      if (version == 5)
         flag(f.immovable);
      if (version >= 3)
      {
         flag(f.autoMassInertia);
         f32(f.mass);
         f32(f.inertialMoment);
      }
      f32(f.density);
      f32(f.friction);
      f32(f.restitution);
      // These four bytes have no member in the fields; without them the velocities would be read
      // from the wrong offset.
      if (version <= 4)
         f32(0.5f);
      point(f.linearVelocity);
      f32(f.angularVelocity);
      f32(f.minLinearVelocity);
      f32(f.minAngularVelocity);
      f32(f.maxLinearVelocity);
      f32(f.maxAngularVelocity);
      if (version >= 4)
         u32(f.maxIterations);
      if (version >= 3)
         u32(f.response);
      if (version >= 4)
      {
         u32(f.detection);
         flag(f.superscribed);
      }
      for (const Point2F& v : f.vertices)
         point(v);
      // The length is one byte, so a name may have at most 255 characters; "hull" gives 4 and then
      // its four letters.
      bytes.push_back(U8(f.name.size()));
      raw(f.name.data(), f.name.size());
   }

   std::vector<U8> bytes;
};
