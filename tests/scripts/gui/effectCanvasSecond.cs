// The effect canvas on a display: it is "Canvas", of its own class; a second
// call (and "createCanvas" after it) prints the error, gives 0 and leaves the
// canvas; "startEffect" plays the drift over a content and the live screen
// returns.
new GuiControlProfile(GuiDefaultProfile) { fontType = "DejaVu Sans"; fontSize = 14; };
enableWinConsole(false);
%made = createEffectCanvas("Effects");
enableWinConsole(true);
echo("made: " @ %made SPC Canvas.getClassName());
%id = Canvas.getId();
echo("again: " @ createEffectCanvas("Effects") SPC (Canvas.getId() == %id));
echo("plain after: " @ createCanvas("Effects") SPC (Canvas.getId() == %id));
new GuiControl(Screen) { extent = "320 320"; };
Canvas.setContent(Screen);
Canvas.repaint();
Canvas.startEffect();
Canvas.repaint();
echo("effect started");
enableWinConsole(false);
quit();
