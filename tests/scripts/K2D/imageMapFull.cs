// FULL mode: one frame of the whole picture; a power-of-two picture drops its
// padding with a notice and fills its page exactly, another is padded.
$pref::K2D::imageMapFixedMaxTextureSize = 1024;
function onImageMapError(%name, %code, %text) { echo("error" SPC %name SPC %code SPC "'" @ %text @ "'"); }

function showMap(%map)
{
   echo(%map.getName() @ ":" SPC %map.getFrameCount() SPC "frame, [" @ %map.getFrameSize(0) @ "] on page ["
        @ %map.getTexturePageSize(0) @ "] of" SPC %map.getTexturePageCount() SPC "pad" SPC %map.filterPad);
}

datablock k2dImageMapDatablock(Square) { imageName = "img/square"; imageMode = "FULL"; };
showMap(Square);
datablock k2dImageMapDatablock(Banner) { imageName = "img/banner"; imageMode = "FULL"; };
showMap(Banner);
datablock k2dImageMapDatablock(Sharp) { imageName = "img/banner"; imageMode = "FULL"; filterMode = "NONE"; filterPad = 0; };
showMap(Sharp);
echo("-- wider than the fixed limit, then than the limit it falls back to");
datablock k2dImageMapDatablock(Wide) { imageName = "img/wide"; imageMode = "FULL"; filterPad = 0; };
$pref::K2D::imageMapFixedMaxTextureSize = 65536;
echo(Wide.compile());
$pref::K2D::imageMapFixedMaxTextureError = 0;
echo(Wide.compile() SPC Wide.getTexturePageSize(0));
$pref::K2D::imageMapFixedMaxTextureSize = 1024;
echo(Wide.compile());
Wide.filterPad = 1;
$pref::K2D::imageMapFixedMaxTextureSize = 1100;
echo(Wide.compile());
quit();
