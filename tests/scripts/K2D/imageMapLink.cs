// LINK mode joins the frames and pages of compiled maps; it holds a use of
// each, compiles again when one of them does, and fails once one is gone.
$pref::K2D::imageMapFixedMaxTextureSize = 1024;
function onImageMapError(%name, %code, %text) { echo("error" SPC %name SPC %code SPC "'" @ %text @ "'"); }

datablock k2dImageMapDatablock(Six) { imageName = "img/six"; cellWidth = 32; cellHeight = 32; preload = 0; allowUnload = 1; };
datablock k2dImageMapDatablock(Four) { imageName = "img/four"; cellWidth = 16; cellHeight = 16; filterPad = 0; };
echo(Six.getFrameCount() SPC Six.getTexturePageCount() SPC Four.getFrameCount() SPC Four.getTexturePageCount());

echo("-- nothing, one name, a name given twice, a name that is no map");
datablock k2dImageMapDatablock(NoLinks) { imageMode = "LINK"; };
datablock k2dImageMapDatablock(OneLink) { imageMode = "LINK"; linkImageMaps = "Six"; };
datablock k2dImageMapDatablock(Twice) { imageMode = "LINK"; linkImageMaps = "Six\tSix"; };
datablock k2dImageMapDatablock(NotAMap) { imageMode = "LINK"; linkImageMaps = "Six NoSuchMap"; };
datablock k2dImageMapDatablock(WrongCount) { imageMode = "LINK"; linkImageMaps = "Six Four"; frameCount = 11; };

echo("-- joined");
datablock k2dImageMapDatablock(Both) { imageMode = "LINK"; linkImageMaps = "Six\nFour"; };
echo(Both.getIsValid() SPC Both.getFrameCount() SPC Both.getTexturePageCount() SPC Both.getImageMapMode());
echo(Both.getFrameTexturePage(5) SPC Both.getFrameTexturePage(6) SPC Both.getFrameSize(5) SPC "/" SPC Both.getFrameSize(9)
     SPC "/" SPC Both.getTexturePageSize(1) SPC Both.getTexturePageFrameCount(0) SPC Both.getTexturePageFrameCount(1));

echo("-- a linked map compiles again with other cells: the LINK map follows");
Four.cellWidth = 32;
Four.cellHeight = 32;
Four.compile();
echo(Both.getFrameCount() SPC Both.getTexturePageSize(1));

echo("-- a linked map is deleted");
Four.delete();
echo(Both.getIsValid() SPC Both.getFrameCount() SPC Both.getTexturePageCount());
quit();
