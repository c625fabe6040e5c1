// Script methods of the scene object's motion: targets, impulses and the
// constant force in their point and polar forms, velocities one component at
// a time with their limits, and the body's mass, inertia and suppression.
#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dSceneObjectArguments.h"
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dScriptProperty.h"
#include "K2D/core/k2dTextElements.h"
#include "K2D/core/k2dUtility.h"

#include "console/console.h"
#include "math/mathScalar.h"

#include <cmath>

namespace
{
// "x y" [, gravitic] or x, y [, gravitic]; nothing may follow the flag.
bool readForce(const ScriptArgs& args, const char* method, Point2F& force, bool& gravitic)
{
   // Counts the arguments the point used: one for "x y", two for x, y. It is therefore also the
   // index of the flag that may follow.
   S32 consumed = 0;
   if (!readPointArgument(args, 0, method, force, consumed))
      return false;
   // The macro's upper limit fits the longer form, so the shorter one needs its own check: "1 2",
   // true, true has three arguments where two are allowed.
   if (args.count() > consumed + 1)
   {
      Con::printWarning("k2dSceneObject::%s() - Invalid number of parameters!", method);
      return false;
   }
   // When the flag is left out, the force is not gravitic.
   gravitic = args.getBool(consumed);
   return true;
}

// An impulse adds at once to the velocity; a gravitic one scales with the mass.
void applyImpulse(k2dSceneObject* object, Point2F impulse, bool gravitic)
{
   k2dPhysics& physics = object->getPhysics();
   // The mass is read once, at the moment of the impulse: (2, 0) on a mass of 3 becomes (6, 0).
   // The parameter is a copy, so the caller's vector stays as it was.
   if (gravitic)
      impulse = impulse * physics.getMass();
   physics.addImpulse(impulse);
}
} // namespace

// rotateTo sets this rate back to zero, so a steady turn has to be set again after it.
K2D_SCRIPT_SETTER(k2dSceneObject, setAutoRotation, F32, "(degreesPerSecond) Turns the object steadily.",
                  object->getPhysics().setAutoRotation(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getAutoRotation, F32, "() How fast it turns by itself.",
                  object->getPhysics().getAutoRotation())

K2D_SCRIPT_GETTER(k2dSceneObject, getForwardMovementOnly, bool, "() Whether it moves only the way it faces.",
                  object->getPhysics().getForwardMovementOnly())

K2D_SCRIPT_METHOD(k2dSceneObject, setPositionTarget, void, 3, 8,
                  "(\"x y\" | x, y, [autoStop = true], [callback = false], [snap = true], [margin = 0.1])"
                  " A point the object stops at, raising \"onPositionTarget\" when asked.")
{
   // Sets the target without giving the object any velocity; moveTo does both.
   Point2F target;
   S32 consumed = 0;
   if (!readPointArgument(args, 0, "setPositionTarget", target, consumed))
      return;
   // At most four options may follow the point. The macro's limit alone would let a fifth through
   // after the "x y" form.
   if (args.count() > consumed + 4)
   {
      Con::printWarning("k2dSceneObject::setPositionTarget() - Invalid number of parameters!");
      return;
   }
   // The options are indexed from the end of the point, so both forms share this call. With "5 5",
   // true, true the point uses one argument, autoStop is at 1, callback at 2, and snap and margin
   // take their defaults.
   object->getPhysics().setPositionTarget(target, args.getBool(consumed, true), args.getBool(consumed + 1),
                                          args.getBool(consumed + 2, true), args.getFloat(consumed + 3, 0.1f));
}

K2D_SCRIPT_METHOD(k2dSceneObject, setPositionTargetOff, void, 2, 2, "() Forgets the position target.")
{
   object->getPhysics().setPositionTargetOff();
}

K2D_SCRIPT_METHOD(k2dSceneObject, setRotationTarget, void, 3, 7,
                  "(degrees, [autoStop = true], [callback = false], [snap = true], [margin = 0.1])"
                  " An angle the object stops turning at.")
{
   // The angle takes exactly one argument, so the options have fixed positions here. As with the
   // position target, nothing starts the object turning; rotateTo also sets the angular velocity.
   object->getPhysics().setRotationTarget(args.getFloat(0), args.getBool(1, true), args.getBool(2),
                                          args.getBool(3, true), args.getFloat(4, 0.1f));
}

K2D_SCRIPT_METHOD(k2dSceneObject, setRotationTargetOff, void, 2, 2, "() Forgets the rotation target.")
{
   object->getPhysics().setRotationTargetOff();
}

K2D_SCRIPT_METHOD(k2dSceneObject, setImpulseForce, void, 3, 5,
                  "(\"x y\" [, gravitic] | x, y [, gravitic]) Adds to the velocity at once, scaled by the force"
                  " scale; a gravitic impulse also by the mass.")
{
   Point2F impulse;
   bool gravitic = false;
   // Unreadable arguments leave the velocity alone instead of applying a partial impulse.
   if (readForce(args, "setImpulseForce", impulse, gravitic))
      applyImpulse(object, impulse, gravitic);
}

K2D_SCRIPT_METHOD(k2dSceneObject, setImpulseForcePolar, void, 4, 5,
                  "(angle, magnitude, [gravitic = false]) An impulse whose angle 0 points up.")
{
   // Goes through the same helper as setImpulseForce, so a gravitic impulse is scaled by the mass
   // in both forms.
   applyImpulse(object, k2dPolarVector(args.getFloat(0), args.getFloat(1)), args.getBool(2));
}

K2D_SCRIPT_METHOD(k2dSceneObject, setConstantForce, void, 3, 5,
                  "(\"x y\" [, gravitic] | x, y [, gravitic]) A force the object takes at every tick.")
{
   Point2F force;
   bool gravitic = false;
   // Replaces the constant force where an impulse would add. The flag is stored beside the
   // unscaled force and the mass is applied in feltConstantForce, so a later change of mass also
   // changes the pull.
   if (readForce(args, "setConstantForce", force, gravitic))
      object->getPhysics().setConstantForce(force, gravitic);
}

K2D_SCRIPT_METHOD(k2dSceneObject, setConstantForcePolar, void, 4, 5,
                  "(angle, magnitude, [gravitic = false]) A constant force whose angle 0 points up.")
{
   // The polar form is turned into x and y before it is stored, so getConstantForce returns
   // coordinates and not the angle and magnitude.
   object->getPhysics().setConstantForce(k2dPolarVector(args.getFloat(0), args.getFloat(1)), args.getBool(2));
}

K2D_SCRIPT_METHOD(k2dSceneObject, setConstantForceX, void, 3, 3, "(x) The constant force's x, keeping the rest.")
{
   // The physics takes force and flag together, so the y and the flag are read back and passed in
   // again; otherwise changing x would lose them.
   k2dPhysics& physics = object->getPhysics();
   physics.setConstantForce(Point2F(args.getFloat(0), physics.getConstantForce().y),
                            physics.getConstantForceGravitic());
}

K2D_SCRIPT_METHOD(k2dSceneObject, setConstantForceY, void, 3, 3, "(y) The constant force's y, keeping the rest.")
{
   // The same exchange for y: a gravitic force (3, 4) set to y 0 becomes (3, 0) and stays
   // gravitic.
   k2dPhysics& physics = object->getPhysics();
   physics.setConstantForce(Point2F(physics.getConstantForce().x, args.getFloat(0)),
                            physics.getConstantForceGravitic());
}

K2D_SCRIPT_METHOD(k2dSceneObject, setGraviticConstantForce, void, 3, 3,
                  "(gravitic) Whether the constant force scales with the mass, keeping the force.")
{
   k2dPhysics& physics = object->getPhysics();
   // Only the flag changes. A stored (0, 10) on a mass of 2 is then felt as (0, 20) when gravitic
   // and as (0, 10) when not, before the force scale.
   physics.setConstantForce(physics.getConstantForce(), args.getBool(0));
}

K2D_SCRIPT_METHOD(k2dSceneObject, stopConstantForce, void, 2, 2, "() Removes the constant force.")
{
   // Clears the flag too, so a force built up afterwards with setConstantForceX or
   // setConstantForceY starts out independent of the mass. A constant force of the scene still
   // acts on the object.
   object->getPhysics().setConstantForce(Point2F(0, 0), false);
}

// This is the stored force: neither the mass, the force scale nor the scene's own constant force
// is included.
K2D_SCRIPT_GETTER(k2dSceneObject, getConstantForce, const char*, "() The constant force.",
                  object->getPhysics().getConstantForce())

K2D_SCRIPT_GETTER(k2dSceneObject, getConstantForceX, F32, "() The constant force's x.",
                  object->getPhysics().getConstantForce().x)

K2D_SCRIPT_GETTER(k2dSceneObject, getConstantForceY, F32, "() The constant force's y.",
                  object->getPhysics().getConstantForce().y)

K2D_SCRIPT_GETTER(k2dSceneObject, getGraviticConstantForce, bool, "() Whether the constant force scales with the mass.",
                  object->getPhysics().getConstantForceGravitic())

K2D_SCRIPT_SETTER(k2dSceneObject, setForceScale, F32, "(scale) What every force and impulse is scaled by.",
                  object->getPhysics().setForceScale(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getForceScale, F32, "() What every force and impulse is scaled by.",
                  object->getPhysics().getForceScale())

K2D_SCRIPT_METHOD(k2dSceneObject, setAtRest, void, 2, 2, "() Stops all motion and drops the forces gathered.")
{
   object->getPhysics().clearAll();
}

K2D_SCRIPT_GETTER(k2dSceneObject, getAtRest, bool, "() Whether it neither moves nor turns.",
                  object->getPhysics().isAtRest())

K2D_SCRIPT_SETTER(k2dSceneObject, setAutoMassInertia, bool,
                  "(status) Whether the shape and density decide the mass and inertia.",
                  object->getPhysics().setAutoMassInertia(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getAutoMassInertia, bool,
                  "() Whether the shape and density decide the mass and inertia.",
                  object->getPhysics().getAutoMassInertia())

K2D_SCRIPT_SETTER(k2dSceneObject, setInertialMoment, F32, "(inertia) The object's inertial moment.",
                  object->getPhysics().setInertialMoment(value))

K2D_SCRIPT_METHOD(k2dSceneObject, setImmovable, void, 2, 3, "([status = true]) Whether nothing moves it.")
{
   // Called without an argument, it makes the object immovable.
   object->getPhysics().setImmovable(args.getBool(0, true));
}

// Also true for a body without mass, so it can still answer true after setImmovable(false).
K2D_SCRIPT_GETTER(k2dSceneObject, getImmovable, bool, "() Whether it is immovable or has no mass.",
                  object->getPhysics().isImmovableOrMassless())

K2D_SCRIPT_METHOD(k2dSceneObject, setLinearVelocity, void, 3, 4, "(\"x y\" | x, y) The object's velocity.")
{
   Point2F velocity;
   // If the arguments can't be read, the object keeps the velocity it had.
   if (readOnlyPoint(args, "setLinearVelocity", velocity))
      object->getPhysics().setLinearVelocity(velocity);
}

K2D_SCRIPT_METHOD(k2dSceneObject, setLinearVelocityPolar, void, 4, 4,
                  "(angle, speed) The object's velocity; angle 0 points up.")
{
   object->getPhysics().setLinearVelocity(k2dPolarVector(args.getFloat(0), args.getFloat(1)));
}

K2D_SCRIPT_METHOD(k2dSceneObject, getLinearVelocityPolar, const char*, 2, 2,
                  "() \"angle speed\" of the velocity; angle 0 points up.")
{
   const Point2F& velocity = object->getPhysics().getLinearVelocity();
   // Takes x first and the negated y second, which puts angle 0 upwards where y grows downwards,
   // and makes it grow towards positive x: (0, -5) gives 0 and (5, 0) gives 90. Results stay
   // within -180 to 180, so a direction of 270 is reported as -90.
   const F64 angle = std::atan2(F64(velocity.x), -F64(velocity.y)) * 180.0 / M_PI;
   // The pair is formatted like a point, with the angle in the place of x and the speed in the
   // place of y.
   return formatPointResult(Point2F(F32(angle), velocity.length()));
}

K2D_SCRIPT_GETTER(k2dSceneObject, getLinearVelocityX, F32, "() The velocity's x.",
                  object->getPhysics().getLinearVelocity().x)

K2D_SCRIPT_GETTER(k2dSceneObject, getLinearVelocityY, F32, "() The velocity's y.",
                  object->getPhysics().getLinearVelocity().y)

K2D_SCRIPT_METHOD(k2dSceneObject, setLinearVelocityX, void, 3, 3, "(x) The velocity's x, keeping its y.")
{
   // Replacing one component changes speed and direction alike: (3, 4) with x set to 0 becomes (0,
   // 4), and the speed drops from 5 to 4.
   k2dPhysics& physics = object->getPhysics();
   physics.setLinearVelocity(Point2F(args.getFloat(0), physics.getLinearVelocity().y));
}

K2D_SCRIPT_METHOD(k2dSceneObject, setLinearVelocityY, void, 3, 3, "(y) The velocity's y, keeping its x.")
{
   // The x is read back first because the physics takes the velocity as a whole.
   k2dPhysics& physics = object->getPhysics();
   physics.setLinearVelocity(Point2F(physics.getLinearVelocity().x, args.getFloat(0)));
}

// From here on the values go straight to the physics and are read back from it; the bindings keep
// no copy. While physics is suppressed, feltConstantForce reports no force, so a stored constant
// force has no effect until the suppression ends.
K2D_SCRIPT_SETTER(k2dSceneObject, setMinLinearVelocity, F32, "(speed) The slowest it moves, or stops.",
                  object->getPhysics().setMinLinearVelocity(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getMinLinearVelocity, F32, "() The slowest it moves.",
                  object->getPhysics().getMinLinearVelocity())

K2D_SCRIPT_SETTER(k2dSceneObject, setMaxLinearVelocity, F32, "(speed) The fastest it moves.",
                  object->getPhysics().setMaxLinearVelocity(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getMaxLinearVelocity, F32, "() The fastest it moves.",
                  object->getPhysics().getMaxLinearVelocity())

K2D_SCRIPT_SETTER(k2dSceneObject, setMinAngularVelocity, F32, "(speed) The slowest it turns, or stops.",
                  object->getPhysics().setMinAngularVelocity(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getMinAngularVelocity, F32, "() The slowest it turns.",
                  object->getPhysics().getMinAngularVelocity())

K2D_SCRIPT_SETTER(k2dSceneObject, setMaxAngularVelocity, F32, "(speed) The fastest it turns.",
                  object->getPhysics().setMaxAngularVelocity(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getMaxAngularVelocity, F32, "() The fastest it turns.",
                  object->getPhysics().getMaxAngularVelocity())

K2D_SCRIPT_SETTER(k2dSceneObject, setPhysicsSuppress, bool,
                  "(status) Takes the body out of all physics; suppressing stops it.",
                  object->getPhysics().setPhysicsSuppress(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getPhysicsSuppress, bool, "() Whether the body is out of all physics.",
                  object->getPhysics().getPhysicsSuppress())
