// The gallery's scene screen, headless: its window frames the box (the box's
// outline lies on the window's first and last pixels, so the statistics
// banner, as wide as the window, is as wide as the box); waking it drops its
// 24 bodies into the box, and after half a minute of the scene's own time the
// pile lies inside the box and at rest.
$timeAdvance = 32;
// The profiles the screen names, stood in for.
new GuiControlProfile(ScreenProfile) { fontType = "DejaVu Sans"; fontSize = 13; };
new GuiControlProfile(TitleProfile) { fontType = "DejaVu Sans"; fontSize = 13; };
new GuiControlProfile(HintProfile) { fontType = "DejaVu Sans"; fontSize = 13; };
new GuiControlProfile(GuiButtonProfile) { fontType = "DejaVu Sans"; fontSize = 13; };
exec("sceneScreen.cs");
SceneScreen.onWake();

// The window pixel of a world point, through the camera's area.
function windowPixel(%x, %y)
{
   %area = GallerySceneWindow.getCurrentCameraArea();
   %extent = GallerySceneWindow.getExtent();
   %left = getWord(%area, 0);
   %top = getWord(%area, 1);
   %px = (%x - %left) * getWord(%extent, 0) / (getWord(%area, 2) - %left);
   %py = (%y - %top) * getWord(%extent, 1) / (getWord(%area, 3) - %top);
   return mFloor(%px + 0.5) SPC mFloor(%py + 0.5);
}

// The box is the bodies' world limit.
%limit = GalleryScene.getSceneObject(GalleryScene.getSceneObjectCount() - 1).getWorldLimit();
echo("window " @ GallerySceneWindow.getExtent());
echo("box from " @ windowPixel(getWord(%limit, 1), getWord(%limit, 2)) @ " to " @
   windowPixel(getWord(%limit, 3), getWord(%limit, 4)));

// The bodies inside the box (their world limit, with a unit of leeway) and
// those still moving at half a unit a second or more.
function pileState()
{
   %inside = 0;
   %moving = 0;
   %count = GalleryScene.getSceneObjectCount();
   for (%i = 0; %i < %count; %i++)
   {
      %body = GalleryScene.getSceneObject(%i);
      if (%body.class !$= "SceneBody")
         continue;
      %x = getWord(%body.getPosition(), 0);
      %y = getWord(%body.getPosition(), 1);
      if (%x >= -61 && %x <= 61 && %y >= -46 && %y <= 36)
         %inside++;
      if (VectorLen(%body.getLinearVelocity()) >= 0.5)
         %moving++;
   }
   return %inside @ " of 24 inside, " @ %moving @ " moving";
}

// 940 ticks of 32 ms: a little over 30 s.
function frame(%n)
{
   // Falling as freely as ever a third of a second in.
   if (%n == 10)
      echo("falling: " @ pileState());
   if (%n == 940)
   {
      echo("after 30 s: " @ pileState());
      quit();
      return;
   }
   schedule(0, 0, frame, %n + 1);
}
schedule(0, 0, frame, 1);
