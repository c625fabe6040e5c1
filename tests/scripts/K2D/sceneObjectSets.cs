// Scene object sets and groups: the block's centre and size, moves, resizes,
// turns, flips and layers as one, an empty set, groups refusing themselves and
// their parents, a group carrying its objects between scenes, and sets that
// list themselves.
$timeAdvance = 32;
new k2dSceneGraph(S);
k2dBeginScene(S);

function show(%set)
{
   return "centre " @ %set.getPosition() @ ", size " @ %set.getSize();
}

function where(%objects)
{
   %text = "";
   for (%i = 0; %i < getWordCount(%objects); %i++)
   {
      %o = getWord(%objects, %i);
      %text = %text @ %o.getName() @ " " @ %o.getPosition() @ " " @ %o.getSize() @ " " @ %o.getRotation() @ " "
              @ %o.getFlip() @ "; ";
   }
   return %text;
}

echo("-- two 10 x 10 objects");
new k2dSceneObject(A) { Position = "0 0"; };
new k2dSceneObject(B) { Position = "10 0"; };
new k2dSceneObjectSet(Pair) {};
Pair.add(A);
Pair.add(B);
echo("  " @ show(Pair) @ ", x " @ Pair.getPositionX() @ ", y " @ Pair.getPositionY() @ ", width "
     @ Pair.getWidth() @ ", height " @ Pair.getHeight());
Pair.setPositionX(105);
Pair.setPositionY(50);
echo("  moved: " @ show(Pair) @ ": " @ where("A B"));
Pair.setFlipX(1);
echo("  flipped across: " @ Pair.getFlipX() SPC where("A B"));
Pair.setFlipX(1);
echo("  again: " @ Pair.getFlipX() SPC where("A B"));
Pair.setFlipY(0);
echo("  flipped up and down: " @ Pair.getFlipY() SPC where("A B"));
Pair.setFlipY(0);
Pair.setRotation(90);
echo("  turned to 90: " @ Pair.getRotation() SPC where("A B"));
Pair.setRotation(90);
echo("  to 90 again: " @ Pair.getRotation() SPC where("A B"));
Pair.setWidth(40);
echo("  width 40: " @ show(Pair) @ ": " @ where("A B"));

echo("-- layers and groups");
A.setLayer(2);
B.setLayer(2);
Pair.setLayer(0);
echo("  setLayer(0) on a new set: " @ A.getLayer() SPC B.getLayer() @ ", getLayer " @ Pair.getLayer());
Pair.setLayer(2);
echo("  setLayer(2) after it found 2: " @ A.getLayer() SPC B.getLayer());
Pair.setLayer(6);
echo("  setLayer(6): " @ A.getLayer() SPC B.getLayer() @ ", getLayer " @ Pair.getLayer());
B.setGraphGroup(3);
echo("  groups differ: " @ Pair.getGraphGroup());
Pair.setGraphGroup(40);
echo("  group 40: " @ A.getGraphGroup() SPC B.getGraphGroup());

echo("-- one object at 90 degrees");
new k2dSceneObject(Tall) { Size = "10 20"; Rotation = 90; };
new k2dSceneObjectSet(One) {};
One.add(Tall);
echo("  " @ show(One) @ ", rotation " @ One.getRotation());
One.setWidth(40);
echo("  width 40: " @ show(One) @ ": " @ where("Tall"));

echo("-- an empty set");
new k2dSceneObjectSet(Empty) {};
Empty.setPositionX(10);
Empty.setWidth(5);
Empty.setRotation(30);
Empty.setFlipX(1);
echo("  " @ show(Empty) @ ", rotation " @ Empty.getRotation() @ ", layer " @ Empty.getLayer());

echo("-- sets that list themselves");
new k2dSceneObjectSet(Outer) {};
new k2dSceneObjectSet(Inner) {};
Inner.add(A);
Outer.add(Inner);
Outer.add(Outer);
Inner.add(Outer);
Outer.setPositionX(0);
echo("  " @ show(Outer) @ ": " @ where("A"));

echo("-- groups refuse themselves and their parents");
new k2dSceneObjectGroup(Top) {};
new k2dSceneObjectGroup(Middle) {};
new k2dSceneObjectGroup(Bottom) {};
Top.add(Top);
Top.add(Middle);
Middle.add(Bottom);
Bottom.add(Top);
Bottom.add(Middle);
echo("  " @ Top.getCount() SPC Middle.getCount() SPC Bottom.getCount());

echo("-- a group carries its objects between scenes");
k2dEndScene();
function k2dSceneObject::onAddToScene(%this, %scene) { echo("  " @ %this.getName() @ " joins " @ %scene.getName()); }
function k2dSceneObject::onRemoveFromScene(%this, %scene) { echo("  " @ %this.getName() @ " leaves " @ %scene.getName()); }
new k2dSceneGraph(SceneA);
new k2dSceneGraph(SceneB);
new k2dSceneObjectGroup(GroupA) {};
new k2dSceneObjectGroup(GroupB) {};
SceneA.addToScene(GroupA);
SceneB.addToScene(GroupB);
new k2dSceneObject(Traveller) { scenegraph = SceneA; };
GroupA.add(Traveller);
echo("  in GroupA: scene " @ Traveller.getSceneGraph().getName() @ ", SceneA lists it " @ SceneA.isMember(Traveller)
     @ ", objects " @ SceneA.getSceneObjectCount() SPC SceneB.getSceneObjectCount());
GroupB.add(Traveller);
echo("  in GroupB: scene " @ Traveller.getSceneGraph().getName() @ ", in GroupA " @ GroupA.isMember(Traveller)
     @ ", objects " @ SceneA.getSceneObjectCount() SPC SceneB.getSceneObjectCount());
new k2dSceneObject(Loner) {};
GroupB.add(Loner);
SceneB.removeFromScene(GroupB);
echo("  GroupB out of SceneB: objects " @ SceneB.getSceneObjectCount() @ ", GroupB holds " @ GroupB.getCount()
     @ ", SceneB lists " @ SceneB.getCount());
SceneA.addToScene(GroupB);
echo("  GroupB into SceneA: objects " @ SceneA.getSceneObjectCount() @ ", SceneA lists " @ SceneA.getCount());
GroupB.delete();
echo("  GroupB deleted: SceneA lists " @ SceneA.getCount() @ ", objects " @ SceneA.getSceneObjectCount());
GroupA.add(Loner);
echo("  Loner into GroupA: " @ GroupA.isMember(Loner) SPC SceneA.isMember(Loner));

echo("-- a group written as script");
function Crate::onAdd(%this) { echo("  onAdd " @ %this.getName()); }
function Crate::onRemove(%this) { echo("  onRemove " @ %this.getName()); }
new k2dSceneObjectGroup(Box) { class = Crate; };
new k2dSceneObject(Lid) { scenegraph = SceneA; Position = "0 10"; };
new k2dSceneObject(Hinge) { scenegraph = SceneA; };
Box.add(Lid);
Box.add(Hinge);
Hinge.mount(Lid, "1 1");
SceneA.addToScene(Box);
echo("  saved " @ Box.save("box.cs") @ ", numbers kept: " @ Lid.mountID SPC Hinge.mountID);
Box.delete();
Lid.delete();
Hinge.delete();
k2dBeginScene(SceneA);
exec("box.cs");
SceneA.performPostInit();
echo("  read back: " @ Box.getCount() SPC Hinge.getMountedParent().getName() SPC Hinge.getPosition());
quit();
