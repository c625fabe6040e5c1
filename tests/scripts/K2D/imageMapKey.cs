// KEY mode: frames are the rectangles between lines of the colour of pixel
// (0, 0), numbered left to right within a strip and strip by strip downwards;
// a frame's height is measured down its own first column (frame 4 has a key
// pixel halfway down it, and one in its last column that changes nothing).
$pref::K2D::imageMapFixedMaxTextureSize = 1024;
function onImageMapError(%name, %code, %text) { echo("error" SPC %name SPC %code SPC "'" @ %text @ "'"); }

function showFrames(%map)
{
   %count = %map.getFrameCount();
   %line = %map.getName() @ ":" SPC %count SPC "frames, source" SPC %map.getSrcBitmapSize() @ ":";
   for (%i = 0; %i < %count; %i++)
      %line = %line SPC "[" @ %map.getFrameSize(%i) @ "]";
   echo(%line);
}

$pref::K2D::imageMapShowPacking = 1;
datablock k2dImageMapDatablock(Keyed) { imageName = "img/keyed"; imageMode = "KEY"; frameCount = 7; };
$pref::K2D::imageMapShowPacking = 0;
Keyed.frameCount = -1;
Keyed.compile();
showFrames(Keyed);
// Column 0 of a bordered sheet is all key colour: no strip starts.
datablock k2dImageMapDatablock(Bordered) { imageName = "img/bordered"; imageMode = "KEY"; };
showFrames(Bordered);
datablock k2dImageMapDatablock(AllKey) { imageName = "img/allkey"; imageMode = "KEY"; };
showFrames(AllKey);
quit();
