// The self-scrolling container on exact 250 ms steps: the child is placed
// inside the border at the control's width, waits "startDelay", rises at
// "scrollSpeed" (its y truncated), is put back about "resetDelay" after its
// bottom has passed the lower border, never moves when it fits, and a resize
// restarts the cycle; a stack child rises like any other.
$timeAdvance = 250;

new GuiAutoScrollCtrl(Slow) { Extent = "100 100";
   new GuiControl(SlowChild) { Extent = "50 500"; };
};
echo("placed: " @ SlowChild.getPosition() SPC SlowChild.getExtent());

new GuiAutoScrollCtrl(Fast) { Extent = "100 100"; startDelay = 1; resetDelay = 2; scrollSpeed = 400;
   new GuiControl(FastChild) { Extent = "50 300"; };
};
// A stack reports every resize of its own, the control's moves of it too:
// it rises all the same.
new GuiAutoScrollCtrl(Credits) { Extent = "100 100"; startDelay = 0; scrollSpeed = 40;
   new GuiStackControl(Lines) { Extent = "50 24";
      new GuiControl() { Extent = "10 80"; };
      new GuiControl() { Extent = "10 80"; };
   };
};
new GuiAutoScrollCtrl(Fits) { Extent = "100 100";
   new GuiControl(FitsChild) { Extent = "50 50"; };
};

function slowSteps(%frame, %text)
{
   %text = %text @ getWord(SlowChild.getPosition(), 1) @ " ";
   if (%frame < 18)
      schedule(0, 0, slowSteps, %frame + 1, %text);
   else
   {
      echo("slow, one word a step: " @ %text);
      echo("the stack has risen past the lower border and waits: " @ Lines.getPosition() SPC Lines.getExtent());
      schedule(0, 0, fastSteps, 0, "");
   }
}

// Frames at which the fast child's y changes, as frame:y.
function fastSteps(%frame, %text)
{
   %y = getWord(FastChild.getPosition(), 1);
   if (%y !$= $lastFastY)
      %text = %text @ %frame @ ":" @ %y @ " ";
   $lastFastY = %y;
   if (%frame < 30)
      schedule(0, 0, fastSteps, %frame + 1, %text);
   else
   {
      echo("fast: " @ %text);
      echo("fits: " @ FitsChild.getPosition());
      Fast.resize(0, 0, 120, 100);
      echo("after resize: " @ FastChild.getPosition() SPC FastChild.getExtent());
      schedule(0, 0, afterResize, 0, "");
   }
}

// The start delay runs again from the resize.
function afterResize(%frame, %text)
{
   %text = %text @ getWord(FastChild.getPosition(), 1) @ " ";
   if (%frame < 5)
      schedule(0, 0, afterResize, %frame + 1, %text);
   else
   {
      echo("steps after the resize: " @ %text);
      quit();
   }
}

$lastFastY = "";
schedule(0, 0, slowSteps, 0, "");
