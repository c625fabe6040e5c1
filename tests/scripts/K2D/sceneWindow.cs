// A scene window on the canvas: its view once a frame was drawn at zoom 2,
// "onUpdateScene" once for every frame that draws it, and "onExtentChange"
// when it is resized.
new GuiControlProfile(GuiDefaultProfile) { fontType = "DejaVu Sans"; fontSize = 12; };
new k2dSceneGraph(S);
new GuiControl(Root) {
   extent = "640 480";
   new k2dSceneWindow(W) { extent = "400 300"; };
};
function S::onUpdateScene(%this) { $updates++; }
function W::onExtentChange(%this, %rect) { echo("extent changed to " @ %rect); }

echo("before a frame " @ W.getWorldPoint(5, 7));
W.setSceneGraph(S);
W.setCurrentCameraZoom(2);

$pref::Video::windowedRes = "640 480 32";
enableWinConsole(false);
%made = createCanvas("Scene window");
enableWinConsole(true);
echo("canvas " @ %made);
Canvas.setContent(Root);

function frames()
{
   $updates = 0;
   Canvas.repaint();
   echo("one frame: " @ $updates @ " update");
   echo("corners " @ W.getWorldPoint(0, 0) @ " / " @ W.getWorldPoint(400, 300));
   Canvas.repaint();
   Canvas.repaint();
   echo("three frames: " @ $updates @ " updates");
   W.resize(0, 0, 200, 150);
   Canvas.repaint();
   echo("after the resize " @ W.getWorldPoint(200, 150));
   W.resetSceneGraph();
   $updates = 0;
   Canvas.repaint();
   echo("without a scene: " @ $updates @ " updates");
   quit();
}
schedule(100, 0, frames);
