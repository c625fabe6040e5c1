// A component declared inside another one joins it as a child, unless it was
// taken as a child elsewhere while it was being made: then the declaration
// names it in an error and it stays where it went (a component answering
// its offer may pass itself on).
new DynamicConsoleMethodComponent(Elsewhere);
function Grabbed::onComponentAdd(%this, %owner)
{
   echo(%this.getName() @ " offered to " @ %owner.getName());
   if (%owner.getName() $= "Holder")
      Elsewhere.addComponents(%this);
}

new DynamicConsoleMethodComponent(Holder) {
   new DynamicConsoleMethodComponent(Plain);
   new DynamicConsoleMethodComponent(Taken) { class = "Grabbed"; };
};
echo("Holder has " @ Holder.getComponentCount() @ ": " @ Holder.getComponent(0).getName());
echo("Elsewhere has " @ Elsewhere.getComponentCount() @ ": " @ Elsewhere.getComponent(0).getName());
quit();
