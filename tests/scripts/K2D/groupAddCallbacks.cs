// Members added to a scene object group in one call all join the group and
// its scene, though each one's "onAddToScene" calls with arguments of its own
// and returns early before the next member is read.
new k2dSceneGraph(Scene);
new k2dSceneObjectGroup(Group) {};
Scene.addToScene(Group);
function k2dSceneObject::onAddToScene(%this, %scene)
{
   echo("  " @ %this.getName() @ " joins " @ %scene.getName());
   if (getWordCount("one two three") == 3 && isObject(%scene))
      return;
   echo("  not reached");
}
new k2dSceneObject(First) {};
new k2dSceneObject(Second) {};
new k2dSceneObject(Third) {};
Group.add(First, Second, Third);
echo("Group holds " @ Group.getCount() @ ", the scene " @ Scene.getSceneObjectCount() @ " objects");
// The same call made through eval, and through the object's call.
new k2dSceneObject(Fourth) {};
new k2dSceneObject(Fifth) {};
eval("Group.add(Fourth, Fifth);");
echo("Group holds " @ Group.getCount() @ ", the scene " @ Scene.getSceneObjectCount() @ " objects");
new k2dSceneObject(Sixth) {};
new k2dSceneObject(Seventh) {};
Group.call("add", Sixth, Seventh);
echo("Group holds " @ Group.getCount() @ ", the scene " @ Scene.getSceneObjectCount() @ " objects");
quit();
