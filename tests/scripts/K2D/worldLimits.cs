// World limits, one object per mode: a 10 x 10 object at (90, 50) moving
// right at 100 units a second inside "0 0 100 100" with the callback on, and
// the messages of the limit's arguments.
$timeAdvance = 32;
new k2dSceneGraph(S);
k2dBeginScene(S);

function k2dSceneObject::onWorldLimit(%this, %mode, %side)
{
   if (!$seen[%this])
      echo("  " @ %this.getName() @ " onWorldLimit " @ %mode SPC %side);
   $seen[%this] = true;
}

$modes = "OFF NULL RIGID BOUNCE CLAMP STICKY KILL";
for (%i = 0; %i < getWordCount($modes); %i++)
{
   %mode = getWord($modes, %i);
   %o = new k2dSceneObject("Limit" @ %mode);
   %o.setPosition(90, 50);
   %o.setLinearVelocity("100 0");
   %o.setWorldLimit(%mode, "0 0 100 100", true);
}

echo("-- messages");
LimitOFF.setWorldLimit(CLAMP);
LimitOFF.setWorldLimit(CLAMP, "0 0", 100);
LimitOFF.setWorldLimit(CLAMP, "0 0 10001 100");
LimitOFF.setWorldLimit(NOSUCH);
LimitOFF.setWorldLimit(OFF, "0 0 20000 20000");
echo("  " @ LimitOFF.getWorldLimit());
%big = new k2dSceneObject();
%big.setSize(500);
%big.setWorldLimit(CLAMP, "0 0 100 100");
%big.setDefaultWorldLimit();
%big.setSize(10);
%big.setDefaultWorldLimit();
echo("  " @ %big.getWorldLimit());
%big.delete();

function report(%n)
{
   echo("tick " @ %n);
   for (%i = 0; %i < getWordCount($modes); %i++)
   {
      %name = "Limit" @ getWord($modes, %i);
      if (isObject(%name))
         echo("  " @ %name @ " at " @ %name.getPosition() @ " moving " @ %name.getLinearVelocity());
      else
         echo("  " @ %name @ " gone");
   }
   if (%n == 4)
   {
      quit();
      return;
   }
   schedule(0, 0, report, %n + 1);
}
schedule(0, 0, report, 1);
