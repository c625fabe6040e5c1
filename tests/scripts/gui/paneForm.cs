// Pane and form headless: collapsing and restoring a pane before any wake
// (20-pixel header), the restored width following a resize while collapsed,
// panes that ignore "setCollapsed"; the form's one-child rule, "canSave" of
// its content, its menu bar with "HasMenu", "setCaption" and "onResize".
new GuiControl(Root) { Extent = "640 480"; };

Root.add(new GuiPaneControl(P) { Extent = "200 150";
   new GuiControl(PC);
});
echo("pane child: " @ PC.getPosition() SPC PC.getExtent());
P.setCollapsed(1);
echo("collapsed: " @ P.getExtent() @ " child visible " @ PC.isVisible());
P.setCollapsed(1);
echo("again: " @ P.getExtent());
P.setCollapsed(0);
echo("expanded: " @ P.getExtent() @ " child visible " @ PC.isVisible() @ " at " @ PC.getPosition() SPC PC.getExtent());
P.setCollapsed(1);
P.resize(0, 0, 260, 20);
P.setCollapsed(0);
echo("resized while collapsed: " @ P.getExtent());

new GuiPaneControl(Empty) { Extent = "200 150"; };
Empty.setCollapsed(1);
echo("no children: " @ Empty.getExtent());
new GuiPaneControl(Fixed) { Extent = "200 150"; collapsable = false; new GuiControl(); };
Fixed.setCollapsed(1);
echo("not collapsable: " @ Fixed.getExtent());

function F::onResize(%this)
{
   echo("onResize " @ %this.getExtent());
}
Root.add(new GuiFormCtrl(F) { Extent = "200 150";
   new GuiControl(FC1);
});
F.add(new GuiControl(FC2));
echo("second child's parent: " @ (FC2.getParent() == Root.getId()) @ ", form count " @ F.getCount());
echo("content canSave " @ FC1.canSave @ ", menu " @ F.getMenuID());
F.add(new GuiFormCtrl(Inner));
echo("a form inside a full form goes to the parent: " @ (Inner.getParent() == Root.getId()));
new GuiFormCtrl(F2);
F2.add(new GuiFormCtrl(Inner2));
echo("a form child keeps canSave: " @ Inner2.canSave);
F.setCaption("MiXed Case");
echo("caption: " @ F.Caption);
F.resize(10, 10, 200, 150);
F.resize(10, 10, 220, 150);

new GuiFormCtrl(M) { Extent = "200 150"; HasMenu = true;
   new GuiControl(MC1);
};
%menu = M.getMenuID();
echo("menu: " @ (%menu != 0) SPC %menu.getClassName() SPC %menu.class SPC %menu.getExtent() SPC %menu.canSave
   @ ", first child " @ (M.getObject(0) == %menu) @ ", count " @ M.getCount());
Root.add(M);
M.add(new GuiControl(MC2));
echo("next child to the parent: " @ (MC2.getParent() == Root.getId()) @ ", count " @ M.getCount());

%w = new GuiWindowCtrl();
echo("new window: " @ %w.getExtent() SPC %w.minSize SPC %w.canMove SPC %w.isActive());
quit();
