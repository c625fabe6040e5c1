// The scene object's persistent fields. Every field is guarded: its setter
// parses the text and calls the operation of the same meaning, with that
// operation's checks and messages, and never lets the field system store the
// text itself. Fields whose values live in the body or the link points read
// them back through their getters.
#include "K2D/core/k2dBlendFactors.h"
#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dTextElements.h"

#include "console/consoleTypes.h"
#include "console/objects/simManager.h"
#include "platform/platformString.h"

#include <algorithm>

namespace
{
// Turns field text into a T through the console's own parser for that type. T must be the C++ type
// that the type id stands for, as the parser writes through an untyped address; a mismatch would
// write the wrong number of bytes.
template <class T>
T parsedAs(S32 type, const char* text, const EnumNameTable* table = nullptr)
{
   // Value-initialised, so a plain number or enum starts at zero should the parser write nothing.
   T value{};
   // The parser takes an array of texts; the address of the single pointer serves as an array of
   // one, at index 0.
   Con::setTypedValue(type, &value, 0, 1, &text, table, 0);
   return value;
}

// The reverse of parsedAs, used by the getters of fields whose value is not at their registered
// offset. An enum type needs its table here, as it is what turns the number into a name.
template <class T>
const char* formattedAs(S32 type, const T& value, const EnumNameTable* table = nullptr)
{
   // The getters pass a local value, so this suits only types whose text does not point into the
   // value itself.
   return Con::getTypedValue(type, &value, 0, table, 0);
}
} // namespace

// A guard's body runs with `self` the object and `data` the text written.
#define K2D_FIELD_SETTER(body)                                                                                     \
   +[](ConsoleObject* object, const char* data) -> bool {                                                         \
      auto* self = static_cast<k2dSceneObject*>(object);                                                           \
      body;                                                                                                        \
      return false;                                                                                                \
   }
// A getter that formats the value of expression, read from `self`.
#define K2D_FIELD_GETTER(ValueType, type, expression, table)                                                       \
   +[](ConsoleObject* object, const char*) -> const char* {                                                       \
      const auto* self = static_cast<const k2dSceneObject*>(object);                                               \
      const ValueType value = expression;                                                                          \
      return formattedAs(type, value, table);                                                                      \
   }

void k2dSceneObject::declareFields()
{
   // The parent's fields are registered first, ahead of the scene object's own.
   Parent::declareFields();
   using This = k2dSceneObject;
   // Members that give a field of each type an offset of the matching type. No setter below writes
   // them, and the getters paired with them ignore the text they are handed, so these members must
   // not be read as the field's value.
   const U32 standPoint = fieldOffset(&This::mFieldStandPoint);
   const U32 standNumber = fieldOffset(&This::mFieldStandNumber);
   const U32 standInteger = fieldOffset(&This::mFieldStandInteger);
   const U32 standFlag = fieldOffset(&This::mFieldStandFlag);
   const U32 standPoints = fieldOffset(&This::mFieldStandPoints);

   // Joins the scene named by the text. A name that finds nothing, or finds an object that is not
   // a scene graph, gives null and the object stays where it is; the field cannot be used to leave
   // a scene.
   registerGuardedField("scenegraph", TypeSimObjectPtr, fieldOffset(&This::mSceneGraph), K2D_FIELD_SETTER({
                           if (auto* scene = dynamic_cast<k2dSceneGraph*>(Sim::lookupObject(data)))
                              self->addToScene(scene);
                        }),
                        &valueUnchanged);
   // The name itself is handed on, and setConfigDatablock does the rest; mConfig is not written
   // here.
   registerGuardedField("config", TypeSimObjectName, fieldOffset(&This::mConfig),
                        K2D_FIELD_SETTER(self->setConfigDatablock(data)), &valueUnchanged);
   // A bare member write, whereas Paused, Visible and Lifetime after it go through the object's
   // own operations. Keep that difference when adding a field: write the member directly only if
   // nothing else has to follow the change.
   registerGuardedField("UseMouseEvents", TypeBool, fieldOffset(&This::mUseMouseEvents),
                        K2D_FIELD_SETTER(self->mUseMouseEvents = parseBool(data)), &valueUnchanged);
   registerGuardedField("Paused", TypeBool, fieldOffset(&This::mPaused),
                        K2D_FIELD_SETTER(self->setPaused(parseBool(data))), &valueUnchanged);
   registerGuardedField("Visible", TypeBool, fieldOffset(&This::mVisible),
                        K2D_FIELD_SETTER(self->setVisible(parseBool(data))), &valueUnchanged);
   registerGuardedField("Lifetime", TypeF32, fieldOffset(&This::mLifetime),
                        K2D_FIELD_SETTER(self->setLifetime(parseFloat(data))), &valueUnchanged);
   // Position, Size, Rotation and the two flips each call updateSpatialConfig(true) after their
   // change; the update has to come second to work from the new value. The getter reads the body's
   // position, not the render position that the debug overlay draws at, so the two can differ.
   registerGuardedField("Position", TypePoint2F, standPoint, K2D_FIELD_SETTER({
                           self->setPosition(parsedAs<Point2F>(TypePoint2F, data));
                           self->updateSpatialConfig(true);
                        }),
                        K2D_FIELD_GETTER(Point2F, TypePoint2F, self->mPhysics.getPosition(), nullptr));
   // Set through the object but read from the body, which holds the size.
   registerGuardedField("Size", TypePoint2F, standPoint, K2D_FIELD_SETTER({
                           self->setSize(parsedAs<Point2F>(TypePoint2F, data));
                           self->updateSpatialConfig(true);
                        }),
                        K2D_FIELD_GETTER(Point2F, TypePoint2F, self->mPhysics.getSize(), nullptr));
   // A single number, so parseFloat is enough and parsedAs is not needed.
   registerGuardedField("Rotation", TypeF32, standNumber, K2D_FIELD_SETTER({
                           self->setRotation(parseFloat(data));
                           self->updateSpatialConfig(true);
                        }),
                        K2D_FIELD_GETTER(F32, TypeF32, self->mPhysics.getRotation(), nullptr));
   // Goes straight to the body, without the spatial update that Rotation asks for.
   registerGuardedField("AutoRotation", TypeF32, standNumber,
                        K2D_FIELD_SETTER(self->mPhysics.setAutoRotation(parseFloat(data))),
                        K2D_FIELD_GETTER(F32, TypeF32, self->mPhysics.getAutoRotation(), nullptr));
   // The flips live in the object, so valueUnchanged can read them, yet they need the same spatial
   // update as the fields held by the body.
   registerGuardedField("FlipX", TypeBool, fieldOffset(&This::mFlipX), K2D_FIELD_SETTER({
                           self->setFlipX(parseBool(data));
                           self->updateSpatialConfig(true);
                        }),
                        &valueUnchanged);
   registerGuardedField("FlipY", TypeBool, fieldOffset(&This::mFlipY), K2D_FIELD_SETTER({
                           self->setFlipY(parseBool(data));
                           self->updateSpatialConfig(true);
                        }),
                        &valueUnchanged);
   // Measured in half sizes from the object's position, as the debug overlay shows: for an object
   // of size 10 by 4, a sort point of "1 -1" lies 5 to the right of the position along x and 2
   // below it in y value.
   registerGuardedField("SortPoint", TypePoint2F, fieldOffset(&This::mSortPoint),
                        K2D_FIELD_SETTER(self->setSortPoint(parsedAs<Point2F>(TypePoint2F, data))), &valueUnchanged);
   // Layer and GraphGroup go through their operations, not to the members, so a value from a field
   // is treated just like one set by a call.
   registerGuardedField("Layer", TypeS32, fieldOffset(&This::mLayer),
                        K2D_FIELD_SETTER(self->setLayer(parseInt(data))), &valueUnchanged);
   registerGuardedField("GraphGroup", TypeS32, fieldOffset(&This::mGraphGroup),
                        K2D_FIELD_SETTER(self->setGraphGroup(parseInt(data))), &valueUnchanged);
   registerGuardedField("MountRotation", TypeF32, fieldOffset(&This::mMountRotation),
                        K2D_FIELD_SETTER(self->setMountRotation(parseFloat(data))), &valueUnchanged);
   registerGuardedField("AutoMountRotation", TypeF32, fieldOffset(&This::mAutoMountRotation),
                        K2D_FIELD_SETTER(self->setAutoMountRotation(parseFloat(data))), &valueUnchanged);
   // Unknown text is caught here, before the member is written, so the mode keeps its earlier
   // value and a warning is printed. The array form of registration is used for its last two
   // arguments: one element, and the table that lets the mode be read back as a name.
   registerGuardedFieldArray("WorldLimitMode", TypeEnum, fieldOffset(&This::mWorldLimitMode), K2D_FIELD_SETTER({
                                const S32 mode = worldLimitFromText(data);
                                if (mode == LimitInvalid)
                                   Con::printWarning("k2dSceneObject::setWorldLimit - Invalid World Limit!");
                                else
                                   self->mWorldLimitMode = mode;
                             }),
                             &valueUnchanged, 1, &k2dSceneObject::worldLimitTable());
   // The two corners are written one at a time and independently of the mode, so a new rectangle
   // exists only after both fields are set. Nothing compares them at this point, since the first
   // one written may still be paired with the other's old value.
   registerGuardedField("WorldLimitMin", TypePoint2F, fieldOffset(&This::mWorldLimitMin),
                        K2D_FIELD_SETTER(self->mWorldLimitMin = parsedAs<Point2F>(TypePoint2F, data)), &valueUnchanged);
   registerGuardedField("WorldLimitMax", TypePoint2F, fieldOffset(&This::mWorldLimitMax),
                        K2D_FIELD_SETTER(self->mWorldLimitMax = parsedAs<Point2F>(TypePoint2F, data)), &valueUnchanged);
   registerGuardedField("WorldLimitCallback", TypeBool, fieldOffset(&This::mWorldLimitCallback),
                        K2D_FIELD_SETTER(self->mWorldLimitCallback = parseBool(data)), &valueUnchanged);
   // The two active flags go through operations, while the physics flags and the callback flag
   // below are plain member writes.
   registerGuardedField("CollisionActiveSend", TypeBool, fieldOffset(&This::mCollisionActiveSend),
                        K2D_FIELD_SETTER(self->setCollisionActiveSend(parseBool(data))), &valueUnchanged);
   registerGuardedField("CollisionActiveReceive", TypeBool, fieldOffset(&This::mCollisionActiveReceive),
                        K2D_FIELD_SETTER(self->setCollisionActiveReceive(parseBool(data))), &valueUnchanged);
   registerGuardedField("CollisionPhysicsSend", TypeBool, fieldOffset(&This::mCollisionPhysicsSend),
                        K2D_FIELD_SETTER(self->mCollisionPhysicsSend = parseBool(data)), &valueUnchanged);
   registerGuardedField("CollisionPhysicsReceive", TypeBool, fieldOffset(&This::mCollisionPhysicsReceive),
                        K2D_FIELD_SETTER(self->mCollisionPhysicsReceive = parseBool(data)), &valueUnchanged);
   // Groups and layers are parsed as signed numbers, so -1, the datablock's default for both, with
   // all 32 bits set, is written and read back as "-1".
   registerGuardedField("CollisionGroups", TypeS32, fieldOffset(&This::mCollisionGroups),
                        K2D_FIELD_SETTER(self->mCollisionGroups = parseInt(data)), &valueUnchanged);
   registerGuardedField("CollisionLayers", TypeS32, fieldOffset(&This::mCollisionLayers),
                        K2D_FIELD_SETTER(self->mCollisionLayers = parseInt(data)), &valueUnchanged);
   registerGuardedField("CollisionCallback", TypeBool, fieldOffset(&This::mCollisionCallback),
                        K2D_FIELD_SETTER(self->mCollisionCallback = parseBool(data)), &valueUnchanged);
   // Both scales are set through the object and not directly on the body, although the body is
   // where the getters find them.
   registerGuardedField("CollisionPolyScale", TypePoint2F, standPoint,
                        K2D_FIELD_SETTER(self->setCollisionPolyScale(parsedAs<Point2F>(TypePoint2F, data))),
                        K2D_FIELD_GETTER(Point2F, TypePoint2F, self->mPhysics.getCollisionPolyScale(), nullptr));
   registerGuardedField("CollisionCircleScale", TypeF32, standNumber,
                        K2D_FIELD_SETTER(self->setCollisionCircleScale(parseFloat(data))),
                        K2D_FIELD_GETTER(F32, TypeF32, self->mPhysics.getCollisionCircleScale(), nullptr));
   // The parsed number is raised to 0 before the cast to unsigned: "-3" becomes 0, where a bare
   // cast would make it 4294967293. The getter casts back to match the field's signed type.
   registerGuardedField("CollisionMaxIterations", TypeS32, standInteger,
                        K2D_FIELD_SETTER(self->mPhysics.setCollisionMaxIterations(U32(std::max(parseInt(data), 0)))),
                        K2D_FIELD_GETTER(S32, TypeS32, S32(self->mPhysics.getCollisionMaxIterations()), nullptr));
   // The table appears twice because each use needs it: once for the getter, which formats the
   // mode itself, and once for the registration. The getter's value is held as S32, the form in
   // which the enum type is formatted. Unlike WorldLimitMode, the result of the text lookup goes
   // to the body's setter without a test here.
   registerGuardedFieldArray(
      "CollisionDetectionMode", TypeEnum, standInteger,
      K2D_FIELD_SETTER(self->mPhysics.setCollisionDetection(k2dPhysics::collisionDetectionFromText(data))),
      K2D_FIELD_GETTER(S32, TypeEnum, self->mPhysics.getCollisionDetection(), &k2dPhysics::collisionDetectionTable()),
      1, &k2dPhysics::collisionDetectionTable());
   // Built like CollisionDetectionMode, with the response table in both places; the two tables
   // must not be mixed, or names would be read against the wrong modes.
   registerGuardedFieldArray(
      "CollisionResponseMode", TypeEnum, standInteger,
      K2D_FIELD_SETTER(self->mPhysics.setCollisionResponse(k2dPhysics::collisionResponseFromText(data))),
      K2D_FIELD_GETTER(S32, TypeEnum, self->mPhysics.getCollisionResponse(), &k2dPhysics::collisionResponseTable()),
      1, &k2dPhysics::collisionResponseTable());
   registerGuardedField("CollisionCircleSuperscribed", TypeBool, standFlag,
                        K2D_FIELD_SETTER(self->mPhysics.setCollisionCircleSuperscribed(parseBool(data))),
                        K2D_FIELD_GETTER(bool, TypeBool, self->mPhysics.getCollisionCircleSuperscribed(), nullptr));
   // Reads the text as x y pairs, vertex i from elements 2i and 2i + 1. The division drops an odd
   // last number: "0 0 1 0 1" has five elements and gives two vertices, (0, 0) and (1, 0). A list
   // over the limit skips the object's operation and goes straight to the body. The vertex list is
   // local to the setter, so neither callee may keep its address. The getter formats the body's
   // local polygon, not the text that was written.
   registerGuardedField("CollisionPolyList", TypePoint2FVector, standPoints, K2D_FIELD_SETTER({
                           const U32 pairs = countTextElements(data) / 2;
                           k2dPointList vertices;
                           for (U32 i = 0; i < pairs; ++i)
                              vertices.pushBack(elementsToPoint2F(data, 2 * i));
                           // The body refuses more than it holds, with its own message.
                           if (pairs > k2dPhysics::MaxPolygonVertices)
                              self->mPhysics.setCollisionPolyCustom(pairs, vertices.address());
                           else
                              self->setCollisionPolyCustom(pairs, vertices.address());
                        }),
                        K2D_FIELD_GETTER(k2dPointList, TypePoint2FVector, self->mPhysics.getLocalPolygon(), nullptr));
   // Takes effect the next time applyBlendState runs, since that is where the flag is read.
   registerGuardedField("BlendingEnabled", TypeBool, fieldOffset(&This::mBlendingEnabled),
                        K2D_FIELD_SETTER(self->mBlendingEnabled = parseBool(data)), &valueUnchanged);
   // The setter receives the factor's name as text and does its own lookup. The member holds the
   // number that applyBlendState casts to a GLenum for glBlendFunc, and the table turns it back
   // into a name when the field is read. Source and destination each have their own table.
   registerGuardedFieldArray("SrcBlendFactor", TypeEnum, fieldOffset(&This::mSrcBlendFactor),
                             K2D_FIELD_SETTER(self->setSrcBlendFactor(data)), &valueUnchanged, 1, &k2dSrcBlendFactorTable());
   registerGuardedFieldArray("DstBlendFactor", TypeEnum, fieldOffset(&This::mDstBlendFactor),
                             K2D_FIELD_SETTER(self->setDstBlendFactor(data)), &valueUnchanged, 1, &k2dDstBlendFactorTable());
   // Used by applyBlendState only while blending is on; with blending off the drawing colour is
   // reset to opaque white.
   registerGuardedField("BlendColor", TypeColorF, fieldOffset(&This::mBlendColor),
                        K2D_FIELD_SETTER(self->mBlendColor = parsedAs<ColorF>(TypeColorF, data)), &valueUnchanged);
   // The body takes the force and its gravitic flag in one call, so this setter reads the current
   // flag and passes it along, and ConstantForceGravitic does the same with the force. Each field
   // thus changes its own half, and the two may be written in either order.
   registerGuardedField("ConstantForce", TypePoint2F, standPoint, K2D_FIELD_SETTER({
                           self->mPhysics.setConstantForce(parsedAs<Point2F>(TypePoint2F, data),
                                                           self->mPhysics.getConstantForceGravitic());
                        }),
                        K2D_FIELD_GETTER(Point2F, TypePoint2F, self->mPhysics.getConstantForce(), nullptr));
   registerGuardedField("ConstantForceGravitic", TypeBool, standFlag, K2D_FIELD_SETTER({
                           self->mPhysics.setConstantForce(self->mPhysics.getConstantForce(), parseBool(data));
                        }),
                        K2D_FIELD_GETTER(bool, TypeBool, self->mPhysics.getConstantForceGravitic(), nullptr));
   registerGuardedField("ForceScale", TypeF32, standNumber,
                        K2D_FIELD_SETTER(self->mPhysics.setForceScale(parseFloat(data))),
                        K2D_FIELD_GETTER(F32, TypeF32, self->mPhysics.getForceScale(), nullptr));
   registerGuardedField("Immovable", TypeBool, standFlag, K2D_FIELD_SETTER(self->mPhysics.setImmovable(parseBool(data))),
                        K2D_FIELD_GETTER(bool, TypeBool, self->mPhysics.getImmovable(), nullptr));
   registerGuardedField("ForwardOnly", TypeBool, standFlag,
                        K2D_FIELD_SETTER(self->mPhysics.setForwardMovementOnly(parseBool(data))),
                        K2D_FIELD_GETTER(bool, TypeBool, self->mPhysics.getForwardMovementOnly(), nullptr));
   // This flag, Mass and Inertia are passed straight to the body, which settles between them how a
   // given mass or inertia is used.
   registerGuardedField("AutoMassInertia", TypeBool, standFlag,
                        K2D_FIELD_SETTER(self->mPhysics.setAutoMassInertia(parseBool(data))),
                        K2D_FIELD_GETTER(bool, TypeBool, self->mPhysics.getAutoMassInertia(), nullptr));
   registerGuardedField("Mass", TypeF32, standNumber, K2D_FIELD_SETTER(self->mPhysics.setMass(parseFloat(data))),
                        K2D_FIELD_GETTER(F32, TypeF32, self->mPhysics.getMass(), nullptr));
   registerGuardedField("Inertia", TypeF32, standNumber,
                        K2D_FIELD_SETTER(self->mPhysics.setInertialMoment(parseFloat(data))),
                        K2D_FIELD_GETTER(F32, TypeF32, self->mPhysics.getInertialMoment(), nullptr));
   // Density, Friction, Restitution and Damping are set through the object's operations, unlike
   // Mass and Inertia above, though all six are read from the body.
   registerGuardedField("Density", TypeF32, standNumber, K2D_FIELD_SETTER(self->setDensity(parseFloat(data))),
                        K2D_FIELD_GETTER(F32, TypeF32, self->mPhysics.getDensity(), nullptr));
   registerGuardedField("Friction", TypeF32, standNumber, K2D_FIELD_SETTER(self->setFriction(parseFloat(data))),
                        K2D_FIELD_GETTER(F32, TypeF32, self->mPhysics.getFriction(), nullptr));
   registerGuardedField("Restitution", TypeF32, standNumber, K2D_FIELD_SETTER(self->setRestitution(parseFloat(data))),
                        K2D_FIELD_GETTER(F32, TypeF32, self->mPhysics.getRestitution(), nullptr));
   registerGuardedField("Damping", TypeF32, standNumber, K2D_FIELD_SETTER(self->setDamping(parseFloat(data))),
                        K2D_FIELD_GETTER(F32, TypeF32, self->mPhysics.getDamping(), nullptr));
   // The velocities and the four limits after them are handed to the body one field at a time; no
   // setter here compares a velocity with a limit or a minimum with its maximum.
   registerGuardedField("LinearVelocity", TypePoint2F, standPoint,
                        K2D_FIELD_SETTER(self->mPhysics.setLinearVelocity(parsedAs<Point2F>(TypePoint2F, data))),
                        K2D_FIELD_GETTER(Point2F, TypePoint2F, self->mPhysics.getLinearVelocity(), nullptr));
   registerGuardedField("AngularVelocity", TypeF32, standNumber,
                        K2D_FIELD_SETTER(self->mPhysics.setAngularVelocity(parseFloat(data))),
                        K2D_FIELD_GETTER(F32, TypeF32, self->mPhysics.getAngularVelocity(), nullptr));
   registerGuardedField("MinLinearVelocity", TypeF32, standNumber,
                        K2D_FIELD_SETTER(self->mPhysics.setMinLinearVelocity(parseFloat(data))),
                        K2D_FIELD_GETTER(F32, TypeF32, self->mPhysics.getMinLinearVelocity(), nullptr));
   registerGuardedField("MaxLinearVelocity", TypeF32, standNumber,
                        K2D_FIELD_SETTER(self->mPhysics.setMaxLinearVelocity(parseFloat(data))),
                        K2D_FIELD_GETTER(F32, TypeF32, self->mPhysics.getMaxLinearVelocity(), nullptr));
   registerGuardedField("MinAngularVelocity", TypeF32, standNumber,
                        K2D_FIELD_SETTER(self->mPhysics.setMinAngularVelocity(parseFloat(data))),
                        K2D_FIELD_GETTER(F32, TypeF32, self->mPhysics.getMinAngularVelocity(), nullptr));
   registerGuardedField("MaxAngularVelocity", TypeF32, standNumber,
                        K2D_FIELD_SETTER(self->mPhysics.setMaxAngularVelocity(parseFloat(data))),
                        K2D_FIELD_GETTER(F32, TypeF32, self->mPhysics.getMaxAngularVelocity(), nullptr));
   // Replaces the whole set: the text is read into a local list first, then the old points are
   // removed and the new ones added in the order of the text. Without the removal, writing the
   // same text twice would double the points. The text holds offsets alone, so link ids are not
   // part of what is saved or restored.
   registerGuardedField("LinkPoints", TypePoint2FVector, standPoints, K2D_FIELD_SETTER({
                           k2dPointList offsets;
                           readPointList(offsets, data);
                           self->removeAllLinkPoints();
                           for (const Point2F& offset : offsets)
                              self->addLinkPoint(offset);
                        }),
                        +[](ConsoleObject* object, const char*) -> const char* {
                           // Written out by hand because the getter macro takes a single
                           // expression, and the offsets have to be gathered in a loop first.
                           k2dPointList offsets;
                           // The local offset is what addLinkPoint takes, so text read from the
                           // field can be written back; the world position changes as the object
                           // moves.
                           for (const LinkPoint& point : static_cast<const k2dSceneObject*>(object)->mLinkPoints)
                              offsets.pushBack(point.localOffset);
                           return formattedAs(TypePoint2FVector, offsets);
                        });
   // While mounted, the offset belongs to a link point of the parent, so the write moves that
   // point, found by mMountLinkId, and leaves the member alone. Only an object without a mount
   // parent stores the offset in its own member.
   registerGuardedField("MountOffset", TypePoint2F, fieldOffset(&This::mMountOffset), K2D_FIELD_SETTER({
                           const Point2F offset = parsedAs<Point2F>(TypePoint2F, data);
                           if (k2dSceneObject* parent = self->getMountParent())
                              parent->setLinkPoint(self->mMountLinkId, offset);
                           else
                              self->mMountOffset = offset;
                        }),
                        &valueUnchanged);
   // The force and the three flags that follow are plain member writes: unlike MountOffset, they
   // do not depend on whether the object is mounted at the time, and may be set before it is.
   registerGuardedField("MountForce", TypeF32, fieldOffset(&This::mMountForce),
                        K2D_FIELD_SETTER(self->mMountForce = parseFloat(data)), &valueUnchanged);
   registerGuardedField("MountTrackRotation", TypeBool, fieldOffset(&This::mMountTrackRotation),
                        K2D_FIELD_SETTER(self->mMountTrackRotation = parseBool(data)), &valueUnchanged);
   registerGuardedField("MountOwned", TypeBool, fieldOffset(&This::mMountOwned),
                        K2D_FIELD_SETTER(self->mMountOwned = parseBool(data)), &valueUnchanged);
   registerGuardedField("MountInheritAttributes", TypeBool, fieldOffset(&This::mMountInheritAttributes),
                        K2D_FIELD_SETTER(self->mMountInheritAttributes = parseBool(data)), &valueUnchanged);
}

#undef K2D_FIELD_SETTER
#undef K2D_FIELD_GETTER
