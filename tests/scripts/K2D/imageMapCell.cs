// Image maps cut in CELL mode, one declaration a case: the frame count, the
// first and last frame's size and the error callback's code; failures print
// their warning and leave the map cleared.
$pref::K2D::imageMapFixedMaxTextureSize = 1024;

function onImageMapError(%name, %code, %text)
{
   $lastCode = %code;
}

function cellCase(%name, %fields)
{
   $lastCode = 0;
   eval("datablock k2dImageMapDatablock(" @ %name @ ") { imageName = \"img/c100x64\"; cellWidth = 32;"
        SPC "cellHeight = 32; " @ %fields @ " };");
   %count = %name.getFrameCount();
   echo(%name @ ": frames" SPC %count SPC "first [" @ (%count ? %name.getFrameSize(0) : "")
        @ "] last [" @ (%count ? %name.getFrameSize(%count - 1) : "") @ "] code" SPC $lastCode
        SPC "valid" SPC %name.getIsValid() SPC "source" SPC %name.getSrcBitmapSize());
}

$pref::K2D::imageMapEchoErrors = 0;
cellCase(IM, "");
echo(IM.getImageMapMode() SPC IM.getTexturePageCount() SPC IM.getTexturePageSize(0));
cellCase(LeftStride, "cellStrideX = -32; cellOffsetX = 96;");
cellCase(Offsets, "cellOffsetX = 4; cellOffsetY = 32; cellCountX = 2;");
cellCase(NarrowStride, "cellStrideX = 16; cellStrideY = 48;");
cellCase(TallCells, "cellHeight = 64; cellWidth = 20; filterPad = 0;");
cellCase(ZeroWidth, "cellWidth = 0;");
cellCase(WideCell, "cellHeight = 65;");
cellCase(OffsetX, "cellOffsetX = 100;");
cellCase(OffsetY, "cellOffsetY = -1;");
cellCase(NoColumns, "cellCountX = 0;");
cellCase(PastRight, "cellCountX = 4;");
cellCase(HugeCount, "cellCountX = 2147483647;");
cellCase(PastLeft, "cellStrideX = -32; cellOffsetX = 10; cellCountX = 2;");
cellCase(PastBottom, "cellCountY = 3;");
cellCase(PastTop, "cellStrideY = -32; cellOffsetY = 0; cellCountY = 2;");

// Column order: the input lines number down each column first; the count
// expected differs, so validation warns with both counts and fails.
$pref::K2D::imageMapShowPacking = 1;
cellCase(ByColumn, "cellRowOrder = 0; frameCount = 5;");
cellCase(Padded, "cellCountX = 1; frameCount = 3;");
$pref::K2D::imageMapShowPacking = 0;

// Every failure leaves a datablock that compiles again once mended.
PastRight.cellCountX = 3;
echo(PastRight.compile() SPC PastRight.getFrameCount() SPC PastRight.getIsValid());
quit();
