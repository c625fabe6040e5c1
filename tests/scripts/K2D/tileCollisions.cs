// Objects meeting tiles through the scene's own collision detection: the
// "onCollision" arguments of a tile hit (the layer as the owner, "x y" as the
// body's name), a tile that is not collision-active let through, and
// "onCollision" scripts that clear the hit tile, clear the layer, delete the
// layer or delete the map while the collision pass holds the tile's body,
// each followed by more ticks.
$timeAdvance = 32;
new k2dSceneGraph(TileHitScene);
k2dBeginScene(TileHitScene);

function num(%x) { return %x + 0; }
function nums(%text)
{
   %out = "";
   for (%i = 0; %i < getWordCount(%text); %i++)
      %out = %out SPC num(getWord(%text, %i));
   return trim(%out);
}

// A 4 x 4 layer of 1 x 1 tiles over (-2, -2) ... (2, 2), active tiles in row 1
// from column 1 on, (2, 1) collision-active when asked.
function makeLayer(%solid)
{
   %l = TileHitScene.getGlobalTileMap().createTileLayer(4, 4, 1, 1);
   %l.setPosition(0, 0);
   %l.setSize(4, 4);
   %l.setCollisionActive(false, true);
   for (%x = 1; %x < 4; %x++)
      %l.setActiveTile(%x, 1, "k2dActiveTile");
   if (%solid)
      %l.setTileCollisionActive(2, 1, 1);
   return %l;
}

function makeMover()
{
   return new k2dSceneObject(TileMover) { Position = "-5 -0.5"; Size = "0.5 0.5"; CollisionActiveSend = true;
      CollisionCallback = true; LinearVelocity = "100 0"; };
}

function TileMover::onCollision(%this, %other, %mine, %theirs, %time, %normal, %count, %contacts)
{
   echo("  hit: owner is the layer " @ (%other == $layer) @ ", names \"" @ %mine @ "\" \"" @ %theirs
        @ "\", normal " @ nums(%normal) @ " at frame " @ $frame);
   switch$ ($action)
   {
      case "clearTile":
         $layer.clearTile(2, 1);
      case "clearLayer":
         $layer.clearLayer();
      case "deleteLayer":
         $layer.delete();
      case "deleteMap":
         TileHitScene.getGlobalTileMap().delete();
   }
   $action = "";
}

$cases = "hit pass clearTile clearLayer deleteLayer deleteMap";
function startCase(%i)
{
   %name = getWord($cases, %i);
   echo("-- " @ %name);
   $layer = makeLayer(%name !$= "pass");
   $action = %name;
   makeMover();
   $frame = 0;
   schedule(0, 0, runCase, %i);
}

function runCase(%i)
{
   $frame++;
   if ($frame < 12)
   {
      schedule(0, 0, runCase, %i);
      return;
   }
   echo("  after the ticks: mover at x > 2 " @ (getWord(TileMover.getPosition(), 0) > 2) @ ", layer alive "
        @ isObject($layer) @ ", map alive " @ isObject(TileHitScene.getGlobalTileMap()));
   TileMover.delete();
   if (isObject($layer))
      $layer.delete();
   if (%i + 1 < getWordCount($cases))
      startCase(%i + 1);
   else
      quit();
}
startCase(0);
