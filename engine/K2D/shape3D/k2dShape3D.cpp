// The 3-D shape object: its fields, the shape and skin it shows, its one
// animation thread with the trigger callbacks, its detail level, its 3-D
// rotation, spin, offset and scale, the tick that spins and animates it, and
// copies.
#include "K2D/shape3D/k2dShape3D.h"

#include "K2D/core/k2dSceneObjectDatablock.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/scriptFileNames.h"
#include "core/resManager.h"
#include "core/resourceRef.h"
#include "math/mathScalar.h"
#include "platform/platformString.h"
#include "platform/profiler.h"
#include "qs/qsMaterialList.h"
#include "qs/qsShapeInstance.h"
#include "qs/qsThread.h"

#include <cstring>

// Shows a 3-D shape inside the 2-D scene and animates it. setShape builds the shape instance and,
// when the shape has sequences, the one thread that the animation methods drive; without them
// those methods print a message and return false. integrateObject then advances the thread, raises
// trigger callbacks and turns the rotation quaternion each tick. Script fields go through the same
// checked setters as code, so a shape has to be set before its detail level or animation.
// Callbacks can remove the shape or the object, so the tick checks both again after them.
DEFINE_SCRIPT_CLASS(k2dShape3D);

namespace
{
// Keeps a cyclic sequence's start just short of its end: startSequence turns a start of 1.0 into
// 0.9999.
const F32 CyclicStartLimit = 0.9999f;

// Runs the text through the console's own converter for the type, so fields parse as they do
// elsewhere in the console.
template <class T>
T parsedAs(S32 type, const char* text)
{
   T value{};
   Con::setTypedValue(type, &value, 0, 1, &text, nullptr, 0);
   return value;
}

Point3F parsedPoint3F(const char* text)
{
   return parsedAs<Point3F>(TypePoint3F, text);
}

const char* formattedPoint3F(const Point3F& value)
{
   return Con::getTypedValue(TypePoint3F, &value, 0, nullptr, 0);
}

// The folder part of a path: everything before its last '/', or "".
std::string folderOf(const char* path)
{
   // "data/shapes/ship.dts" gives "data/shapes"; a bare "ship.dts" has no slash and gives "".
   const char* slash = std::strrchr(path, '/');
   return slash ? std::string(path, size_t(slash - path)) : std::string();
}
} // namespace

// The unary plus turns the captureless lambda into a plain function pointer. The result of the
// body is dropped: the lambda returns false whether the setter accepted the value or refused it.
#define K2D_SHAPE3D_SETTER(body)                                                                                   \
   +[](ConsoleObject* object, const char* data) -> bool {                                                         \
      auto* self = static_cast<k2dShape3D*>(object);                                                               \
      body;                                                                                                        \
      return false;                                                                                                \
   }
#define K2D_SHAPE3D_GETTER(expression)                                                                             \
   +[](ConsoleObject* object, const char*) -> const char* {                                                       \
      const auto* self = static_cast<const k2dShape3D*>(object);                                                   \
      return expression;                                                                                           \
   }

// The two names start as interned empty strings, not null, because copyStateTo dereferences them
// to see whether they are set.
k2dShape3D::k2dShape3D()
{
   mShapeFile = StringTable::intern("");
   mAnimationName = StringTable::intern("");
   k2dSceneObjectDatablock::setDefaultFieldValue("detailLevel", "0");
   k2dSceneObjectDatablock::setDefaultFieldValue("intraDetailLevel", "1");
   k2dSceneObjectDatablock::setDefaultFieldValue("shapeAngularVelocity", "0 0 0");
   k2dSceneObjectDatablock::setDefaultFieldValue("shapeOffset", "0 0 0");
   k2dSceneObjectDatablock::setDefaultFieldValue("shapeRotation", "0 0 0");
   k2dSceneObjectDatablock::setDefaultFieldValue("shapeScale", "1 1 1");
}

k2dShape3D::~k2dShape3D()
{
   // onUnregister has normally released the shape already; releaseShape nulls its pointers, so a
   // second call does nothing.
   releaseShape();
}

void k2dShape3D::declareFields()
{
   using This = k2dShape3D;
   registerGuardedField("shape", TypeFilename, fieldOffset(&This::mShapeFile),
                        K2D_SHAPE3D_SETTER(self->setShape(data)), K2D_SHAPE3D_GETTER(self->mShapeFile));
   // Assigning the field starts the sequence at once, from 0 and without a transition. It is
   // refused while there is no shape, and mAnimationName changes only when the sequence was found.
   registerGuardedField("animation", TypeString, fieldOffset(&This::mAnimationName),
                        K2D_SHAPE3D_SETTER(self->playAnimation(data, 0, 0)),
                        K2D_SHAPE3D_GETTER(self->mAnimationName));
   // Writing this field also puts the intra-detail level back to 1, so a wanted intraDetailLevel
   // has to be written after it.
   registerGuardedField("detailLevel", TypeS32, fieldOffset(&This::mDetailLevel),
                        K2D_SHAPE3D_SETTER(self->setDetailLevel(parsedAs<S32>(TypeS32, data), 1.0f)),
                        K2D_SHAPE3D_GETTER(Con::getTypedValue(TypeS32, &self->mDetailLevel, 0, nullptr, 0)));
   // Keeps the level the instance has now and changes only the fraction. The 0 used without a
   // shape merely avoids a null access, since setDetailLevel then refuses the call.
   registerGuardedField(
      "intraDetailLevel", TypeF32, fieldOffset(&This::mIntraDetailLevel),
      K2D_SHAPE3D_SETTER(self->setDetailLevel(self->mShapeInstance ? self->mShapeInstance->getCurrentDetail() : 0,
                                               parsedAs<F32>(TypeF32, data))),
      K2D_SHAPE3D_GETTER(Con::getTypedValue(TypeF32, &self->mIntraDetailLevel, 0, nullptr, 0)));
   registerGuardedField("shapeAngularVelocity", TypePoint3F, fieldOffset(&This::mAngularVelocity),
                        K2D_SHAPE3D_SETTER(self->setShapeAngularVelocity(parsedPoint3F(data))),
                        K2D_SHAPE3D_GETTER(formattedPoint3F(self->mAngularVelocity)));
   registerGuardedField("shapeOffset", TypePoint3F, fieldOffset(&This::mOffset),
                        K2D_SHAPE3D_SETTER(self->setShapeOffset(parsedPoint3F(data))),
                        K2D_SHAPE3D_GETTER(formattedPoint3F(self->mOffset)));
   // The value is in radians, as setShapeRotation takes it. Reading gives the last rotation set,
   // not the orientation that the spin has reached since.
   registerGuardedField("shapeRotation", TypePoint3F, fieldOffset(&This::mRotation),
                        K2D_SHAPE3D_SETTER(self->setShapeRotation(parsedPoint3F(data))),
                        K2D_SHAPE3D_GETTER(formattedPoint3F(self->mRotation)));
   registerGuardedField("shapeScale", TypePoint3F, fieldOffset(&This::mScale),
                        K2D_SHAPE3D_SETTER(self->setShapeScale(parsedPoint3F(data))),
                        K2D_SHAPE3D_GETTER(formattedPoint3F(self->mScale)));
   Parent::declareFields();
}

// The shape goes while the object is still registered, before the parent undoes its own part.
void k2dShape3D::onUnregister()
{
   releaseShape();
   Parent::onUnregister();
}

void k2dShape3D::releaseShape()
{
   // The instance has to destroy the thread it made, so this comes before the instance itself is
   // deleted.
   if (mShapeInstance && mThread)
      mShapeInstance->destroyThread(mThread);
   mThread = nullptr;
   delete mShapeInstance;
   mShapeInstance = nullptr;
}

// An empty name is refused before anything changes, but the old shape is released before the new
// one loads, so a failed load leaves the object with no shape and no thread.
bool k2dShape3D::setShape(const char* fileName)
{
   if (!fileName || !*fileName)
   {
      Con::printWarning("k2dShape3D::setShape() - Invalid Shape filename specified!");
      return false;
   }
   releaseShape();
   // Shape files are found only among the files the resource manager
   // indexed: the game's folders, the per-user folder and mounted archives.
   const std::string path = scriptFileToRead(fileName);
   ResourceRef resource(ResManager::loadResource(path.c_str()));
   // A resource that is missing or is not a shape gives null here.
   if (!resource.as<QSShape>())
   {
      Con::printWarning("k2dShape3D::setShape() - Could not load shape '%s'.", path.c_str());
      return false;
   }
   mShapeFile = StringTable::intern(path.c_str(), true);
   mShapeInstance = new QSShapeInstance(resource, true);
   mShapeInstance->setCurrentDetail(0, 1.0f);
   // A null mThread beside a valid instance therefore means a shape without sequences, which the
   // animation methods report as such.
   if (mShapeInstance->getShape()->mSequences.count() > 0)
      mThread = mShapeInstance->addThread();
   // The mask ~0u covers all 32 trigger bits, so the new shape starts with none pending.
   mShapeInstance->setTriggerStateBit(~0u, false);
   // A level the new shape lacks would be handed to every draw.
   if (mDetailLevel >= mShapeInstance->getNumDetails())
   {
      mDetailLevel = 0;
      mIntraDetailLevel = 1.0f;
   }
   return true;
}

// Puts other textures into the instance's material list, with paths built from the shape's folder,
// the skin set and the skin name. Materials without a name are left alone.
bool k2dShape3D::setSkin(const char* skinSet, const char* skinName)
{
   if (!mShapeInstance)
   {
      Con::printWarning("k2dShape3D::setSkin() - Cannot set skin without a shape! SkinSet:%s/SkinName:%s", skinSet,
                        skinName);
      return false;
   }
   const std::string base = folderOf(mShapeFile) + "/" + skinSet;
   // The list is cloned before it is edited, so that the new textures go into this instance's own
   // list and not into the one that came with the shape resource.
   mShapeInstance->cloneMaterialList();
   QSMaterialList* materials = mShapeInstance->getMaterialList();
   for (U32 i = 0; materials && i < materials->size(); ++i)
   {
      const std::string& name = materials->materialName(i);
      if (name.empty())
         continue;
      const size_t dot = name.rfind('.');
      // With the shape in "data", set "red" and skin "dark", material "hull.png" gives
      // "data/red/red.dark.png", and material "hull" without a dot gives "data/red/red". Only the
      // extension of the material's name is used.
      const std::string texture = dot == std::string::npos
                                     ? base + "/" + skinSet
                                     : base + "/" + skinSet + "." + skinName + name.substr(dot);
      materials->materialTexture(i).assignNamed(texture.c_str(), HeldTexture, false);
   }
   return true;
}

// Collects names from two sources: the materials, tried against the resource manager, and the mesh
// objects, whose names are added without a lookup. The list is emptied first, so a refused call
// leaves it empty.
bool k2dShape3D::getTextureFileList(std::vector<std::string>& files)
{
   files.clear();
   if (!mShapeInstance)
   {
      Con::printWarning("k2dShape3D::getTextureFileList() - Cannot get a texture list from an invalid shape");
      return false;
   }
   mShapeInstance->cloneMaterialList();
   if (const QSMaterialList* materials = mShapeInstance->getMaterialList())
      for (U32 i = 0; i < materials->size(); ++i)
      {
         const std::string& name = materials->materialName(i);
         if (name.empty())
            continue;
         // The first extension found wins: when both "hull.jpg" and "hull.png" exist, only
         // "hull.jpg" is listed. A material with no match adds nothing.
         for (const char* extension : {".jpg", ".png", ".gif", ".bmp", ".bm8"})
            if (ResManager::hasResource((name + extension).c_str()))
            {
               files.push_back(name + extension);
               break;
            }
      }
   const QSShape* shape = mShapeInstance->getShape();
   const std::string folder = folderOf(mShapeFile);
   for (const QSShapeInstance::MeshObjectInstance& object : mShapeInstance->mMeshObjects)
   {
      // An instance without a mesh object gets an empty name and is skipped below.
      const char* name = object.object ? shape->getName(object.object->nameIndex) : "";
      if (*name)
         files.push_back(folder + "/" + name);
   }
   return true;
}

// The shared end of both play methods. It checks nothing but the start time, so callers must have
// made sure of the shape, the thread and the index.
void k2dShape3D::startSequence(S32 index, F32 start, F32 transition, const char* method)
{
   // Only cyclic sequences have an upper limit: a start of 1.5 becomes 0.9999 on a cyclic one and
   // is passed on unchanged on any other.
   if ((mShapeInstance->getShape()->mSequences[index].flags & QSShape::Sequence::Cyclic) && start > CyclicStartLimit)
   {
      Con::printNormal("k2dShape3D::%s() - Cannot set start-time to >1 on cyclic animations!", method);
      start = CyclicStartLimit;
   }
   else if (start < 0)
   {
      Con::printNormal("k2dShape3D::%s() - Cannot set start-time to <0!", method);
      start = 0;
   }
   // Drops triggers left over from the previous sequence, which would otherwise be raised as if
   // they belonged to the new one.
   mShapeInstance->setTriggerStateBit(~0u, false);
   // A transition time above 0 blends from the current pose; 0 or less jumps straight to the
   // sequence.
   if (transition > 0)
      mShapeInstance->transitionToSequence(mThread, index, start, transition, true);
   else
      mShapeInstance->setSequence(mThread, index, start);
}

bool k2dShape3D::playAnimation(const char* name, F32 start, F32 transition)
{
   if (!mShapeInstance)
   {
      Con::printNormal("k2dShape3D::playAnimation() - Cannot play animation without valid shape!");
      return false;
   }
   if (!mThread)
   {
      Con::printNormal("k2dShape3D::playAnimation() - Cannot play animation; shape has no animations!");
      return false;
   }
   const QSShape* shape = mShapeInstance->getShape();
   const S32 nameIndex = shape->findName(name);
   // The lookup takes two steps, text to name index and name index to sequence. A name can be in
   // the shape's table and still belong to no sequence, so both results are tested through the one
   // negative value.
   const S32 sequence = nameIndex < 0 ? -1 : shape->findSequence(nameIndex);
   if (sequence < 0)
   {
      Con::printWarning("k2dShape3D::playAnimationName() - Attempt to play invalid sequence name '%s'.", name);
      return false;
   }
   startSequence(sequence, start, transition, "playAnimation");
   // Recorded only after success, because copyStateTo replays this name on the copy.
   mAnimationName = StringTable::intern(name);
   return true;
}

// Starts a sequence by its place in the shape's list. mAnimationName is left as it was, so the
// "animation" field and copies keep the last sequence started by name.
bool k2dShape3D::playAnimationSequence(S32 index, F32 start, F32 transition)
{
   if (!mShapeInstance)
   {
      Con::printNormal("k2dShape3D::playAnimationSequence() - Cannot play animation sequence without valid shape!");
      return false;
   }
   if (!mThread)
   {
      Con::printNormal("k2dShape3D::playAnimationSequence() - Cannot play animation; shape has no animations!");
      return false;
   }
   const S32 count = S32(mShapeInstance->getShape()->mSequences.count());
   // A negative index would be masked into a sequence past the list.
   if (index < 0 || index >= count)
   {
      Con::printWarning("k2dShape3D::playAnimationSequence() - Attempt to play animation sequence %d; object only "
                        "has %d animation sequences!",
                        index, count);
      return false;
   }
   startSequence(index, start, transition, "playAnimation");
   return true;
}

// The scale is kept in the thread alone, so it is lost when setShape replaces the shape and its
// thread.
bool k2dShape3D::setTimeScale(F32 scale)
{
   if (!mShapeInstance)
   {
      Con::printNormal("k2dShape3D::setTimeScale() - Cannot set time-scale without valid shape!");
      return false;
   }
   if (!mThread)
   {
      Con::printNormal("k2dShape3D::setTimeScale() - Cannot set time-scale; shape has no animations!");
      return false;
   }
   mThread->setTimeScale(scale);
   return true;
}

bool k2dShape3D::setTriggerActive(bool active)
{
   if (!mShapeInstance)
   {
      Con::printNormal("k2dShape3D::setTriggerActive() - Cannot set trigger status without valid shape!");
      return false;
   }
   mTriggerActive = active;
   // Triggers passed before the switch are cleared, so turning callbacks on does not raise old
   // ones.
   mShapeInstance->setTriggerStateBit(~0u, false);
   return true;
}

// Both values are checked before either is stored, so a refused call leaves the level and the
// fraction as they were. A shape with 3 levels takes 0 to 2.
bool k2dShape3D::setDetailLevel(S32 level, F32 intraDetail)
{
   if (!mShapeInstance)
   {
      Con::printNormal("k2dShape3D::setDetailLevel() - Cannot set current detail-level without valid shape!");
      return false;
   }
   const S32 count = mShapeInstance->getNumDetails();
   if (level < 0 || level >= count)
   {
      Con::printNormal("k2dShape3D::setDetailLevel() - Cannot set detail (%d); valid detail levels are 0 to %d!",
                       level, count - 1);
      return false;
   }
   // Written as a negated range test so that NaN, which fails every comparison, is refused too.
   if (!(intraDetail >= 0.0f && intraDetail <= 1.0f))
   {
      Con::printNormal(
         "k2dShape3D::setDetailLevel() - Cannot set intra-detail (%f); must be in the range 0.0 to 1.0!",
         intraDetail);
      return false;
   }
   mDetailLevel = level;
   mIntraDetailLevel = intraDetail;
   // Every draw hands them on again; the getters see them at once.
   mShapeInstance->setCurrentDetail(level, intraDetail);
   return true;
}

S32 k2dShape3D::getDetailLevelCount() const
{
   if (!mShapeInstance)
   {
      Con::printNormal(
         "k2dShape3D::getDetailLevelCount() - Cannot retrieve detail-level count without valid shape!");
      return 0;
   }
   return mShapeInstance->getNumDetails();
}

// Asks the instance rather than mDetailLevel, so it tells what the shape is set to at this moment.
S32 k2dShape3D::getCurrentDetailLevel() const
{
   if (!mShapeInstance)
   {
      Con::printNormal("k2dShape3D::getDetailLevel() - Cannot retrieve detail-level without valid shape!");
      return 0;
   }
   return mShapeInstance->getCurrentDetail();
}

F32 k2dShape3D::getCurrentIntraDetailLevel() const
{
   if (!mShapeInstance)
   {
      Con::printNormal("k2dShape3D::getDetailIntraLevel() - Cannot retrieve detail intra-level without valid shape!");
      return 0;
   }
   return mShapeInstance->getCurrentIntraDetail();
}

// For callers that hold degrees, since the rotation and spin setters take radians: 180 becomes
// about 3.1416.
Point3F k2dShape3D::radiansOf(const Point3F& degrees)
{
   return Point3F(degreesToRadians(degrees.x), degreesToRadians(degrees.y), degreesToRadians(degrees.z));
}

// Rebuilds the quaternion from the angles, which discards any turn the spin has added so far.
void k2dShape3D::setShapeRotation(const Point3F& radians)
{
   mRotation = radians;
   mRotationQuat.setFromEuler(radians);
}

void k2dShape3D::setShapeAngularVelocity(const Point3F& radiansPerSecond)
{
   mAngularVelocity = radiansPerSecond;
   // A velocity within tolerance of zero counts as no spin, which spares the tick its quaternion
   // work.
   mSpinning = !mAngularVelocity.isNearZero();
}

namespace
{
// Zero, below it, or within the float tolerance above it.
bool isScaleRefused(F32 component)
{
   return isLessOrEqualF32(component, 0) || isZeroF32(component);
}
} // namespace

// All three components are tested before the scale is stored, so "1 0 1" is refused whole and the
// old scale stays.
bool k2dShape3D::setShapeScale(const Point3F& scale)
{
   if (isScaleRefused(scale.x) || isScaleRefused(scale.y) || isScaleRefused(scale.z))
   {
      Con::printWarning("k2dShape3D::setShapeScale() - Scale components cannot be negative!");
      return false;
   }
   mScale = scale;
   return true;
}

void k2dShape3D::raiseTriggers()
{
   char number[16];
   // Triggers are numbered from 1, so 1 to 32 covers the 32 bits that the ~0u mask clears
   // elsewhere.
   for (U32 trigger = 1; trigger <= 32; ++trigger)
   {
      if (!mShapeInstance->getTriggerState(trigger, true))
         continue;
      formatString(number, sizeof(number), "%d", S32(trigger));
      Con::callScriptMethod(this, 2, "onAnimationTrigger", number);
      // The callback may have deleted the object or changed its shape.
      if (!isRegistered() || !mShapeInstance)
         return;
   }
}

// The order matters: the parent's tick, then the animation with its callbacks, then the spin. The
// parent or a callback may take the object out of the simulation, which ends the tick there.
void k2dShape3D::integrateObject(F32 sceneTime, F32 elapsed)
{
   PROFILE_SCOPE(K2D_k2dShape3D_integrateObject);
   Parent::integrateObject(sceneTime, elapsed);
   if (!isRegistered())
      return;
   // The 2-D rotation is put back to 0 every tick; the shape's orientation is kept in
   // mRotationQuat instead.
   setRotation(0);
   if (mShapeInstance && mThread)
   {
      // Time has to advance before the shape is posed by animate, and triggers are raised last so
      // that scripts see the new pose.
      mThread->advanceTime(elapsed);
      mShapeInstance->animate();
      if (mTriggerActive)
      {
         raiseTriggers();
         if (!isRegistered())
            return;
      }
   }
   // The instance is tested again because a trigger callback may have removed the shape while the
   // object stayed registered.
   if (mShapeInstance && mSpinning)
   {
      Quat4F step;
      // The velocity is scaled to this tick: 2 radians per second over 0.05 seconds gives a step
      // of 0.1 radians.
      step.setFromEuler(mAngularVelocity * elapsed);
      mRotationQuat.multiplyBy(step);
      // Repeated multiplication lets rounding errors build up; normalizing each tick keeps the
      // quaternion at unit length, so it stays a pure rotation.
      mRotationQuat.normalizeOrIdentity();
   }
}

// The shape is copied first, because the detail level and the animation are refused without one.
// The target loads its own instance and thread from the file name, so the two objects animate
// independently.
void k2dShape3D::copyStateTo(SimObject* targetObject)
{
   Parent::copyStateTo(targetObject);
   auto* target = dynamic_cast<k2dShape3D*>(targetObject);
   if (!target)
      return;
   // The detail level follows only a successful load, as its range depends on the shape.
   if (*mShapeFile && target->setShape(mShapeFile))
      target->setDetailLevel(mDetailLevel, mIntraDetailLevel);
   target->setShapeAngularVelocity(mAngularVelocity);
   target->setShapeOffset(mOffset);
   // The copy starts from the last rotation set on the source, without the turn its spin has
   // added.
   target->setShapeRotation(mRotation);
   target->mScale = mScale;
   // The copy plays the named sequence from its beginning, not from the point the source has
   // reached.
   if (*mAnimationName && target->mShapeInstance)
      target->playAnimation(mAnimationName, 0, 0);
}
