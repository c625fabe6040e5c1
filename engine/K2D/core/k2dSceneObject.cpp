// The scene object's life: construction of its body, registration, joining
// and leaving scenes, safe deletion and the tick passes.
#include "K2D/core/k2dSceneObject.h"

#include "K2D/physics/k2dCollisionStatus.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simManager.h"
#include "platform/platformString.h"

// Ties registration to scene membership: registering joins the default scene unless the object has
// a scene or is a child, and unregistering leaves whichever scene holds it. Script callbacks run
// inside both, so the scene is looked up afresh after them. Changes to what the broad phase
// filters by are passed on to the scene's container.
DEFINE_SCRIPT_CLASS(k2dSceneObject);

k2dSceneObject::k2dSceneObject() : mPhysics(this)
{
   // The cached matrix and the angle it was built for start out matching.
   mMountAngle = mMountMatrixAngle = mMountRotation;
   mMountMatrix.setRotation(mMountRotation);
   mCollisionPhysicsList.pushBack(&mPhysics);
}

k2dSceneObject::~k2dSceneObject()
{
   if (k2dSceneGraph* scene = getSceneGraph())
      scene->removeFromScene(this);
}

void k2dSceneObject::setEnabled(bool enabled)
{
   // The parent stores the flag first, so the container is notified after the change.
   Parent::setEnabled(enabled);
   noteFilterChanged();
}

void k2dSceneObject::noteFilterChanged()
{
   if (k2dSceneGraph* scene = getSceneGraph())
      scene->getContainer().noteFilter(this);
}

bool k2dSceneObject::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Joining and the callbacks below may delete this object; the scope keeps it readable until
   // return.
   DeferredDestructionScope scope;
   if (!getSceneGraph() && !mIsChild)
      if (auto* scene = k2dDefaultSceneGraph.getAs<k2dSceneGraph>())
         scene->addToScene(this, true);
   if (!isRegistered())
      return true;
   addBehaviors();
   Con::callScriptMethod(this, 1, "onAdd");
   if (isRegistered())
      if (k2dSceneGraph* scene = getSceneGraph())
         Con::callScriptMethod(this, 2, "onAddToScene", scene->idText());
   return true;
}

void k2dSceneObject::onUnregister()
{
   DeferredDestructionScope scope;
   // Raised before anything is taken apart, so the script still finds the object in its scene with
   // its link points.
   Con::callScriptMethod(this, 1, "onRemove");
   detachGui();
   if (k2dSceneGraph* scene = getSceneGraph())
      scene->removeFromScene(this);
   removeAllLinkPoints();
   Parent::onUnregister();
}

bool k2dSceneObject::addToScene(k2dSceneGraph* scene)
{
   scene->addToScene(this, true);
   // Compares the scene actually held afterwards, not merely that joining was attempted.
   return getSceneGraph() == scene;
}

bool k2dSceneObject::removeFromScene()
{
   k2dSceneGraph* scene = getSceneGraph();
   if (!scene)
      return false;
   scene->removeFromScene(this);
   return true;
}

void k2dSceneObject::safeDelete()
{
   if (mIsChild)
      return;
   if (k2dSceneGraph* scene = getSceneGraph())
      scene->queueSafeDelete(this);
   else
      deleteSelf();
}

void k2dSceneObject::resolveCustomCollision(k2dCollisionStatus& status)
{
   status.resolved = true;
}
