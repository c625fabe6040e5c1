// The static sprite's messages as one table: choosing a map and a frame,
// frames without a map or out of range, the source rectangle and its option,
// and the four fields.
$pref::K2D::imageMapFixedMaxTextureSize = 1024;
datablock k2dImageMapDatablock(IM) { imageName = "img/cells"; cellWidth = 32; cellHeight = 32; };

new k2dStaticSprite(Sprite);
new k2dStaticSprite(Bare);

function show(%label)
{
   echo(%label @ ": map [" @ Sprite.getImageMap() @ "] frame " @ Sprite.getFrame() @ ", option "
        @ Sprite.getUseSourceRect() @ " rect " @ Sprite.getSpriteSourceRect());
}

echo("-- setImageMap");
echo("frame -1 -> " @ Sprite.setImageMap(IM, -1));
echo("unknown map -> " @ Sprite.setImageMap(Nope, 0));
echo("no name -> " @ Sprite.setImageMap(""));
show("after refusals");
echo("frame 2 -> " @ Sprite.setImageMap(IM, 2));
show("frame 2");
echo("frame 4 of 4 -> " @ Sprite.setImageMap(IM, 4));

echo("-- setFrame");
echo("without a map -> " @ Bare.setFrame(1));
echo("frame 99 -> " @ Sprite.setFrame(99));
echo("frame 3 -> " @ Sprite.setFrame(3));
show("frame 3");

echo("-- source rectangle");
Sprite.setSpriteSourceRect("0 0 32 32");
show("0 0 32 32");
Sprite.setSpriteSourceRect("0 0 0 32");
show("0 0 0 32");
Sprite.setSpriteSourceRect("8 4 16.9 20");
show("8 4 16.9 20");
Sprite.setSpriteSourceRect("1 2 3");
show("three numbers");
Sprite.setUseSourceRect(0);
show("setUseSourceRect(0)");
Sprite.setUseSourceRect("true");
show("setUseSourceRect(true)");
Sprite.setSpriteSourceRect("0 0 0 0");
Sprite.setUseSourceRect(1);
show("option on without a rectangle");

echo("-- fields");
Sprite.setSpriteSourceRect("1 1 2 2");
echo(Sprite.imageMap SPC Sprite.frame SPC Sprite.useSourceRect SPC Sprite.sourceRect);
Sprite.frame = 1;
Sprite.sourceRect = "4 5 6";
show("frame field 1, three-element rectangle");
Sprite.sourceRect = "4 5 6 7";
Sprite.imageMap = "Nope";
show("rectangle field, unknown map field");
new k2dStaticSprite(Declared) { imageMap = IM; frame = 3; };
echo("declared: " @ Declared.getImageMap() SPC Declared.getFrame());
quit();
