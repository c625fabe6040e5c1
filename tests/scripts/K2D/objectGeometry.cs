// The scene object's geometry methods as a table: each row is a call, then
// the getter that shows what it left. A refused form prints its message and
// leaves the value as it was.
new k2dSceneGraph(GeoScene);
new k2dSceneObject(Geo) { scenegraph = GeoScene; };

exec("scriptRows.cs");

$row[0] = "Geo.setPosition(\"1 2\");"          TAB "Geo.getPosition()";
$row[1] = "Geo.setPosition(3, 4);"             TAB "Geo.getPosition()";
$row[2] = "Geo.setPosition(\"5 6\", 7);"       TAB "Geo.getPosition()";
$row[3] = "Geo.setPosition(5);"                TAB "Geo.getPosition()";
$row[4] = "Geo.setPosition(\"5 6 7\");"        TAB "Geo.getPosition()";
$row[5] = "Geo.setPositionX(10);"              TAB "Geo.getPosition() SPC Geo.getPositionX()";
$row[6] = "Geo.setPositionY(-2);"              TAB "Geo.getPosition() SPC Geo.getPositionY()";
runRows("position");

$row[0] = "Geo.setSize(5);"                    TAB "Geo.getSize()";
$row[1] = "Geo.setSize(\"5 3\");"              TAB "Geo.getSize()";
$row[2] = "Geo.setSize(\"5 3\", 1);"           TAB "Geo.getSize()";
$row[3] = "Geo.setSize(2, 4);"                 TAB "Geo.getSize()";
$row[4] = "Geo.setSize(\"1 2 3\");"            TAB "Geo.getSize()";
// setSizeX/Y leave the area to the next tick; setWidth/Height refresh it now.
$row[5] = "Geo.setSizeX(6);"                   TAB "Geo.getSize() @ \" | \" @ Geo.getArea()";
$row[6] = "Geo.setSizeY(8);"                   TAB "Geo.getSizeX() SPC Geo.getSizeY() @ \" | \" @ Geo.getArea()";
$row[7] = "Geo.setWidth(2);"                   TAB "Geo.getWidth() SPC Geo.getHeight() @ \" | \" @ Geo.getArea()";
$row[8] = "Geo.setHeight(4);"                  TAB "Geo.getWidth() SPC Geo.getHeight() @ \" | \" @ Geo.getArea()";
runRows("size");

$row[0] = "Geo.setArea(\"0 0 10 20\");"        TAB "Geo.getPosition() @ \" | \" @ Geo.getSize()";
$row[1] = "Geo.setArea(\"4 2\", \"0 0\");"     TAB "Geo.getPosition() @ \" | \" @ Geo.getSize()";
$row[2] = "Geo.setArea(-2, -2, 2, 6);"         TAB "Geo.getArea() @ \" | \" @ Geo.getAreaMin() @ \" | \" @ Geo.getAreaMax()";
$row[3] = "Geo.setArea(\"0 0 1\");"            TAB "Geo.getArea()";
$row[4] = "Geo.setArea(\"0 0\", 1, 1);"        TAB "Geo.getArea()";
runRows("area");

$row[0] = "Geo.setSortPoint(\"0.5 -0.5\");"    TAB "Geo.getSortPoint()";
$row[1] = "Geo.setSortPoint(0.25, 1);"         TAB "Geo.getSortPoint()";
$row[2] = "Geo.setSortPoint(\"1 1\", 3);"      TAB "Geo.getSortPoint()";
$row[3] = "Geo.setSortPointX(-1);"             TAB "Geo.getSortPointX() SPC Geo.getSortPointY()";
$row[4] = "Geo.setSortPointY(0);"              TAB "Geo.getSortPointX() SPC Geo.getSortPointY()";
runRows("sort point");

$row[0] = "Geo.setFlip(1, 0);"                 TAB "Geo.getFlipX() SPC Geo.getFlipY() SPC Geo.getFlip()";
$row[1] = "Geo.setFlipY(1);"                   TAB "Geo.getFlipX() SPC Geo.getFlipY() SPC Geo.getFlip()";
runRows("flips");

// Unit space: the box spans -1..1 and turns with the object.
Geo.setPosition(10, 20);
Geo.setSize(4, 2);
Geo.setFlip(0, 0);
echo("-- unit space");
for (%s = 0; %s < 3; %s++)
{
   eval(getField("Geo.setRotation(0);\tGeo.setRotation(90);\tGeo.setFlip(1, 1);", %s));
   echo("rotation " @ Geo.getRotation() @ " flips " @ Geo.getFlip());
   for (%p = 0; %p < 4; %p++)
   {
      %local = getField("1 0\t0 1\t-1 -1\t0.5 0.25", %p);
      %world = Geo.getWorldPoint(%local);
      echo("  " @ %local @ " -> " @ %world @ " -> " @ Geo.getLocalPoint(%world));
   }
}
echo("  separate: " @ Geo.getWorldPoint(1, 1) @ " / " @ Geo.getLocalPoint(10, 20));
echo("  refused: \"" @ Geo.getWorldPoint("1 1", 2) @ "\" \"" @ Geo.getLocalPoint(7) @ "\"");
quit();
