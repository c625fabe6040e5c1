// Grid array layouts headless: fixed columns with one taking the rest, a
// "colSizes" shorter than "colCount" and a -1 before the last column; flowing
// cells that set the array's height, with the gaps between them counted for
// the columns that fit, hidden children skipped on "refresh",
// and a "colSize" of 0.
function rects(%array)
{
   %text = "";
   for (%i = 0; %i < %array.getCount(); %i++)
      %text = %text @ "[" @ %array.getObject(%i).getPosition() SPC %array.getObject(%i).getExtent() @ "] ";
   return %text;
}

new GuiControlArrayControl(A) { Extent = "300 100"; colCount = 3; colSizes = "50 50 -1"; colSpacing = 4;
   new GuiControl(); new GuiControl(); new GuiControl(); new GuiControl();
};
A.resize(0, 0, 300, 100);
echo("columns: " @ rects(A));

new GuiControlArrayControl(B) { Extent = "300 100"; colCount = 5; colSizes = "50 -1 50";
   new GuiControl(); new GuiControl(); new GuiControl(); new GuiControl(); new GuiControl(); new GuiControl();
};
B.resize(0, 0, 300, 100);
echo("a -1 before the end: " @ rects(B));
B.colSizes = "40";
B.colCount = 100000000;
B.resize(0, 0, 300, 100);
echo("missing sizes: " @ rects(B));

new GuiDynamicCtrlArrayControl(D) { Extent = "200 10"; colSize = 64;
   new GuiControl(); new GuiControl(); new GuiControl(); new GuiControl();
   new GuiControl(); new GuiControl(); new GuiControl();
};
echo("flow: " @ D.getExtent() SPC D.colCount @ " | last " @ D.getObject(6).getPosition());
D.getObject(0).setVisible(false);
D.refresh();
echo("first hidden: " @ D.getObject(1).getPosition() @ " | " @ D.getExtent());
D.colSpacing = 6;
D.rowSpacing = 2;
D.resize(0, 0, 150, 10);
echo("spaced: " @ rects(D) @ "| " @ D.getExtent() SPC D.colCount);

// Gaps between the columns count: every cell ends inside the width.
new GuiDynamicCtrlArrayControl(G) { Extent = "464 10"; colSize = 66; colSpacing = 4; };
for (%i = 0; %i < 7; %i++)
   G.add(new GuiControl());
%rightEdges = "";
for (%i = 0; %i < 7; %i++)
   %rightEdges = %rightEdges @ getWord(G.getObject(%i).getPosition(), 0) + 66 @ " ";
echo("gaps: " @ G.colCount @ " columns, right edges " @ %rightEdges @ "| " @ G.getExtent());
G.resize(0, 0, 66, 10);
echo("one cell wide: " @ G.colCount);

new GuiDynamicCtrlArrayControl(Z) { Extent = "200 10"; colSize = 0;
   new GuiControl(); new GuiControl();
};
echo("colSize 0: " @ Z.colCount @ " | " @ rects(Z) @ "| " @ Z.getExtent());
new GuiDynamicCtrlArrayControl(E) { Extent = "200 10"; };
E.refresh();
echo("empty: " @ E.getExtent());
quit();
