// Notifications as observers: which operations raise which callbacks of a
// GuiScriptNotifyCtrl, with child ids as arguments; a callback whose field is
// 0 never runs though defined; and "save" writes the callback fields first.
// Children are named by their ids, which the callbacks receive.
function childName(%id)
{
   for (%i = 0; %i < getWordCount($children); %i += 2)
      if (getWord($children, %i) $= %id)
         return getWord($children, %i + 1);
   return %id.getName();
}
function Watch::onChildAdded(%this, %child) { echo(%this.getName() @ " onChildAdded " @ childName(%child)); }
function Watch::onChildRemoved(%this, %child) { echo(%this.getName() @ " onChildRemoved " @ childName(%child)); }
function Watch::onChildResized(%this, %child) { echo(%this.getName() @ " onChildResized " @ childName(%child)); }
function Watch::onParentResized(%this) { echo(%this.getName() @ " onParentResized"); }
function Watch::onResize(%this) { echo(%this.getName() @ " onResize " @ %this.getPosition() SPC %this.getExtent()); }

$children = "";
new GuiScriptNotifyCtrl(Outer) { class = "Watch"; Extent = "200 200";
   onChildAdded = 1; onChildRemoved = 1; onChildResized = 1; onParentResized = 1; onResize = 1;
   new GuiScriptNotifyCtrl(Inner) { class = "Watch"; Extent = "50 50"; HorizSizing = "width";
      onParentResized = 1; onResize = 1;
   };
};
$children = Inner.getId() SPC "Inner";
echo("-- resize to the same extent moves only");
Inner.resize(5, 5, 50, 50);
echo("-- setPosition and setPositionGlobal raise nothing");
Inner.setPosition(1, 1);
Inner.setPositionGlobal(2, 2);
echo("-- a real resize");
Inner.resize(0, 0, 60, 50);
echo("-- the parent's resize reaches the child");
Outer.resize(0, 0, 210, 200);
echo("-- setVisible");
Inner.setVisible(false);
echo("-- adding and deleting a child");
new GuiControl(Extra);
$children = $children SPC Extra.getId() SPC "Extra";
Outer.addGuiControl(Extra);
Extra.delete();

echo("-- fields at 0 never run");
new GuiScriptNotifyCtrl(Quiet) { class = "Watch"; Extent = "20 20";
   new GuiControl(QuietChild) { Extent = "10 10"; };
};
Quiet.resize(0, 0, 30, 30);
QuietChild.resize(0, 0, 12, 12);
Quiet.addGuiControl(new GuiControl(QuietTwo));
QuietTwo.delete();

echo("-- save writes the callbacks first");
Outer.save("outer.gui");
%file = new FileObject();
%file.openForRead("outer.gui");
while (!%file.isEOF())
   echo(%file.readLine());
%file.close();
%file.delete();
quit();
