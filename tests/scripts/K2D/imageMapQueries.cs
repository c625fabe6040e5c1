// The range warnings of the frame and page queries, the filter mode by name,
// the fields' defaults and "recompileAllImageMaps".
$pref::K2D::imageMapFixedMaxTextureSize = 1024;

datablock k2dImageMapDatablock(IM) { imageName = "img/c100x64"; cellWidth = 32; cellHeight = 32; };
echo("-- defaults");
echo(IM.imageMode SPC IM.frameCount SPC IM.filterMode SPC IM.filterPad SPC IM.preferPerf SPC IM.cellRowOrder
     SPC IM.cellOffsetX SPC IM.cellOffsetY SPC IM.cellStrideX SPC IM.cellStrideY SPC IM.cellCountX SPC IM.cellCountY
     SPC "[" @ IM.linkImageMaps @ "]" SPC IM.preload SPC IM.allowUnload SPC IM.force16Bit SPC IM.getForce16Bit());
echo(IM.getSrcBitmapName() SPC "/" SPC IM.getSrcBitmapSize() SPC "/" SPC IM.getTexturePageCount());

echo("-- out of range");
for (%i = 0; %i < 3; %i++)
{
   %frame = getWord("-1 6 100", %i);
   echo("getFrameSize(" @ %frame @ ") [" @ IM.getFrameSize(%frame) @ "]");
   echo("getFrameTexturePage(" @ %frame @ ") [" @ IM.getFrameTexturePage(%frame) @ "]");
}
for (%i = 0; %i < 2; %i++)
{
   %page = getWord("-1 1", %i);
   echo("getTexturePageSize(" @ %page @ ") [" @ IM.getTexturePageSize(%page) @ "]");
   echo("getTexturePageFrameCount(" @ %page @ ") [" @ IM.getTexturePageFrameCount(%page) @ "]");
}
datablock k2dImageMapDatablock(Empty) { imageName = "img/none"; };
echo("empty map: [" @ Empty.getFrameSize(0) @ "] [" @ Empty.getTexturePageSize(0) @ "]");

echo("-- filter modes");
IM.setFilterMode("smooth");
IM.setFilterMode("NONE");
IM.setFilterMode("bogus");
echo(IM.getFilterMode() SPC IM.filterMode);

echo("-- recompileAllImageMaps");
function onImageMapPackStart(%name) { echo("start" SPC %name); }
function onImageMapPackEnd(%name) { echo("end" SPC %name); }
datablock k2dCollisionMaterialDatablock(NotAMap) { friction = 1; };
recompileAllImageMaps();
quit();
