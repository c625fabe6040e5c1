// The gallery's scene screen, headless: waking it drops its 24 bodies into the
// box, and after half a minute of the scene's own time the pile lies inside
// the box and at rest.
$timeAdvance = 32;
// The profiles the screen names, stood in for.
new GuiControlProfile(ScreenProfile) { fontType = "DejaVu Sans"; fontSize = 13; };
new GuiControlProfile(TitleProfile) { fontType = "DejaVu Sans"; fontSize = 13; };
new GuiControlProfile(HintProfile) { fontType = "DejaVu Sans"; fontSize = 13; };
new GuiControlProfile(GuiButtonProfile) { fontType = "DejaVu Sans"; fontSize = 13; };
exec("sceneScreen.cs");
SceneScreen.onWake();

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
