// Sprites through scene files and copies: a static sprite keeps its map,
// frame and rectangle, an animated sprite comes back playing its animation
// (restarted by its controller, so without "onAnimationStart"), a chunked
// sprite keeps its image and repeats, and clones keep what they were copied
// from.
$timeAdvance = 32;
$pref::K2D::imageMapFixedMaxTextureSize = 1024;
datablock k2dImageMapDatablock(IM) { imageName = "img/cells"; cellWidth = 32; cellHeight = 32; };
datablock k2dAnimationDatablock(Walk) { imageMap = IM; animationFrames = "3 2 1"; animationTime = 0.3; };
datablock k2dChunkedImageDatablock(Big) { imageName = "img/backdrop"; };

new k2dSceneGraph(S);
k2dBeginScene(S);
function Anim::onAnimationStart(%this) { echo("  " @ %this.getName() @ " onAnimationStart " @ %this.getAnimationName()); }

function describe(%o)
{
   switch$ (%o.getClassName())
   {
   case "k2dStaticSprite":
      return "static [" @ %o.getImageMap() @ "] frame " @ %o.getFrame() @ " rect " @ %o.getSpriteSourceRect();
   case "k2dAnimatedSprite":
      return "animated [" @ %o.getAnimationName() @ "] finished " @ %o.getIsAnimationFinished();
   case "k2dChunkedSprite":
      return "chunked repeat " @ %o.getRepeat();
   }
   return %o.getClassName();
}

new k2dStaticSprite(Plain) { imageMap = IM; frame = 2; };
new k2dStaticSprite(Cut) { imageMap = IM; frame = 1; };
Cut.setSpriteSourceRect("8 0 16 32");
new k2dAnimatedSprite(Runner) { class = Anim; };
Runner.playAnimation(Walk);
new k2dChunkedSprite(Wall);
Wall.setChunkedImage(Big);
Wall.setRepeat(4, 2);

echo("-- saved and loaded");
echo("  saved " @ S.saveScene("sprites.scn"));
echo("  loaded " @ S.loadScene("sprites.scn") @ ", " @ S.getSceneObjectCount() @ " objects");
for (%i = 0; %i < S.getSceneObjectCount(); %i++)
   echo("  " @ describe(S.getSceneObject(%i)));

echo("-- clones");
// Object 0 is the scene's tile map, then the sprites in the order they joined.
%static = S.getSceneObject(2).clone();
echo("  " @ describe(%static));
%animated = S.getSceneObject(3).clone();
echo("  " @ describe(%animated));
%chunked = S.getSceneObject(4).clone();
echo("  " @ describe(%chunked));
quit();
