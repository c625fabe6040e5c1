// The video functions with no display device: no mode, no devices, no driver;
// every device name is unknown; the bit depth switches only in full screen;
// the metrics' counters exist once metrics were asked for.
echo(getRes());
echo("[" @ getDisplayDeviceList() @ "][" @ getVideoDriverInfo() @ "]");
echo(setDisplayDevice("OpenGL"));
echo(switchBitDepth());
echo(isFullScreen() @ toggleFullScreen() @ setScreenMode(640, 480, 32, false) @ setRes(640, 480));
echo(setDisplayDevice("D3D") @ isDeviceFullScreenOnly("Voodoo2") @ "[" @ getResolutionList("D3D") @ "]");
echo(setVerticalSync(1) @ prevResolution() @ nextResolution());
videoSetGammaCorrection(1.0);
echo("[" @ $OpenGL::triCount0 @ "]");
GLEnableMetrics(1);
echo("[" @ $OpenGL::triCount0 @ $OpenGL::primCount3 @ "]");
GLEnableOutline(1);
GLEnableMetrics(0);
quit();
