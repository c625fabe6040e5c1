// Filters whose "controlPoints" is 1, 0 or negative take that many knots (a
// negative count none) before a frame, and neither identity nor the frame
// divides by zero: a lone knot is 0.
new GuiControlProfile(GuiDefaultProfile) { fontType = "DejaVu Sans"; fontSize = 14; };
enableWinConsole(false);
createCanvas("Filter frame");
enableWinConsole(true);
new GuiControl(Screen) { extent = "640 480";
   new GuiFilterCtrl(One) { position = "0 0"; extent = "80 60"; };
   new GuiFilterCtrl(None) { position = "100 0"; extent = "80 60"; };
   new GuiFilterCtrl(Negative) { position = "200 0"; extent = "80 60"; };
};
Canvas.setContent(Screen);
One.controlPoints = 1;
None.controlPoints = 0;
Negative.controlPoints = -3;
Canvas.repaint();
for (%i = 0; %i < 3; %i++)
{
   %filter = getWord("One None Negative", %i);
   %filter.identity();
   echo(%filter @ ": " @ %filter.controlPoints SPC "[" @ %filter.getValue() @ "]");
}
Canvas.repaint();
echo("frames drawn");
quit();
