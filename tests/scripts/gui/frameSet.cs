// Frame set layouts headless: spreading five children over a 2 x 2 grid with
// the fifth parked outside, adding and removing columns and rows with their
// errors, script offsets kept until the next resize or scaled with
// "autoBalance", no columns at all, a 0 extent under "autoBalance", and the
// frame states by exact name.
function rects(%set)
{
   %text = "";
   for (%i = 0; %i < %set.getCount(); %i++)
      %text = %text @ "[" @ %set.getObject(%i).getPosition() SPC %set.getObject(%i).getExtent() @ "] ";
   return %text;
}

new GuiFrameSetCtrl(F) { Extent = "200 100"; columns = "0 0"; rows = "0 0";
   new GuiControl(); new GuiControl(); new GuiControl(); new GuiControl(); new GuiControl();
};
F.resize(0, 0, 200, 100);
echo("spread: " @ rects(F));
echo("offsets: " @ F.columns @ " | " @ F.rows);

new GuiFrameSetCtrl(G) { Extent = "200 100"; };
G.addColumn();
echo("addColumn: " @ G.getColumnCount() SPC G.getColumnOffset(0) SPC G.getColumnOffset(1));
echo("out of range: " @ G.getColumnOffset(7) SPC G.getRowOffset(-1));
G.removeRow();
G.removeRow();
echo("rows: " @ G.getRowCount());
G.setColumnOffset(1, -5);
G.setColumnOffset(3, 50);
G.setRowOffset(0, 5);
echo("after bad offsets: " @ G.columns);

new GuiFrameSetCtrl(H) { Extent = "200 100"; columns = "0 102";
   new GuiControl(); new GuiControl();
};
H.setColumnOffset(1, 60);
echo("set offset: " @ rects(H));
H.resize(0, 0, 400, 100);
echo("after a resize: " @ H.columns @ " | " @ rects(H));
H.setColumnOffset(1, 100);
H.autoBalance = true;
H.resize(0, 0, 200, 100);
echo("autoBalance halves: " @ H.columns @ " | " @ rects(H));
H.frameMinExtent(1, 150, 0);
H.setColumnOffset(1, 60);
echo("a minimum width pushes the divider back: " @ H.columns);

F.removeColumn();
F.removeColumn();
F.removeColumn();
echo("no columns: " @ F.getColumnCount() SPC rects(F));
F.resize(0, 0, 300, 150);
echo("still parked: " @ rects(F));
F.addColumn();
echo("a column again: " @ F.columns @ " | " @ getWords(rects(F), 0, 7));

new GuiFrameSetCtrl(Z) { Extent = "0 0"; MinExtent = "0 0"; columns = "0 10"; rows = "0 10"; autoBalance = true;
   new GuiControl();
};
Z.resize(0, 0, 100, 80);
echo("autoBalance from 0 0: " @ Z.columns @ " | " @ Z.rows @ " | " @ Z.getExtent());

H.frameMovable(0, "AlwaysOff");
H.frameMovable(0, "nonsense");
H.frameMovable(5, "alwaysOff");
H.frameBorder(1, "alwaysOn");
H.frameMovable(0);
echo("frame states done");
quit();
