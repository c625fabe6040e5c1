// The space station: a 3-D shape drawn among the level's sprites (behind
// the ship and the foes, in front of the tiles), tilted towards the player
// and turning slowly, its ring spinning round the hub (the shape's "turn"
// sequence). It marks the checkpoint where the ship docks.
$Station::file = "media/station.qsf";

function levelAddStation()
{
   if (isObject(LevelStation))
      LevelStation.delete();
   %position = levelZoneSpot("C");
   if (%position $= "")
      %position = foeFreeSpot();
   %station = new k2dShape3D(LevelStation) { scenegraph = LevelScene; Position = %position; Size = "28 28";
      Layer = 12; };
   if (!isFile($Station::file) || !%station.setShape($Station::file))
   {
      error("The station's shape " @ $Station::file @ " can't be loaded; the level goes on without it.");
      %station.delete();
      return "";
   }
   %station.setShapeRotation(72, 0, 0);
   %station.setShapeAngularVelocity(0, 0, 20);
   %station.playAnimation("turn");
   return %station;
}
