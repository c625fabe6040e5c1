// The canvas from scripts: created once, its messages for unknown controls and
// cursors, wake order, the layer stack with content and dialogs, the cursor
// point, and frames that go on after the canvas is deleted.
new GuiControlProfile(GuiDefaultProfile) {};

// The display device's lines name the machine's renderer: they are not shown.
function createQuietly(%title)
{
   enableWinConsole(false);
   %made = createCanvas(%title);
   enableWinConsole(true);
   return %made;
}

echo("created " @ createQuietly("Canvas layers"));
echo("created again " @ createCanvas("Canvas layers"));
setCanvasTitle("Canvas layers retitled");
echo("content " @ Canvas.getContent());
Canvas.setContent(Nope);
Canvas.pushDialog(Nope);
Canvas.popDialog(Nope);
Canvas.setCursor(Nope);
Canvas.setContent("");

new GuiControl(C1) { new GuiControl(C1Child) {}; };
new GuiControl(D1) {};
new GuiControl(D0) {};
new GuiControl(C2) {};
function C1::onWake(%this) { echo("C1 wakes; its child awake " @ C1Child.isAwake()); }
function C1Child::onWake(%this) { echo("C1Child wakes; its parent awake " @ C1.isAwake()); }
function C1::onSleep(%this) { echo("C1 sleeps"); }
function D1::onDialogPush(%this) { echo("D1 pushed"); }
function D0::onSleep(%this) { echo("D0 sleeps"); }
function C2::onDialogPop(%this) { echo("C2 popped"); }
function name(%object) { return %object.getName(); }

Canvas.setContent(C1);
echo("content is C1 " @ (Canvas.getContent() == C1.getId()) @ "; awake " @ C1.isAwake() SPC C1Child.isAwake());
Canvas.pushDialog(D1, 1);
Canvas.pushDialog(D0);
echo("layers " @ name(Canvas.getObject(0)) SPC name(Canvas.getObject(1)) SPC name(Canvas.getObject(2)));
Canvas.setContent(C2);
echo("content is C2 " @ (Canvas.getContent() == C2.getId()) @ "; children " @ Canvas.getCount());
echo("awake D1 " @ D1.isAwake() @ ", D0 " @ D0.isAwake() @ ", C1 " @ C1.isAwake());
echo("C1 in GuiGroup " @ (C1.getGroup() == GuiGroup.getId()));
Canvas.popLayer(5);
echo("after popLayer(5) " @ Canvas.getCount());
Canvas.popDialog();
echo("after popDialog " @ Canvas.getCount() @ ", child 0 " @ name(Canvas.getObject(0)) @ ", content " @ (Canvas.getContent() == D1.getId()));
Canvas.pushDialog(C1);
echo("C1 pushed again, awake " @ C1.isAwake());

Canvas.setCursorPos("12 34");
echo("cursor " @ Canvas.getCursorPos());
Canvas.setCursorPos(56, 78);
echo("cursor " @ Canvas.getCursorPos());
echo("mouse control is the canvas " @ (Canvas.getMouseControl() == Canvas.getId()));

function afterDelete()
{
   echo("canvas after delete " @ isObject(Canvas));
   echo("created anew " @ createQuietly("Canvas layers"));
   quit();
}
function deleteCanvas()
{
   Canvas.delete();
   schedule(100, 0, afterDelete);
}
schedule(100, 0, deleteCanvas);
