// The korval side of bench/loveCompare.sh's "sprites" case: $count animated
// 8 x 8 sprites at fixed-seed random places and rotations in the shared
// 800 x 600 scene window (benchWindow.cs), all on one layer, each cycling the
// 16 cells of the 128 x 128 sheet at 16 frames per second from a random
// start.
exec("benchWindow.cs");

datablock k2dImageMapDatablock(Sheet) { imageName = "sheet"; cellWidth = 32; cellHeight = 32; };
datablock k2dAnimationDatablock(Cycle) { imageMap = Sheet; animationTime = 1; randomStart = 1; };

setRandomSeed(1234);
for (%i = 0; %i < $count; %i++)
{
   %sprite = new k2dAnimatedSprite();
   BenchScene.addToScene(%sprite);
   %sprite.setSize(8, 8);
   %sprite.setPosition(4 + getRandom() * 792, 4 + getRandom() * 592);
   %sprite.setRotation(getRandom() * 360);
   %sprite.playAnimation(Cycle);
}
