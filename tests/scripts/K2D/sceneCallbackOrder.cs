// The order of the callbacks an object receives: joining the default scene
// on registration, placed in a scene through its field before registration,
// created outside any scene, moved between scenes, and leaving.
function k2dSceneObject::onAdd(%this) { echo("  " @ %this.getName() @ " onAdd"); }
function k2dSceneObject::onRemove(%this) { echo("  " @ %this.getName() @ " onRemove"); }
function k2dSceneObject::onAddToScene(%this, %scene) { echo("  " @ %this.getName() @ " onAddToScene " @ %scene.getName()); }
function k2dSceneObject::onRemoveFromScene(%this, %scene) { echo("  " @ %this.getName() @ " onRemoveFromScene " @ %scene.getName()); }

new k2dSceneGraph(S);
new k2dSceneGraph(T);

echo("-- outside any scene");
new k2dSceneObject(Loose);
echo("  scene " @ Loose.getSceneGraph());

echo("-- with k2dBeginScene");
k2dBeginScene(S);
new k2dSceneObject(Joined);
echo("  scene is S: " @ (Joined.getSceneGraph() == S.getId()));

echo("-- through the scenegraph field");
new k2dSceneObject(Placed) { scenegraph = T; };
echo("  scene is T: " @ (Placed.getSceneGraph() == T.getId()));

echo("-- after k2dEndScene");
k2dEndScene();
new k2dSceneObject(After);
echo("  scene " @ After.getSceneGraph());

echo("-- moving to another scene");
T.addToScene(Joined);
echo("  counts " @ S.getSceneObjectCount() SPC T.getSceneObjectCount());

echo("-- warnings");
$pref::K2D::warnSceneOccupancy = true;
S.addToScene(Joined);
Loose.removeFromScene();
S.removeFromScene(Loose);
k2dBeginScene(NoSuchScene);
k2dBeginScene();
S.addToScene(NoSuchObject);

echo("-- a new object's body");
echo("  " @ Loose.getSize() @ " | " @ Loose.getMass() @ " | " @ Loose.getInertialMoment() @ " | "
     @ Loose.getCollisionDetection() SPC Loose.getCollisionResponse());
echo("  enabled " @ Loose.isEnabled());

echo("-- deleting a scene");
S.delete();
echo("  its objects are deleted with it: " @ isObject(Joined));
T.clearScene(false);
echo("  clearScene(false) keeps " @ isObject(Placed) SPC Placed.getSceneGraph() SPC T.getSceneObjectCount());
T.addToScene(Placed);
T.clearScene();
echo("  clearScene() deletes " @ isObject(Placed));
quit();
