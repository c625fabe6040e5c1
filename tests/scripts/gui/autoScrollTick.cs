// "onTick" on exact 32 ms steps: once a frame while "tickCallback" is set,
// none while tick processing is off (the child still rises), again once it is
// back on; and a control that deletes itself inside "onTick" is gone while
// the frames go on.
$timeAdvance = 32;

new GuiAutoScrollCtrl(A) { Extent = "100 100"; tickCallback = 1; startDelay = 0; scrollSpeed = 100;
   new GuiControl(AChild) { Extent = "50 500"; };
};
function A::onTick(%this)
{
   $ticks++;
}

function B::onTick(%this)
{
   $bTicks++;
   %this.delete();
}

function frame(%n)
{
   echo("frame " @ %n @ ": ticks " @ $ticks @ ", child y " @ getWord(AChild.getPosition(), 1));
   $ticks = 0;
   if (%n == 2)
      A.setProcessTicks(false);
   if (%n == 4)
      A.setProcessTicks();
   if (%n == 6)
   {
      new GuiAutoScrollCtrl(B) { tickCallback = 1; };
      $bTicks = 0;
   }
   if (%n < 8)
      schedule(0, 0, frame, %n + 1);
   else
   {
      echo("B's onTick ran " @ $bTicks @ " time(s); isObject(B) " @ isObject(B));
      quit();
   }
}
$ticks = 0;
schedule(0, 0, frame, 0);
