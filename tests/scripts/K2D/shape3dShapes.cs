// Shapes on the 3-D shape object: loading good, old and bad files, detail
// levels, animations and their start times, and trigger callbacks tick by tick
// (including one that deletes its own object).
$timeAdvance = 32;
new k2dSceneGraph(ShapeScene);
k2dBeginScene(ShapeScene);
exec("scriptRows.cs");
new k2dShape3D(Cube);
new k2dShape3D(Other);

$row[0] = "$r = Cube.setShape(\"shapes/cube.qsf\");"    TAB "$r SPC Cube.getDetailLevelCount() SPC Cube.shape";
$row[1] = "$r = Other.setShape(\"shapes/v25.qsf\");"    TAB "$r @ \" [\" @ Other.shape @ \"]\"";
$row[2] = "$r = Other.setShape(\"shapes/cut.qsf\");"    TAB "$r @ \" [\" @ Other.shape @ \"]\"";
$row[3] = "$r = Other.setShape(\"shapes/crafted.qsf\");" TAB "$r @ \" [\" @ Other.shape @ \"]\"";
$row[4] = "$r = Other.setShape(\"shapes/old.qsf\");"    TAB "$r SPC Other.getDetailLevelCount()";
$row[5] = "$r = Other.setShape(\"shapes/missing.qsf\");" TAB "$r SPC Other.getDetailLevelCount()";
$row[6] = "$r = Other.setShape(\"../outside.qsf\");"    TAB "$r SPC Other.getDetailLevelCount()";
runRows("loading");

$detail = "$r SPC Cube.getCurrentDetailLevel() SPC Cube.getCurrentIntraDetailLevel() @ \" | fields \" @ Cube.detailLevel SPC Cube.intraDetailLevel";
$row[0] = "$r = Cube.setDetailLevel(5);"         TAB $detail;
$row[1] = "$r = Cube.setDetailLevel(-1);"        TAB $detail;
$row[2] = "$r = Cube.setDetailLevel(1, 1.5);"    TAB $detail;
$row[3] = "$r = Cube.setDetailLevel(1, -0.5);"   TAB $detail;
$row[4] = "$r = Cube.setDetailLevel(1);"         TAB $detail;
$row[5] = "Cube.detailLevel = 2;"                TAB $detail;
$row[6] = "Cube.intraDetailLevel = 0.25;"        TAB $detail;
$row[7] = "$r = Cube.setShape(\"shapes/bar.qsf\");" TAB $detail;
$row[8] = "$r = Cube.setShape(\"shapes/cube.qsf\");" TAB $detail;
$row[9] = "$r = Cube.setDetailLevel(1, 0.5); $r = Cube.setShape(\"shapes/cube.qsf\");" TAB $detail;
runRows("detail levels");

$play = "$r @ \" [\" @ Cube.animation @ \"]\"";
$row[0] = "$r = Other.setShape(\"shapes/bar.qsf\"); $r = Other.playAnimation(\"spin\");" TAB "$r";
$row[1] = "$r = Other.playAnimationSequence(0);"            TAB "$r";
$row[2] = "$r = Other.setTimeScale(2);"                     TAB "$r";
$row[3] = "$r = Cube.playAnimation(\"spin\", 1.5);"          TAB $play;
$row[4] = "$r = Cube.playAnimation(\"run\", -1);"            TAB $play;
$row[5] = "$r = Cube.playAnimation(\"run\", 1.5);"           TAB $play;
$row[6] = "$r = Cube.playAnimation(\"jump\");"               TAB $play;
$row[7] = "$r = Cube.playAnimationSequence(7);"              TAB $play;
$row[8] = "$r = Cube.playAnimationSequence(-1);"             TAB $play;
$row[9] = "$r = Cube.playAnimationSequence(2, 0.5, 0.25);"   TAB $play;
$row[10] = "Cube.animation = \"blend\";"                     TAB $play;
$row[11] = "$r = Cube.setTimeScale(0.5);"                    TAB "$r";
$row[12] = "$r = Cube.setTriggerActive(true);"               TAB "$r";
runRows("animations");

// Triggers: "spin" from 0.8 takes 2 s a turn, so ticks of 32 ms cross 0.9 in
// tick 7 and 0.1 (after the wrap) in tick 19. Quiet plays the same with its
// triggers off; Crosser crosses both in its first tick, and Quitter, which
// does the same, deletes itself at the first.
function Cube::onAnimationTrigger(%this, %trigger)
{
   echo("  tick " @ $tick @ ": " @ %this.getName() @ " trigger " @ %trigger @ " (" @ (%this == Cube.getId()) @ ")");
}
function Quiet::onAnimationTrigger(%this, %trigger) { echo("  Quiet trigger " @ %trigger); }
function Crosser::onAnimationTrigger(%this, %trigger) { echo("  tick " @ $tick @ ": Crosser trigger " @ %trigger); }
function Quitter::onAnimationTrigger(%this, %trigger)
{
   echo("  tick " @ $tick @ ": Quitter trigger " @ %trigger @ ", deleting itself");
   %this.delete();
}
Cube.setTimeScale(1);
Cube.setTriggerActive(true);
Cube.playAnimation("spin", 0.8);
new k2dShape3D(Quiet) { shape = "shapes/cube.qsf"; animation = "spin"; };
for (%i = 0; %i < 2; %i++)
{
   %o = new k2dShape3D(getWord("Crosser Quitter", %i)) { shape = "shapes/cube.qsf"; };
   %o.setTriggerActive(true);
   %o.playAnimation("spin", 0.85);
   %o.setTimeScale(20);
}
echo("-- triggers");
function step(%n)
{
   $tick = %n;
   if (%n == 24)
   {
      echo("-- after 24 ticks: Quitter exists " @ isObject(Quitter) @ ", rotation " @ Cube.getRotation());
      quit();
      return;
   }
   schedule(0, 0, step, %n + 1);
}
schedule(0, 0, step, 1);
