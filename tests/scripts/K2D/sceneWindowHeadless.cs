// A scene window with no canvas: the transforms, the camera and the ticks work,
// nothing is drawn and "onUpdateScene" never comes.
new GuiControlProfile(GuiDefaultProfile) {};
new k2dSceneGraph(S);
new k2dSceneWindow(W) { extent = "400 300"; };
function S::onUpdateScene(%this) { echo("onUpdateScene"); }

echo("before a frame " @ W.getWorldPoint(5, 7));
W.setSceneGraph(S);
echo("scene " @ (W.getSceneGraph() == S.getId()));
W.setCurrentCameraZoom(2);
echo("mouse without a canvas " @ W.getMousePosition());
W.setMousePosition(1, 2);
W.setTargetCameraPosition(10, 20);
W.startCameraMove(0.1);
echo("moving " @ W.getIsCameraMoving());

// A frame can outlast the move's time on a busy machine, and the schedule
// then comes due before the window has ticked: look again a few frames on.
function later(%looks)
{
   if (W.getIsCameraMoving() && %looks < 100)
   {
      schedule(50, 0, later, %looks + 1);
      return;
   }
   echo("moved to " @ W.getCurrentCameraPosition() @ ", moving " @ W.getIsCameraMoving());
   W.delete();
   S.delete();
   quit();
}
schedule(500, 0, later, 0);
