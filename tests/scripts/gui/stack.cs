// Stack container layouts: vertical with padding and hidden children, the
// minimum height when nothing shows, removal, horizontal growth without shrinking, the
// "Dynamic" aspect rule, both reversed directions, and restacks on reorder, a
// child's resize and "updateStack".
function tops(%stack)
{
   %text = "";
   for (%i = 0; %i < %stack.getCount(); %i++)
      %text = %text @ getWord(%stack.getObject(%i).getPosition(), 1) @ " ";
   return %text @ "| stack " @ %stack.getExtent();
}

function lefts(%stack)
{
   %text = "";
   for (%i = 0; %i < %stack.getCount(); %i++)
      %text = %text @ %stack.getObject(%i).getPosition() @ " " @ %stack.getObject(%i).getExtent() @ ", ";
   return %text @ "| stack " @ %stack.getExtent();
}

new GuiStackControl(V) { StackingType = "Vertical"; Padding = 5; Extent = "50 200";
   new GuiControl(V1) { Extent = "10 10"; };
   new GuiControl(V2) { Extent = "10 20"; };
   new GuiControl(V3) { Extent = "10 30"; };
};
echo("vertical: " @ tops(V) @ ", widths " @ getWord(V1.getExtent(), 0) SPC getWord(V3.getExtent(), 0));
V2.setVisible(false);
echo("middle hidden: " @ getWord(V1.getPosition(), 1) SPC getWord(V3.getPosition(), 1) @ " | stack " @ V.getExtent());
V1.setVisible(false);
V3.setVisible(false);
echo("all hidden: stack " @ V.getExtent());
V1.setVisible(true);
V2.setVisible(true);
V3.setVisible(true);
V.reorderChild(V3.getId(), V1.getId());
echo("V3 first: " @ tops(V));
V1.resize(0, 0, 10, 50);
echo("V1 taller: " @ tops(V));
V1.Extent = "10 5";
V.updateStack();
echo("after updateStack: " @ tops(V) @ " " @ V.StackingType SPC V.VertStacking SPC V.HorizStacking);
V1.delete();
echo("V1 deleted: " @ tops(V));

new GuiStackControl(H) { StackingType = "Horizontal"; Padding = 2; Extent = "100 40";
   new GuiControl(H1) { Extent = "30 10"; };
   new GuiControl(H2) { Extent = "40 10"; };
   new GuiControl(H3) { Extent = "50 10"; };
};
echo("horizontal: " @ lefts(H));
H3.setVisible(false);
echo("narrower content keeps the width: " @ lefts(H));

new GuiStackControl(D) { StackingType = "Dynamic"; Extent = "100 100";
   new GuiControl(D1) { Position = "7 9"; Extent = "10 10"; };
};
echo("dynamic square: " @ D1.getPosition() SPC D1.getExtent());
D.resize(0, 0, 200, 100);
echo("dynamic wide: " @ D1.getPosition() SPC D1.getExtent());

new GuiStackControl(B) { StackingType = "Vertical"; VertStacking = "Bottom to Top"; Padding = 5; Extent = "50 200";
   new GuiControl(B1) { Extent = "10 10"; };
   new GuiControl(B2) { Extent = "10 20"; };
   new GuiControl(B3) { Extent = "10 30"; };
};
echo("bottom to top: " @ tops(B));

new GuiStackControl(R) { StackingType = "Horizontal"; HorizStacking = "Right to Left"; Padding = 2; Extent = "100 40";
   new GuiControl(R1) { Extent = "30 10"; };
   new GuiControl(R2) { Extent = "40 10"; };
   new GuiControl(R3) { Extent = "50 10"; };
};
echo("right to left: " @ lefts(R));
quit();
