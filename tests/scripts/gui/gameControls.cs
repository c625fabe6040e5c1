// The game screen controls without a canvas: the progress bar's value held
// to 0..1, the defaults of the splash, the movie placeholder and the video
// panel, and the video panel's "setFile" (a missing clip prints the
// player's message and leaves "theoraFile" alone) and "stop".
new GuiControlProfile(GuiDefaultProfile);

new GuiProgressCtrl(Bar);
echo("new bar: " @ Bar.getValue());
for (%i = 0; %i < 5; %i++)
{
   %v = getWord("1.5 -1 0.25 x 1e40", %i);
   Bar.setValue(%v);
   echo(%v @ " -> " @ Bar.getValue());
}
Bar.setValue("");
echo("\"\" -> " @ Bar.getValue());

new GuiFadeinBitmapCtrl(Splash);
echo("splash: " @ Splash.fadeinTime SPC Splash.waitTime SPC Splash.fadeoutTime SPC Splash.done);
new GuiAviBitmapCtrl(Movie);
echo("placeholder done: " @ Movie.done);

new GuiTheoraCtrl(Video) { theoraFile = "intro.ogv"; };
echo("video: " @ Video.done SPC Video.stopOnSleep SPC Video.backgroundColor);
Video.setFile("missing.ogv");
echo("after setFile: " @ Video.theoraFile SPC Video.done);
Video.stop();
echo("after stop: " @ Video.done);
quit();
