// While another copy of the program holds the single-instance lock,
// "createEffectCanvas" gives 0 before any window is made, and there is no
// canvas.
echo("locked: " @ createEffectCanvas("Effects") SPC isObject(Canvas));
quit();
