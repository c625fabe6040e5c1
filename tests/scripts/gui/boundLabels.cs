// Labels bound to variables on the canvas, checked over scheduled frames: a
// label follows its variable from one frame to the next but keeps its text
// for an empty value or a change of letter case; on waking, a label bound to
// an unset variable shows "" whatever its text, and "maxLength" cuts the
// value (a negative one to "").
new GuiControlProfile(GuiDefaultProfile) {};

// The display device's lines name the machine's renderer: they are not shown.
enableWinConsole(false);
%made = createCanvas("Bound labels");
enableWinConsole(true);
echo("created " @ %made);

$tv = "Hello";
$long5 = "abcdefgh";
$longNegative = "abcdefgh";
new GuiControl(Screen) {
   new GuiTextCtrl(Shown) { variable = "$tv"; text = "ignored"; };
   new GuiTextCtrl(Unset) { variable = "$neverSet"; text = "kept?"; };
   new GuiTextCtrl(CutFive) { variable = "$long5"; maxLength = 5; };
   new GuiTextCtrl(CutNegative) { variable = "$longNegative"; maxLength = -3; };
};
Canvas.setContent(Screen);
echo("awake: [" @ Shown.getValue() @ "] [" @ Unset.getValue() @ "] [" @ CutFive.getValue() @ "] ["
     @ CutNegative.getValue() @ "]");

// Each step sets the variable, and the next one shows what the label took:
// a call scheduled with no delay runs in the next time event, after the
// frame drawn at the end of this one.
$steps = "\"\" HELLO Bye";
$step = 0;
function step()
{
   if ($step > 0)
      echo("after \"" @ $tv @ "\": " @ Shown.getValue());
   if ($step == getWordCount($steps))
   {
      quit();
      return;
   }
   %value = getWord($steps, $step);
   $tv = %value $= "\"\"" ? "" : %value;
   $step++;
   schedule(0, 0, step);
}
step();
