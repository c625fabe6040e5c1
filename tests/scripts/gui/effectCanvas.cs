// "createEffectCanvas" from scripts without a display: a wrong argument count
// prints the usage text, and with no display to open the display's error is
// printed and nothing is made.
echo("no arguments: " @ createEffectCanvas());
echo("two arguments: " @ createEffectCanvas("a", "b"));
echo("no display: " @ createEffectCanvas("Effects") SPC isObject(Canvas));
quit();
