// Copies of scene objects: copy and clone pass the source's stream through
// memory, saveCopy and loadCopy through a file; cloneWithBehaviors copies
// fields and state instead, behaviors included.
#include "K2D/core/k2dFiles.h"
#include "K2D/core/k2dLoadedObjects.h"
#include "K2D/core/k2dSceneObject.h"

#include "component/behaviors/behaviorInstance.h"
#include "component/behaviors/behaviorTemplate.h"
#include "console/console.h"
#include "core/fileStream.h"
#include "core/growingMemStream.h"
#include "core/resManager.h"

namespace
{
// The flag copies pass to the stream loaders.
constexpr U32 copyLoadFlags = 1;

// A new unregistered object of the object's class, with field access as a
// declared object has it; null when the class makes none.
k2dSceneObject* newObjectOfClass(const k2dSceneObject* object)
{
   // The cast also gives null when the class makes something other than a scene object.
   auto* copy = dynamic_cast<k2dSceneObject*>(object->classRecord()->newObject());
   if (copy)
      copy->setFlags(SimObject::StaticFieldAccess | SimObject::DynamicFieldAccess);
   // The caller owns the unregistered object and must register or delete it; both clone methods
   // delete it when a later step fails.
   return copy;
}

// The source's stream loaded into the target, which must be in the source's
// scene: "saving" or "loading" names the step that failed, else null.
const char* passThroughStream(k2dSceneObject* source, k2dSceneObject* target)
{
   // The scene is used without a test, so callers must first make sure that the source is in one,
   // as copy and clone do.
   k2dSceneGraph* scene = source->getSceneGraph();
   GrowingMemStream stream;
   if (!source->saveStream(stream, scene->beginSavePass(), 1))
      return "saving";
   // Writing leaves the position at the end of the data; without going back to the start, the load
   // would find nothing to read.
   stream.seek(0);
   if (!target->loadStream(stream, scene, k2dLoadedObjects(), copyLoadFlags))
      return "loading";
   return nullptr;
}
} // namespace

// The refusals come first, so a source of another class or outside any scene leaves this object
// untouched. Once this object has joined the source's scene, a failing stream step does not take
// it out again.
bool k2dSceneObject::copy(k2dSceneObject* source, bool copyFields)
{
   // The names must match exactly apart from case, so an object of a derived class is refused as
   // well.
   if (compareStringNoCase(source->getClassName(), getClassName()) != 0)
   {
      Con::printWarning("k2dSceneObject::copy() - Cannot Copy; Objects are not the same type! (%s)->(%s)",
                        source->getClassName(), getClassName());
      return false;
   }
   k2dSceneGraph* scene = source->getSceneGraph();
   if (!scene)
   {
      Con::printWarning("k2dSceneObject::copy() - Cannot Copy Source Object (%d); not in a scene!",
                        S32(source->getId()));
      return false;
   }
   // The scope must open before addToScene, because script run from there may delete either object
   // and the test that follows still reads both.
   DeferredDestructionScope scope;
   if (getSceneGraph() != scene)
      scene->addToScene(this, true);
   // "onAddToScene" may have taken either object away again.
   if (getSceneGraph() != scene || source->getSceneGraph() != scene)
      return false;
   if (const char* failedStep = passThroughStream(source, this))
   {
      Con::printWarning("k2dSceneObject::copy() - Error %s Copy-stream!", failedStep);
      return false;
   }
   // Fields are copied after the stream, so a value carried by both ends up as the field copy
   // leaves it.
   if (copyFields)
      copyFieldsFrom(source);
   return true;
}

// Goes from a new object through scene, stream and fields to registration. Registering comes last
// so that the script callbacks it raises meet a clone that already has its settings.
k2dSceneObject* k2dSceneObject::clone(bool copyFields)
{
   k2dSceneGraph* scene = getSceneGraph();
   if (!scene)
   {
      Con::printWarning("k2dSceneObject::clone() - Cannot Clone Object (%d); not in a scene!", S32(getId()));
      return nullptr;
   }
   k2dSceneObject* clone = newObjectOfClass(this);
   if (!clone)
   {
      Con::printWarning("k2dSceneObject::clone() - Unable to create an object of class '%s'.", getClassName());
      return nullptr;
   }
   // The clone is in the scene before it is registered, like an object whose
   // "scenegraph" field was set, so registering raises "onAdd" and then
   // "onAddToScene" once.
   scene->addToScene(clone, true);
   if (const char* failedStep = passThroughStream(this, clone))
   {
      Con::printWarning("k2dSceneObject::clone() - Error %s Clone-stream!", failedStep);
      // The clone is not registered yet, so it is deleted directly here.
      delete clone;
      return nullptr;
   }
   if (copyFields)
      clone->copyFieldsFrom(this);
   if (!clone->addToSimulation())
   {
      Con::printWarning("k2dSceneObject::clone() - Unable to register the clone of object (%d).", S32(getId()));
      delete clone;
      return nullptr;
   }
   return clone;
}

// Unlike clone, this works without a stream and so also for a source that is in no scene. Fields
// are copied before registration, state and behaviors after it.
k2dSceneObject* k2dSceneObject::cloneWithBehaviors(bool disable)
{
   k2dSceneObject* clone = newObjectOfClass(this);
   if (!clone)
   {
      Con::printWarning("k2dSceneObject::cloneWithBehaviors - Unable to create cloned object.");
      return nullptr;
   }
   clone->copyFieldsFrom(this);
   if (!clone->addToSimulation())
   {
      Con::printWarning("k2dSceneObject::cloneWithBehaviors() - Unable to register cloned object.");
      delete clone;
      return nullptr;
   }
   DeferredDestructionScope scope;
   // copyStateTo runs script callbacks that may delete the clone. This pointer turns null then,
   // which the steps below test instead of the raw pointer.
   SafeObjectPtr alive(clone);
   copyStateTo(clone);
   // Enabling waits until copyStateTo has finished, so "onAdd" and "onAddToScene" run before it.
   if (!disable && alive)
      clone->setEnabled(true);
   // The caller gets null when script deleted the clone on the way.
   return alive.getAs<k2dSceneObject>();
}

void k2dSceneObject::copyStateTo(SimObject* targetObject)
{
   Parent::copyStateTo(targetObject);
   auto* target = dynamic_cast<k2dSceneObject*>(targetObject);
   // The base class part has been copied by now for whatever kind of target; the rest needs a
   // scene object. Copying onto itself must stop here, as the link point loop would otherwise
   // append to the list it is walking.
   if (!target || target == this)
      return;
   DeferredDestructionScope scope;
   SafeObjectPtr alive(target);
   const k2dPhysics& from = mPhysics;
   k2dPhysics& to = target->mPhysics;

   // The link is assigned directly. Going through setConfigDatablock would assign the datablock's
   // values to the target, while the source's own values are what is being copied.
   target->mConfig = mConfig;
   target->mUseMouseEvents = mUseMouseEvents;
   target->mPaused = mPaused;
   target->mVisible = mVisible;
   target->setLifetime(mLifetime);
   target->setPosition(from.getPosition());
   target->setSize(from.getSize());
   target->setRotation(from.getRotation());
   to.setAutoRotation(from.getAutoRotation());
   target->setFlip(mFlipX, mFlipY);
   target->mSortPoint = mSortPoint;
   target->assignLayer(mLayer);
   target->assignGraphGroup(mGraphGroup);
   target->mMountRotation = mMountRotation;
   target->setAutoMountRotation(mAutoMountRotation);
   target->setWorldLimit(mWorldLimitMode, mWorldLimitMin, mWorldLimitMax, mWorldLimitCallback);
   target->setCollisionActive(mCollisionActiveSend, mCollisionActiveReceive);
   target->setCollisionPhysics(mCollisionPhysicsSend, mCollisionPhysicsReceive);
   target->setCollisionMasks(U32(mCollisionGroups), U32(mCollisionLayers));
   target->mCollisionCallback = mCollisionCallback;
   to.setCollisionMaxIterations(from.getCollisionMaxIterations());
   to.setCollisionDetection(from.getCollisionDetection());
   to.setCollisionResponse(from.getCollisionResponse());
   to.setCollisionCircleSuperscribed(from.getCollisionCircleSuperscribed());
   to.setCollisionCircleScale(from.getCollisionCircleScale());
   to.setCollisionPolyScale(from.getCollisionPolyScale());
   target->mBlendingEnabled = mBlendingEnabled;
   target->mSrcBlendFactor = mSrcBlendFactor;
   target->mDstBlendFactor = mDstBlendFactor;
   target->mBlendColor = mBlendColor;
   to.setConstantForce(from.getConstantForce(), from.getConstantForceGravitic());
   to.setForceScale(from.getForceScale());
   to.setImmovable(from.getImmovable());
   to.setForwardMovementOnly(from.getForwardMovementOnly());
   to.setAutoMassInertia(from.getAutoMassInertia());
   to.setMass(from.getMass());
   to.setInertialMoment(from.getInertialMoment());
   to.setDensity(from.getDensity());
   to.setFriction(from.getFriction());
   to.setRestitution(from.getRestitution());
   to.setDamping(from.getDamping());
   to.setMaxLinearVelocity(from.getMaxLinearVelocity());
   to.setMaxAngularVelocity(from.getMaxAngularVelocity());
   to.setMinLinearVelocity(from.getMinLinearVelocity());
   to.setMinAngularVelocity(from.getMinAngularVelocity());
   to.setLinearVelocity(from.getLinearVelocity());
   to.setAngularVelocity(from.getAngularVelocity());
   // Only the local offset of each point is handed on; addLinkPoint makes a point of the target's
   // own from it.
   for (const LinkPoint& point : mLinkPoints)
      target->addLinkPoint(point.localOffset);
   // These are the settings of a mount only; nothing here mounts the target to the object the
   // source is mounted to.
   target->mMountOffset = mMountOffset;
   target->mMountForce = mMountForce;
   target->mMountTrackRotation = mMountTrackRotation;
   target->mMountOwned = mMountOwned;
   target->mMountInheritAttributes = mMountInheritAttributes;
   target->copyDynamicFieldsFrom(this);

   // Each behavior is made anew from its template, so source and target share no instance. One
   // without a template, or whose template makes no instance, is skipped and the others still
   // follow.
   for (U32 i = 0; i < getBehaviorCount(); ++i)
   {
      BehaviorInstance* behavior = getBehaviorByIndex(S32(i));
      BehaviorTemplate* behaviorTemplate = behavior ? behavior->getTemplate() : nullptr;
      BehaviorInstance* instance = behaviorTemplate ? behaviorTemplate->instantiate() : nullptr;
      if (!instance)
         continue;
      // The values go in before the behavior is added, so that it joins the target already set up.
      instance->copyDynamicFieldsFrom(behavior);
      target->addBehavior(instance);
      // Adding a behavior may run script that deletes the target, so this is tested in each round
      // before the target is used again.
      if (!alive)
         return;
   }

   // The target joins the scene only after its settings and behaviors are in place. A source
   // without a scene leaves the target where it is.
   if (k2dSceneGraph* scene = getSceneGraph())
      scene->addToScene(target, false);
   if (!alive)
      return;
   target->updateSpatialConfig(true);
   const Vector<Point2F>& polygon = from.getLocalPolygon();
   target->setCollisionPolyCustom(polygon.count(), polygon.begin());
   // The callbacks are raised by hand and last, so script sees the target with its state,
   // behaviors, scene and polygon.
   Con::callScriptMethod(target, 1, "onAdd");
   // "onAdd" may itself delete the target or take it out of the scene, so both are tested again. A
   // target in no scene gets no "onAddToScene".
   if (alive && target->getSceneGraph())
      Con::callScriptMethod(target, 2, "onAddToScene", target->getSceneGraph()->idText());
}

bool k2dSceneObject::saveCopy(const char* fileName)
{
   k2dSceneGraph* scene = getSceneGraph();
   if (!scene)
   {
      Con::printWarning("k2dSceneObject::saveCopy() - Cannot Save a Copy; not in a scene!");
      return false;
   }
   char path[1024];
   FileStream stream;
   if (!k2dOpenFileToWrite(stream, path, fileName, "k2dSceneObject::saveCopy"))
      return false;
   // This writes just as copy and clone do into memory, so the file holds what a copy would have
   // passed on.
   if (!saveStream(stream, scene->beginSavePass(), 1))
   {
      Con::printWarning("k2dSceneObject::saveCopy() - Error Saving Copy!");
      return false;
   }
   return true;
}

bool k2dSceneObject::loadCopy(const char* fileName)
{
   // The object loads into the scene it is already in; unlike copy, nothing here makes it join
   // one.
   k2dSceneGraph* scene = getSceneGraph();
   if (!scene)
   {
      Con::printWarning("k2dSceneObject::loadCopy() - Cannot Load a copy; not in a scene!");
      return false;
   }
   char path[1024];
   Stream* stream = k2dOpenFileToRead(path, fileName);
   if (!stream)
   {
      // The warning shows the path buffer that the open call was given, not the name script
      // passed.
      Con::printWarning("k2dSceneObject::loadCopy() - Could not Open File '%s' for Copy.", path);
      return false;
   }
   const bool loaded = loadStream(*stream, scene, k2dLoadedObjects(), copyLoadFlags);
   // The stream is given back before the result is looked at, so a failed load releases it too.
   ResManager::disposeStream(stream);
   if (!loaded)
      Con::printWarning("k2dSceneObject::loadCopy() - Error Loading Copy!");
   return loaded;
}
