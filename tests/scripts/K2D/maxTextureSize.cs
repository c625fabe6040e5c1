// The texture size limit is known only once a display device started, and is
// read then without asking GL again.
echo("before the canvas: " @ getK2DMaxTextureSize());
enableWinConsole(false);
%made = createCanvas("K2D");
enableWinConsole(true);
echo("canvas " @ %made @ ", after it: " @ (getK2DMaxTextureSize() > 0));
quit();
