// Rollouts on exact 32 ms ticks: the guarded "Collapsed" field, the height
// animation of "expand" and "collapse" with their callbacks on the third tick,
// calls ignored during an animation or on a collapsed rollout, the content
// child's height kept through restacks, "sizeToContents", a rollout that keeps
// itself in view inside a stack inside a scroll control, and an "onCollapsed"
// that deletes its rollout.
$timeAdvance = 32;

function state(%r)
{
   return %r.Collapsed SPC %r.isExpanded() SPC %r.getExtent();
}

new GuiRolloutCtrl(R) { Collapsed = 1; };
echo("declared collapsed: " @ state(R));
R.Collapsed = 0;
R.Collapsed = 1;
echo("collapsed again: " @ state(R));
R.collapse();
echo("collapse on a collapsed rollout: " @ state(R));

function R::onExpanded(%this)
{
   echo("  onExpanded at tick " @ $tick);
}
function R::onCollapsed(%this)
{
   echo("  onCollapsed at tick " @ $tick);
}

new GuiStackControl(Column) { Extent = "200 100";
   new GuiRolloutCtrl(S) { Caption = "Settings";
      new GuiControl(SChild) { Extent = "100 30"; };
   };
};
for (%i = 0; %i < 10; %i++)
   Column.updateStack();
echo("in a stack after ten restacks: rollout " @ S.getExtent() @ ", child " @ SChild.getPosition() SPC SChild.getExtent());
S.sizeToContents();
echo("sizeToContents with a child: " @ state(S));
new GuiRolloutCtrl(Empty) { Extent = "200 90"; };
Empty.sizeToContents();
echo("sizeToContents without children: " @ state(Empty));

// A column of three rollouts in a stack in a scroll control 100 high.
new GuiScrollCtrl(View) { Extent = "200 100"; hScrollBar = "alwaysOff"; vScrollBar = "dynamic";
   new GuiStackControl(List) { Extent = "180 24"; Padding = 2;
      new GuiRolloutCtrl(One) { new GuiControl() { Extent = "50 30"; }; };
      new GuiRolloutCtrl(Two) { new GuiControl() { Extent = "50 30"; }; };
      new GuiRolloutCtrl(Three) { new GuiControl() { Extent = "50 30"; }; };
   };
};
Three.instantCollapse();
View.scrollToTop();
echo("column: " @ One.getPosition() SPC Two.getPosition() SPC Three.getPosition() @ ", list " @ List.getExtent() @ ", offset " @ View.getScrollPositionY());

function tick(%step)
{
   $tick = %step;
   if (%step == 0)
   {
      R.expand();
      Three.expand();
   }
   else if (%step <= 4)
      echo("tick " @ %step @ ": R " @ getWord(R.getExtent(), 1) @ ", Three " @ getWord(Three.getExtent(), 1) @ ", list " @ getWord(List.getExtent(), 1) @ ", offset " @ View.getScrollPositionY());
   if (%step == 4)
   {
      echo("expanded: " @ state(R));
      R.collapse();
      R.collapse();
   }
   if (%step == 5)
   {
      R.collapse();
      echo("tick 5 after a second collapse: " @ getWord(R.getExtent(), 1));
   }
   if (%step == 6)
      echo("tick 6: " @ getWord(R.getExtent(), 1));
   if (%step == 8)
   {
      echo("collapsed: " @ state(R));
      new GuiRolloutCtrl(Doomed) { Extent = "200 60"; };
      Doomed.collapse();
   }
   if (%step < 12)
      schedule(0, 0, tick, %step + 1);
   else
   {
      echo("Doomed deleted itself: isObject " @ isObject(Doomed));
      quit();
   }
}
function Doomed::onCollapsed(%this)
{
   echo("  Doomed collapsed at tick " @ $tick);
   %this.delete();
}
schedule(0, 0, tick, 0);
