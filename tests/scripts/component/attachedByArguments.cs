// Children named by the arguments of a "new" declaration are all attached,
// though each one's "onComponentAdd" calls with an argument of its own, as
// long as the declaration's, and returns early before the next name is read.
function Kid::onComponentAdd(%this, %owner)
{
   echo("  " @ %this.getName() @ " added");
   if (strlen("a text as long as the arguments of the declaration that attaches the kids") > 0)
      return;
   echo("  not reached");
}
new DynamicConsoleMethodComponent(FirstKid) { class = "Kid"; };
new DynamicConsoleMethodComponent(SecondKid) { class = "Kid"; };
new DynamicConsoleMethodComponent(ThirdKid) { class = "Kid"; };
new SimComponent(Owner, FirstKid, SecondKid, ThirdKid);
echo("Owner holds " @ Owner.getComponentCount() @ ": " @ Owner.getComponent(0).getName() SPC
     Owner.getComponent(1).getName() SPC Owner.getComponent(2).getName());
quit();
