// The scroller as one table of calls to results and messages, its fields,
// its offsets over ticks, and a scroller written as script and executed
// again with the same offsets.
$timeAdvance = 32;
$pref::K2D::imageMapFixedMaxTextureSize = 1024;
datablock k2dImageMapDatablock(Sky) { imageName = "img/sky"; imageMode = "FULL"; };
datablock k2dImageMapDatablock(Cells) { imageName = "img/cells"; cellWidth = 32; cellHeight = 32; };
new k2dSceneGraph(S);
k2dBeginScene(S);

function show(%s, %label)
{
   echo(%label @ ": map [" @ %s.getImageMap() @ "] repeat " @ %s.getRepeatX() SPC %s.getRepeatY() @ ", scroll "
        @ %s.getScrollX() SPC %s.getScrollY() @ ", position " @ %s.getScrollPositionX() SPC %s.getScrollPositionY()
        @ ", rect " @ %s.getUseSourceRect() SPC %s.getSpriteSourceRect());
}

%s = new k2dScroller(Table);
%s.setSize("100 100");
show(%s, "new");
%s.setImageMap(Cells);
%s.setImageMap(Nope);
%s.setImageMap(Sky);
show(%s, "setImageMap(Cells), (Nope), (Sky)");
%s.setRepeat(0, 2);
show(%s, "setRepeat(0, 2)");
%s.setRepeat(1);
%s.setRepeat("3 4 5");
%s.setRepeat("3 4");
show(%s, "setRepeat(1), (\"3 4 5\"), (\"3 4\")");
%s.setRepeatX(2);
%s.setRepeatY(-1);
show(%s, "setRepeatX(2), setRepeatY(-1)");
%s.setRepeat(1, 1);
%s.setScroll(1);
%s.setScroll("6 7");
show(%s, "setScroll(1), (\"6 7\")");
%s.setScrollX(8);
%s.setScrollY(9);
show(%s, "setScrollX(8), setScrollY(9)");
%s.setScrollPolar(0, 10);
show(%s, "setScrollPolar(0, 10)");
%s.setScrollPolar(450, 10);
echo("setScrollPolar(450, 10): " @ mRound(%s.getScrollX()) SPC mRound(%s.getScrollY()));
%s.setScroll(0, 0);
%s.setScrollPositionY(50);
%s.setScrollPositionX(25);
show(%s, "setScrollPositionY(50), setScrollPositionX(25)");
%s.setScrollPosition(130, "");
%s.setScrollPosition("1 2 3");
show(%s, "setScrollPosition(130, \"\"), (\"1 2 3\")");
echo("fields: " @ %s.imageMap SPC %s.repeatX SPC %s.repeatY SPC %s.scrollX SPC %s.scrollY SPC %s.scrollPositionX SPC
     %s.scrollPositionY SPC %s.useSourceRect SPC "[" @ %s.sourceRect @ "]");
%s.setSpriteSourceRect("8 4 16.9 20");
show(%s, "setSpriteSourceRect(8 4 16.9 20)");
%s.setSpriteSourceRect("1 2 3");
%s.setUseSourceRect(0);
show(%s, "setSpriteSourceRect(1 2 3), setUseSourceRect(0)");
%s.sourceRect = "0 0 32 16";
echo("field sourceRect: " @ %s.getUseSourceRect() SPC %s.getSpriteSourceRect());
%s.setSpriteSourceRect("0 0 0 0");

%f = new k2dScroller(ByFields) { imageMap = Sky; Size = "50 20"; repeatX = 2; repeatY = 0.5; scrollX = -5; scrollY = 3;
                                  scrollPositionX = 10; scrollPositionY = 4; };
show(%f, "by fields");

echo("-- a scene file");
new k2dSceneGraph(Files);
new k2dScroller() { scenegraph = Files; imageMap = Sky; Size = "40 30"; repeatX = 3; scrollY = -2; };
new k2dScroller() { scenegraph = Files; imageMap = Sky; sourceRect = "2 4 8 16"; };
new k2dScroller() { scenegraph = Files; };
echo("saved " @ Files.saveScene("scrollers.scn") @ ", loaded " @ Files.loadScene("scrollers.scn"));
// The scene's own tile map is left out.
for (%i = 0; %i < Files.getSceneObjectCount(); %i++)
   if (Files.getSceneObject(%i).getClassName() $= "k2dScroller")
      show(Files.getSceneObject(%i), "  " @ Files.getSceneObject(%i).getSize());
Files.delete();

echo("-- ticks");
new k2dScroller(Mover) { imageMap = Sky; Size = "100 50"; };
Mover.setRepeat(2, 1);
Mover.setScroll(50, 0);
function tick(%n)
{
   if (%n == 11)
   {
      %x = Mover.getScrollPositionX();
      echo("after 10 ticks: X " @ %x @ " (0.32 within 1e-5: " @ (mAbs(%x - 0.32) < 0.00001) @ "), Y "
           @ Mover.getScrollPositionY());
      Mover.setScroll(0, 0);
      Mover.setScrollPosition(30, 10);
      echo("saved " @ S.save("level.cs"));
      %x = Mover.getScrollPositionX();
      %y = Mover.getScrollPositionY();
      S.delete();
      exec("level.cs");
      echo("read back: " @ Mover.getScrollPositionX() SPC Mover.getScrollPositionY() @ " (was " @ %x SPC %y @ "), "
           @ Mover.scrollPositionX SPC Mover.scrollPositionY @ " in world units, repeat " @ Mover.getRepeatX());
      quit();
      return;
   }
   schedule(0, 0, tick, %n + 1);
}
schedule(0, 0, tick, 1);
