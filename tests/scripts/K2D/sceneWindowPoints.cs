// A scene window at (40, 30) on the canvas, 400 x 300 pixels showing 200 x 150
// units: its points at the edges after a frame, the mouse position in world
// units, the scene forms of setSceneGraph and the window's extents.
new GuiControlProfile(GuiDefaultProfile) { fontType = "DejaVu Sans"; fontSize = 12; };
new k2dSceneGraph(S);
new GuiControl(Root) {
   extent = "640 480";
   new k2dSceneWindow(W) { position = "40 30"; extent = "400 300"; };
};
W.setSceneGraph(S);
W.setCurrentCameraArea("0 0 200 150");

$pref::Video::windowedRes = "640 480 32";
enableWinConsole(false);
%made = createCanvas("Scene window points");
enableWinConsole(true);
echo("canvas " @ %made);
Canvas.setContent(Root);

function table(%calls)
{
   for (%i = 0; %i < getFieldCount(%calls); %i++)
      echo("  " @ getField(%calls, %i) @ " -> [" @ eval("return W." @ getField(%calls, %i) @ ";") @ "]");
}

function frames()
{
   Canvas.repaint();
   echo("-- points after a frame: call -> result");
   table("getWorldPoint(\"0 0\")" TAB "getWorldPoint(400, 300)" TAB "getWorldPoint(\"399 299\")"
         TAB "getWindowPoint(\"200 150\")" TAB "getWindowPoint(0, 0)" TAB "getCanvasPoint(\"0 0\")"
         TAB "getCanvasPoint(399, 299)" TAB "getCanvasPoint(\"10.7 3.2\")" TAB "getIsWindowPoint(\"0 0\")"
         TAB "getIsWindowPoint(199.9, 149.9)" TAB "getIsWindowPoint(\"200 0\")" TAB "getIsWindowPoint(\"0 150\")"
         TAB "getIsWindowPoint(-0.1, 0)" TAB "getWindowExtents()");
   echo("-- the mouse: call -> mouse position");
   %calls = "setMousePosition(\"100 75\")" TAB "setMousePosition(50, 25)" TAB "setMousePosition(\"1 2 3\")"
      TAB "setMousePosition(7)" TAB "setMousePosition(\"0 0\")";
   for (%i = 0; %i < getFieldCount(%calls); %i++)
   {
      eval("W." @ getField(%calls, %i) @ ";");
      echo("  " @ getField(%calls, %i) @ " -> " @ W.getMousePosition() @ ", canvas " @ Canvas.getCursorPos());
   }
   echo("-- scenes: call -> scene, mouse position");
   %calls = "setSceneGraph(\"NoScene\")" TAB "setSceneGraph()" TAB "setMousePosition(\"150 100\")"
      TAB "setSceneGraph(S)" TAB "setMousePosition(\"150 100\")";
   for (%i = 0; %i < getFieldCount(%calls); %i++)
   {
      eval("W." @ getField(%calls, %i) @ ";");
      echo("  " @ getField(%calls, %i) @ " -> scene S " @ (W.getSceneGraph() $= S.getId()) @ ", " @ W.getMousePosition());
   }
   quit();
}
schedule(100, 0, frames);
