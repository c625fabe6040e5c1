// The korval side of bench/loveCompare.sh's "sprites" case: $count animated
// 16 x 16 sprites at fixed-seed random places and rotations in the shared
// 800 x 600 scene window (benchWindow.cs), all on one layer, each cycling the
// 16 cells of the 128 x 128 sheet at 16 frames per second from a random
// start and moving at 20 to 60 world units a second in a random direction,
// bouncing off the window's edges.
exec("benchWindow.cs");

datablock k2dImageMapDatablock(Sheet) { imageName = "sheet"; cellWidth = 32; cellHeight = 32; };
datablock k2dAnimationDatablock(Cycle) { imageMap = Sheet; animationTime = 1; randomStart = 1; };

setRandomSeed(1234);
for (%i = 0; %i < $count; %i++)
{
   %sprite = new k2dAnimatedSprite();
   BenchScene.addToScene(%sprite);
   %sprite.setSize(16, 16);
   %sprite.setPosition(8 + getRandom() * 784, 8 + getRandom() * 584);
   %sprite.setRotation(getRandom() * 360);
   %angle = getRandom() * 2 * 3.14159265;
   %speed = 20 + getRandom() * 40;
   %sprite.setLinearVelocity(mCos(%angle) * %speed, mSin(%angle) * %speed);
   %sprite.setWorldLimit("BOUNCE", 0, 0, 800, 600);
   %sprite.playAnimation(Cycle);
}
