// The control tree from script: parents, "addGuiControl" (a non-control is
// ignored), "reorderChild", "isContainer", "findHitControl" with modal and
// hidden children, "onAdd"/"onRemove", "getScriptFile", and "save" with a
// child that cannot be saved, read back through exec.
function Noisy::onAdd(%this) { echo("onAdd " @ %this.getName()); }
function Noisy::onRemove(%this) { echo("onRemove " @ %this.getName()); }

new GuiControlProfile(ModalProfile) { modal = 1; };
new GuiControlProfile(PlainProfile) { modal = 0; };

new GuiControl(Main) { class = "Noisy"; Extent = "640 480";
   new GuiControl(Bar) { HorizSizing = "width"; Extent = "640 20"; };
};
new GuiControl(Loose);
new ScriptObject(NotAControl);
echo("Bar's parent is Main: " @ (Bar.getParent() == Main.getId()) @ ", Loose's parent " @ Loose.getParent()
     @ ", Loose in GuiGroup " @ GuiGroup.isMember(Loose));
Main.addGuiControl(Loose);
Main.addGuiControl(NotAControl);
echo("after addGuiControl: Loose's parent is Main " @ (Loose.getParent() == Main.getId()) @ ", count " @ Main.getCount());
Main.reorderChild(Loose.getId(), Bar.getId());
echo("after reorderChild: first child " @ Main.getObject(0).getName());
echo("isContainer GuiControl " @ Main.isContainer @ ", subclass " @ new GuiScriptNotifyCtrl().isContainer);
echo("script file " @ Main.getScriptFile());
Main.resize(0, 0, 800, 600);
echo("Bar after Main resize " @ Bar.getExtent());

// Hit tests: a modal child under a non-modal sibling drawn above it wins,
// hidden children are skipped, nothing hit gives the control itself.
new GuiControl(Area) { Extent = "100 100";
   new GuiControl(Under) { Profile = "ModalProfile"; Position = "0 0"; Extent = "50 50"; };
   new GuiControl(Over) { Profile = "PlainProfile"; Position = "0 0"; Extent = "50 50"; };
   new GuiControl(Hidden) { Profile = "ModalProfile"; Position = "60 60"; Extent = "30 30"; Visible = 0; };
};
echo("hit at 10 10: " @ Area.findHitControl(10, 10).getName());
echo("hit at 70 70: " @ Area.findHitControl(70, 70).getName());
echo("hit at 55 5: " @ Area.findHitControl(55, 5).getName());

// Save: Skipped (canSave 0) and its child are left out, dynamic fields too.
new GuiControl(SaveRoot) { Extent = "300 200"; MinExtent = "4 4"; someDynamicField = "x";
   new GuiControl(Kept) { Position = "10 20"; Extent = "30 40"; HorizSizing = "relative"; VertSizing = "center"; };
   new GuiControl(Skipped) { canSave = 0;
      new GuiControl(SkippedChild);
   };
};
SaveRoot.save("root.gui");
SaveRoot.delete();
echo("SaveRoot gone: " @ !isObject(SaveRoot) @ !isObject(Kept));
exec("root.gui");
echo("rebuilt: " @ SaveRoot.getExtent() SPC SaveRoot.getMinExtent() @ " | " @ Kept.getPosition() SPC Kept.getExtent()
     SPC Kept.HorizSizing SPC Kept.VertSizing @ " | Skipped " @ isObject(Skipped) @ isObject(SkippedChild)
     @ " | dynamic field '" @ SaveRoot.someDynamicField @ "'");
Main.delete();
quit();
