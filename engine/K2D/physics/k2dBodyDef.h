// k2dBodyDef: the settings a 2-D body starts with, written once. A new
// physics record takes them, the configuration datablock and the collision
// material datablock hold them as their field defaults, and the "2DPM" reader
// reads a body's settings into one, so made, configured, copied and loaded
// bodies start alike.
#pragma once

#include "K2D/physics/k2dCollisionModes.h"
#include "math/point2.h"
#include "platform/types.h"

// What a collision material datablock sets in one go.
struct k2dBodyMaterial
{
   F32 friction = 0.3f;
   F32 restitution = 1;
   F32 density = 0.01f;
   F32 mass = 1;
   F32 inertialMoment = 16.6f;
   F32 forceScale = 1;
   F32 damping = 0;
   bool autoMassInertia = true;
   bool immovable = false;
};

// How the swept collisions of a tick settle bodies that rest on or press
// into one another. Each value is relative to the bodies themselves (their
// collision-circle radii, the pull of their forces), so it holds at every
// scale a game picks; the clearance, the shortfall and the touching gap are
// lengths in world units.
struct k2dContactTuning
{
   // A RIGID contact closing slower than the speed the forces on its two
   // bodies (gravity, say) give them in this many steps is a resting one: it
   // takes restitution 0, so a pile stops bouncing. Bodies that no force
   // pulls keep their restitution at any speed.
   static constexpr F32 RestingForceSteps = 20.0f;
   // Of an overlap between two bodies that both give way, the part pushed
   // apart in one tick, each body taking its share by mass: less than all
   // of it, so that bodies a pile's weight presses together settle instead
   // of being pushed apart and falling back tick after tick.
   static constexpr F32 SharedCorrection = 0.75f;
   // One overlap correction moves a body by at most this many radii, so no
   // push carries a body's centre through a thin wall.
   static constexpr F32 MaxCorrectionPerRadius = 0.5f;
   // The gap, in world units, an overlap correction leaves between two
   // bodies: below the gap an advance to an impact stops short by, so that
   // a correction does not push a body into the neighbours it rests on.
   static constexpr F32 Clearance = 0.0005f;
   // How far, in world units, an advance to an impact stops short of it, so
   // that the next test starts apart.
   static constexpr F32 ImpactShortfall = 0.002f;
   // How many contacts with bodies that give way a crowded step settles
   // without callbacks: more than a body of a pile touches.
   static constexpr U32 MaxSettledContacts = 16;
   // Under a constant force, a body that a tick left pressed into the bodies
   // below it is lifted out of them after every object's turn, lowest first,
   // in as many rounds as this, and so is its velocity: a body of a pile
   // rests on two or three.
   static constexpr U32 LiftRounds = 4;
   // Two bodies closer than this, in world units, touch: a lower one holds
   // the upper up.
   static constexpr F32 TouchingGap = 0.01f;
   // How many lifts a tick makes at most, for each body pressed when the
   // lifting began: a lift may press the bodies above again, and bodies
   // that can't all fit end the tick all the same.
   static constexpr U32 LiftsPerPressedBody = 8;
};

struct k2dBodyDef
{
   // The 4-vertex box in unit space, in positive turns: the collision
   // polygon a body has until it is given another.
   static constexpr U32 BoxVertexCount = 4;
   static const Point2F* boxVertices()
   {
      static const Point2F box[BoxVertexCount] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      return box;
   }

   // Placement.
   Point2F position;
   F32 rotation = 0;
   Point2F size = Point2F(10, 10);

   // Collision shape and modes.
   Point2F collisionPolyScale = Point2F(1, 1);
   F32 collisionCircleScale = 1;
   bool collisionCircleSuperscribed = true;
   U32 collisionMaxIterations = 3;
   S32 collisionDetection = k2dCollisionModes::DetectPolygon;
   S32 collisionResponse = k2dCollisionModes::ResponseClamp;

   k2dBodyMaterial material;

   // Motion.
   Point2F linearVelocity;
   F32 angularVelocity = 0;
   F32 autoRotation = 0;
   F32 minLinearVelocity = 0;
   F32 minAngularVelocity = 0;
   F32 maxLinearVelocity = 10000;
   F32 maxAngularVelocity = 10000;
   Point2F constantForce;
   bool constantForceGravitic = false;
   bool forwardMovementOnly = false;
   bool physicsSuppress = false;
};
