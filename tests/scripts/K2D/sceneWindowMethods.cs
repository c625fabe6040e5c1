// The scene window's script methods as tables of calls, headless and without
// a canvas: every method refuses one argument beyond its maximum, the camera
// area and position forms, zoom, moves and undo, the interpolation mode
// names, mount forms, render and mouse filter lists, the don't-render object,
// the debug banner forms and 100,000-character arguments.
$timeAdvance = 32;
new GuiControlProfile(GuiDefaultProfile) {};
new k2dSceneGraph(S);
new k2dSceneWindow(W) { extent = "400 300"; };

function overflow(%obj, %method, %count)
{
   %args = "";
   for (%i = 0; %i < %count; %i++)
      %args = %args @ (%i ? ", " : "") @ "0";
   eval(%obj @ "." @ %method @ "(" @ %args @ ");");
}

// Runs each call of a tab-separated table on W, after before, and prints
// what query gives after it, or the call's own result without a query.
function rows(%table, %query, %before)
{
   for (%i = 0; %i < getFieldCount(%table); %i++)
   {
      %call = getField(%table, %i);
      if (%before !$= "")
         eval(%before);
      if (%query $= "")
         %result = eval("return W." @ %call @ ";");
      else
      {
         eval("W." @ %call @ ";");
         %result = eval("return " @ %query @ ";");
      }
      echo("  " @ %call @ " -> [" @ %result @ "]");
   }
}

// A script call passes at most 20 texts (the object and 19 arguments), so
// the list methods' maximum of 32 separate numbers is out of a script's reach
// and they are left out here.
echo("-- one argument beyond each method's maximum");
%table = "getWindowExtents 0" TAB "getSceneGraph 0" TAB "setSceneGraph 1" TAB "resetSceneGraph 0"
   TAB "setCurrentCameraArea 4" TAB "getCurrentCameraArea 0" TAB "getCurrentCameraSize 0"
   TAB "setCurrentCameraPosition 4" TAB "getCurrentCameraPosition 0" TAB "setCurrentCameraZoom 1"
   TAB "getCurrentCameraZoom 0" TAB "setTargetCameraArea 4" TAB "setTargetCameraPosition 4"
   TAB "setTargetCameraZoom 1" TAB "setCameraInterpolationTime 1" TAB "setCameraInterpolationMode 1"
   TAB "startCameraMove 1" TAB "stopCameraMove 0" TAB "completeCameraMove 0" TAB "undoCameraMove 1"
   TAB "getIsCameraMoving 0" TAB "getIsCameraMounted 0" TAB "startCameraShake 2" TAB "stopCameraShake 0"
   TAB "mount 5" TAB "dismount 0" TAB "setViewLimitOn 4" TAB "setViewLimitOff 0" 
   TAB "setRenderMasks 2" TAB "getRenderLayerMask 0" TAB "getRenderGroupMask 0"
   TAB "getDontRenderObject 0" TAB "setDontRenderObject 1" TAB "setUseWindowMouseEvents 1"
   TAB "getUseWindowMouseEvents 0" TAB "setUseObjectMouseEvents 1" TAB "getUseObjectMouseEvents 0"
   TAB "setObjectMouseEventInvisibleFilter 1" TAB "setObjectMouseEventFilter 3" TAB "setLockMouse 1"
   TAB "getLockMouse 0" TAB "setDebugBanner 10" TAB "setMousePosition 2" TAB "getMousePosition 0"
   TAB "getWorldPoint 2" TAB "getWindowPoint 2" TAB "getCanvasPoint 2" TAB "getIsWindowPoint 2";
echo("  " @ getFieldCount(%table) @ " methods");
for (%i = 0; %i < getFieldCount(%table); %i++)
{
   %row = getField(%table, %i);
   overflow(W, getWord(%row, 0), getWord(%row, 1) + 1);
}

echo("-- a plain call without a window");
echo("  [" @ k2dSceneWindow::getSceneGraph(S) @ "] [" @ k2dSceneWindow::getWindowExtents(NoSuchWindow) @ "]");

echo("-- the scene");
echo("  without one: [" @ W.getSceneGraph() @ "]");
rows("setSceneGraph(S)" TAB "setSceneGraph(NoScene)" TAB "setSceneGraph()" TAB "setSceneGraph(W)",
     "(W.getSceneGraph() $= \"\" ? \"none\" : W.getSceneGraph().getName())");
W.setSceneGraph(S);

// The calls of one method with each argument list of a table.
function calls(%method, %argumentLists)
{
   %table = "";
   for (%i = 0; %i < getFieldCount(%argumentLists); %i++)
      %table = %table @ (%i ? "\t" : "") @ %method @ getField(%argumentLists, %i);
   return %table;
}

function areaAfterMove()
{
   W.startCameraMove(0);
   return W.getCurrentCameraArea();
}

// The top-left world point of the view; asking for the mouse computes the view.
function viewStart()
{
   W.getMousePosition();
   return W.getWorldPoint(0, 0);
}

echo("-- camera areas: call -> area");
%areaForms = "(\"10 20 0 0\")" TAB "(\"10 20\", \"0 0\")" TAB "(10, 20, 0, 0)" TAB "(\"1 2 3\")"
   TAB "(1, 2, 3)" TAB "(\"1 2\", 3)" TAB "(1, 2)" TAB "(\"1 2 3 4\", \"5 6\")";
rows(calls("setCurrentCameraArea", %areaForms), "W.getCurrentCameraArea()", "W.setCurrentCameraArea(\"-1 -1 1 1\");");
rows(calls("setTargetCameraArea", %areaForms), "areaAfterMove()", "W.setCurrentCameraArea(\"-1 -1 1 1\");");
// The view of a 2 x 2 area fills 400 x 300 pixels; a limit moves it.
rows(calls("setViewLimitOn", %areaForms), "viewStart()", "W.setViewLimitOff(); W.setCurrentCameraArea(\"-1 -1 1 1\");");
W.setViewLimitOff();

echo("-- camera positions: call -> area (the size before is 2 x 4)");
%positionForms = "(\"5 5\")" TAB "(\"5 5 20 10\")" TAB "(\"5 5\", \"20 10\")" TAB "(5, 5)" TAB "(5, 5, 20, 10)"
   TAB "(\"5 5 20\")" TAB "(5, 5, 20)" TAB "(7)" TAB "(\"5\", \"20 10\")";
rows(calls("setCurrentCameraPosition", %positionForms), "W.getCurrentCameraArea()", "W.setCurrentCameraArea(\"-1 -2 1 2\");");
rows(calls("setTargetCameraPosition", %positionForms), "areaAfterMove()", "W.setCurrentCameraArea(\"-1 -2 1 2\");");
echo("  size " @ W.getCurrentCameraSize() @ ", centre " @ W.getCurrentCameraPosition());

echo("-- zoom: call -> zoom");
rows("setCurrentCameraZoom(2)" TAB "setTargetCameraZoom(3)" TAB "startCameraMove(0)" TAB "setCurrentCameraZoom(0.5)",
     "W.getCurrentCameraZoom()");

echo("-- moves and undo on a new window: call -> area, moving");
W.delete();
new k2dSceneWindow(W) { extent = "400 300"; };
W.setSceneGraph(S);
W.setCurrentCameraArea("0 0 10 10");
W.setCameraInterpolationTime(5);
rows("setTargetCameraArea(\"10 10 20 20\")" TAB "startCameraMove()" TAB "completeCameraMove()"
     TAB "undoCameraMove()" TAB "stopCameraMove()" TAB "undoCameraMove(0)" TAB "setTargetCameraPosition(\"0 0\")"
     TAB "startCameraMove(0)" TAB "undoCameraMove(0)" TAB "startCameraMove(0)",
     "W.getCurrentCameraArea() @ \", \" @ W.getIsCameraMoving()");

echo("-- the render masks: call -> layers, groups");
%table = "setRenderLayers(\"0 5 40\")" TAB "setRenderLayers(0, 5, 40)" TAB "setRenderLayers(\"\")"
   TAB "setRenderLayers(\"\", 3)" TAB "setRenderLayers(-1)" TAB "setRenderGroups(\"31 0\")"
   TAB "setRenderGroups(\"\")" TAB "setRenderMasks(5)" TAB "setRenderMasks(6, 7)";
%all = "0";
for (%i = 1; %i < 32; %i++)
   %all = %all SPC %i;
%table = %table TAB "setRenderLayers(\"" @ %all @ "\")" TAB "setRenderGroups(\"" @ %all @ "\")"
   TAB "setRenderLayers(" @ strreplace(getWords(%all, 0, 18), " ", ", ") @ ")";
rows(%table, "W.getRenderLayerMask() SPC W.getRenderGroupMask()", "W.setRenderMasks(2, 2);");

echo("-- the object mouse filters: call -> messages");
rows("setObjectMouseEventGroupFilter(\"0 5 40\")" TAB "setObjectMouseEventLayerFilter(32, 1)"
     TAB "setObjectMouseEventGroupFilter(\"\")" TAB "setObjectMouseEventLayerFilter(\"\")"
     TAB "setObjectMouseEventLayerFilter(\"" @ %all @ "\")" TAB "setObjectMouseEventFilter(1, 2)"
     TAB "setObjectMouseEventInvisibleFilter(1)", "\"\"");

echo("-- the mouse flags: call -> window, objects, lock");
rows("setUseWindowMouseEvents(0)" TAB "setUseObjectMouseEvents(1)" TAB "setLockMouse(true)"
     TAB "setUseWindowMouseEvents(1)", "W.getUseWindowMouseEvents() SPC W.getUseObjectMouseEvents() SPC W.getLockMouse()");

echo("-- the don't-render object: call -> result, object");
new k2dSceneObject(Hidden) { scenegraph = S; };
%table = "setDontRenderObject(Hidden)" TAB "setDontRenderObject(NoSuchObject)" TAB "setDontRenderObject(Hidden)"
   TAB "setDontRenderObject(S)";
for (%i = 0; %i < getFieldCount(%table); %i++)
{
   %call = getField(%table, %i);
   %result = eval("return W." @ %call @ ";");
   echo("  " @ %call @ " -> " @ %result @ ", " @ (W.getDontRenderObject() ? W.getDontRenderObject().getName() : 0));
}

echo("-- the interpolation mode: mode -> part of a 0.32-second move done after three ticks");
function S::onUpdateSceneTick(%this)
{
   if ($moveTicks $= "")
      return;
   $moveTicks++;
   if ($moveTicks == 3)
   {
      %done = getWord(W.getCurrentCameraPosition(), 0) / 100;
      echo("  " @ $mode @ ": more than 15% " @ (%done > 0.15) @ ", less than 10% " @ (%done < 0.1));
      W.completeCameraMove();
      $moveTicks = "";
      schedule(0, 0, nextMode);
   }
}
$modes = "linear" TAB "LINEAR" TAB "Sigmoid" TAB "anything";
$modeIndex = 0;
function nextMode()
{
   if ($modeIndex == getFieldCount($modes))
   {
      mounts();
      return;
   }
   $mode = getField($modes, $modeIndex);
   $modeIndex++;
   W.setCurrentCameraPosition(0, 0);
   W.setTargetCameraPosition(100, 0);
   W.setCameraInterpolationMode($mode);
   W.startCameraMove(0.32);
   $moveTicks = 0;
}

function mounts()
{
   echo("-- mount: call -> mounted, centre");
   new k2dSceneObject(Ship) { scenegraph = S; Position = "100 100"; Size = "10 10"; };
   W.setCurrentCameraPosition(0, 0, 40, 30);
   rows("mount(Ship)" TAB "mount(Ship, \"1 -1\")" TAB "mount(Ship, 1, 1)" TAB "mount(Ship, \"2 3\", 10)"
        TAB "mount(Ship, 2, 3, 10, false)" TAB "mount(Ship, \"0 0\", 0, true)" TAB "mount(NoSuchShip)"
        TAB "mount(S)" TAB "mount(Ship, 2)" TAB "mount(Ship, \"2 3\", 0, true, 1)"
        TAB "dismount()",
        "W.getIsCameraMounted() SPC W.getCurrentCameraPosition()", "W.dismount(); W.setCurrentCameraPosition(0, 0);");
   echo("-- mounted: call -> mounted, area");
   rows("mount(Ship)" TAB "setCurrentCameraArea(\"0 0 5 5\")" TAB "setCurrentCameraPosition(\"3 3\")"
        TAB "setTargetCameraArea(\"0 0 5 5\")" TAB "setTargetCameraPosition(3, 3)" TAB "startCameraMove(0)"
        TAB "undoCameraMove(0)" TAB "dismount()" TAB "setCurrentCameraPosition(\"3 3\")",
        "W.getIsCameraMounted() SPC W.getCurrentCameraArea()");
   echo("  mounted with force 10: one tick closes part of the gap");
   W.dismount();
   W.setCurrentCameraPosition(0, 0);
   W.mount(Ship, "0 0", 10, false);
   $mountTicks = 0;
   schedule(0, 0, mountTick);
}

function mountTick()
{
   $mountTicks++;
   %x = getWord(W.getCurrentCameraPosition(), 0);
   if (%x > 0)
   {
      echo("  after a tick: between 0 and 100 " @ (%x > 0 && %x < 100) @ ", still mounted " @ W.getIsCameraMounted());
      W.dismount();
      banners();
      return;
   }
   if ($mountTicks < 100)
      schedule(0, 0, mountTick);
}

function banners()
{
   echo("-- the debug banner: call -> messages");
   rows("setDebugBanner(\"DejaVu Sans\", 12)" TAB "setDebugBanner(\"DejaVu Sans\", 12, \"1 0 0\")"
        TAB "setDebugBanner(\"DejaVu Sans\", 12, \"1 0 0 0.5\", \"0 0 1\")"
        TAB "setDebugBanner(\"DejaVu Sans\", 12, \"1 0 0\", \"0 1\")"
        TAB "setDebugBanner(\"DejaVu Sans\", 12, \"1 0\")" TAB "setDebugBanner(\"DejaVu Sans\", 12, 1)"
        TAB "setDebugBanner(\"DejaVu Sans\", 12, 1, 0)" TAB "setDebugBanner(\"DejaVu Sans\", 12, 1, 0, 0)"
        TAB "setDebugBanner(\"DejaVu Sans\", 12, 1, 0, 0, 1)" TAB "setDebugBanner(\"DejaVu Sans\", 12, 1, 0, 0, 0, 1, 0)"
        TAB "setDebugBanner(\"DejaVu Sans\", 12, 1, 0, 0, 0, 1, 0, 1)"
        TAB "setDebugBanner(\"DejaVu Sans\", 12, 1, 0, 0, 1, 0, 1, 0, 1)"
        TAB "setDebugBanner(\"DejaVu Sans\", 0)", "\"\"");

   echo("-- points without a canvas: call -> result");
   W.setCurrentCameraArea("0 0 400 300");
   W.getMousePosition();
   rows("getCanvasPoint(\"10.7 3.2\")" TAB "getCanvasPoint(-4, 7.9)" TAB "getCanvasPoint(\"1 2 3\")"
        TAB "getWorldPoint(\"10 20\")" TAB "getWorldPoint(10)" TAB "getWindowPoint(30, 40)" TAB "getWindowPoint(\"1\")"
        TAB "getIsWindowPoint(\"399.5 299.5\")" TAB "getIsWindowPoint(400, 0)" TAB "getIsWindowPoint(\"1 2 3\")"
        TAB "getWindowExtents()", "");
   W.setMousePosition("1 2 3");

   longArguments();
}

function longArguments()
{
   echo("-- 100,000-character arguments");
   %fives = "5";
   for (%i = 0; %i < 17; %i++)
      %fives = %fives SPC %fives;
   %list = getSubStr(%fives, 0, 99996) @ " 7 9";
   echo("  a list of " @ strlen(%list) @ " characters");
   W.setRenderLayers(%list);
   W.setRenderGroups(%list);
   echo("  setRenderLayers, setRenderGroups -> " @ W.getRenderLayerMask() SPC W.getRenderGroupMask());
   %blanks = " ";
   for (%i = 0; %i < 17; %i++)
      %blanks = %blanks @ %blanks;
   %point = "12" @ getSubStr(%blanks, 0, 99996) @ "16";
   echo("  a point of " @ strlen(%point) @ " characters");
   W.setCurrentCameraPosition(%point);
   echo("  setCurrentCameraPosition -> " @ W.getCurrentCameraPosition());
   echo("  getWorldPoint -> " @ W.getWorldPoint(%point) @ ", getCanvasPoint -> " @ W.getCanvasPoint(%point));
   W.setCurrentCameraArea(%point @ " 20 30");
   echo("  setCurrentCameraArea(\"12 ... 16 20 30\") -> " @ W.getCurrentCameraArea());
   W.delete();
   S.delete();
   quit();
}

nextMode();
