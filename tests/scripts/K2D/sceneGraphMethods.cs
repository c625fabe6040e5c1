// The scene graph's script methods as tables of calls: every method refuses
// one argument beyond its maximum, the constant force and debug mode forms,
// draw-order commands, the object list, clearing, the persistent fields and
// the configuration datablock, and a 100,000-character argument.
new k2dSceneGraph(S);
// The scene's own tile map would sit among the objects these tables order and
// list.
S.getGlobalTileMap().delete();

// Calls obj.method with count arguments "0", "0", ...
function overflow(%obj, %method, %count)
{
   %args = "";
   for (%i = 0; %i < %count; %i++)
      %args = %args @ (%i ? ", " : "") @ "0";
   eval(%obj @ "." @ %method @ "(" @ %args @ ");");
}

echo("-- one argument beyond each method's maximum");
%table = "initialise 4" TAB "resizeContainerBins 2" TAB "addToScene 1" TAB "removeFromScene 1"
   TAB "clearScene 1" TAB "setLayerDrawOrder 2" TAB "setSceneDrawOrder 2" TAB "setConstantForce 2"
   TAB "setConstantForcePolar 3" TAB "getConstantForce 0" TAB "stopConstantForce 0" TAB "setScenePause 1"
   TAB "getScenePause 0" TAB "loadScene 1" TAB "saveScene 1" TAB "getSceneTime 0" TAB "getSceneObjectCount 0"
   TAB "getSceneObject 1" TAB "getSceneObjectList 0" TAB "setDebugOn 8" TAB "getDebugOn 1" TAB "setDebugOff 8"
   TAB "pickPoint 6" TAB "pickLine 8" TAB "pickRect 8" TAB "pickRadius 7" TAB "performPostInit 0"
   TAB "getGlobalTileMap 0";
for (%i = 0; %i < getFieldCount(%table); %i++)
{
   %row = getField(%table, %i);
   overflow(S, getWord(%row, 0), getWord(%row, 1) + 1);
}

echo("-- a plain call without a scene");
new ScriptObject(NotAScene);
echo("  [" @ k2dSceneGraph::getSceneTime(NoSuchScene) @ "] [" @ k2dSceneGraph::getSceneObjectList(NotAScene) @ "]");

echo("-- constant force: call -> force");
%table = "\"3 4\"" TAB "\"-3 4\", true" TAB "5, 6" TAB "\"1 2 3\"" TAB "7" TAB "\"\", 1" TAB "\"1 2\", 3, 4";
for (%i = 0; %i < getFieldCount(%table); %i++)
{
   %call = getField(%table, %i);
   eval("S.setConstantForce(" @ %call @ ");");
   echo("  (" @ %call @ ") -> " @ S.getConstantForce());
}
S.stopConstantForce();
echo("  stopConstantForce -> " @ S.getConstantForce());
%table = "0 10" TAB "90 10" TAB "450 10" TAB "180 2" TAB "-90 4";
for (%i = 0; %i < getFieldCount(%table); %i++)
{
   %row = getField(%table, %i);
   S.setConstantForcePolar(getWord(%row, 0), getWord(%row, 1), true);
   echo("  polar " @ %row @ " -> " @ S.getConstantForce());
}

echo("-- debug modes: DebugRendering, call -> DebugRendering");
%table = "1 setDebugOn(\"2 3\")" TAB "1 setDebugOn(2, 3)" TAB "1 setDebugOn(9)" TAB "1 setDebugOn(\"1 9 -1\")"
   TAB "1 setDebugOn(\"\", 4)" TAB "1 setDebugOn(\" \")" TAB "0 setDebugOn(0, 1, 2, 3, 4, 5, 6, 7)"
   TAB "15 setDebugOff(3)" TAB "15 setDebugOff(\"1 2\")" TAB "15 setDebugOff(1, 2)" TAB "15 setDebugOff(8)"
   TAB "15 setDebugOff(\"\", 1)";
for (%i = 0; %i < getFieldCount(%table); %i++)
{
   %row = getField(%table, %i);
   S.DebugRendering = getWord(%row, 0);
   eval("S." @ getWords(%row, 1) @ ";");
   echo("  " @ getWord(%row, 0) @ ", " @ getWords(%row, 1) @ " -> " @ S.DebugRendering);
}
S.DebugRendering = 8;
echo("  DebugRendering 8: getDebugOn 3 " @ S.getDebugOn(3) @ ", 2 " @ S.getDebugOn(2) @ ", 35 " @ S.getDebugOn(35));
S.DebugRendering = 0;

echo("-- draw-order commands: call -> result, order on layer 0");
new k2dSceneObject(Alpha) { scenegraph = S; };
new k2dSceneObject(Beta) { scenegraph = S; };
new k2dSceneObject(Gamma) { scenegraph = S; Layer = 4; };
function layerOrder()
{
   %text = "";
   %objects = S.pickPoint("0 0", -1, 1);
   for (%i = 0; %i < getWordCount(%objects); %i++)
      %text = %text SPC getWord(%objects, %i).getName();
   return trim(%text);
}
%table = "setLayerDrawOrder(Alpha, \"front\")" TAB "setLayerDrawOrder(Alpha, \"Front\")"
   TAB "setLayerDrawOrder(Alpha, \"BACK\")" TAB "setLayerDrawOrder(Alpha, \"forward\")"
   TAB "setLayerDrawOrder(Alpha, \"SIDEWAYS\")" TAB "setLayerDrawOrder(NoSuchThing, \"FRONT\")"
   TAB "setSceneDrawOrder(Gamma, \"Forward\")" TAB "setSceneDrawOrder(Gamma, \"sideways\")"
   TAB "setSceneDrawOrder(S, \"FRONT\")" TAB "setSceneDrawOrder(Gamma, \"front\")";
for (%i = 0; %i < getFieldCount(%table); %i++)
{
   %call = getField(%table, %i);
   echo("  " @ %call @ " -> " @ eval("return S." @ %call @ ";") @ ", front first: " @ layerOrder());
}
echo("  Gamma on layer " @ Gamma.getLayer());

echo("-- pick forms: call -> names, front first");
new k2dSceneGraph(P);
new k2dSceneObject(Front) { scenegraph = P; Position = "100 100"; };
new k2dSceneObject(Behind) { scenegraph = P; Position = "100 100"; Layer = 1; GraphGroup = 2; };
function pickNames(%ids)
{
   %text = "";
   for (%i = 0; %i < getWordCount(%ids); %i++)
      %text = %text SPC getWord(%ids, %i).getName();
   return trim(%text);
}
%table = "pickPoint(\"100 100\")" TAB "pickPoint(100, 100)" TAB "pickPoint(\"100 100\", -1, 1)"
   TAB "pickPoint(100, 100, 4)" TAB "pickPoint(\"100 100\", -1, -1, false, Front)"
   TAB "pickPoint(100, 100, -1, -1, true, Behind)" TAB "pickPoint(\"100 100\", -1, -1, false, Nowhere)"
   TAB "pickPoint(\"100 100\", -1, -1, false, Front, 0)" TAB "pickPoint(100)" TAB "pickPoint(\"100 100 1\")"
   TAB "pickLine(\"0 100 200 100\", -1, 2)" TAB "pickLine(\"0 100\", \"200 100\", 4, -1, false, Front)"
   TAB "pickLine(0, 100, 200, 100, -1, -1, false, Front)" TAB "pickLine(0, 100, 200)"
   TAB "pickLine(\"0 100 200 100\", -1, -1, false, Front, 0)" TAB "pickLine(\"0 100\", 2, 3)"
   TAB "pickRect(\"90 90 110 110\", -1, 1)" TAB "pickRect(\"90 90\", \"110 110\", 4)"
   TAB "pickRect(90, 90, 110, 110, -1, -1, false, Nowhere)" TAB "pickRect(\"90 90\", 110)"
   TAB "pickRadius(\"100 100\", 3)" TAB "pickRadius(100, 100, 3, -1, 2)" TAB "pickRadius(\"100 100\", 3, 4, -1, false, Behind)"
   TAB "pickRadius(100, 100)" TAB "pickRadius(\"100 100\", -2)" TAB "pickRadius(\"100\", 3)";
for (%i = 0; %i < getFieldCount(%table); %i++)
{
   %call = getField(%table, %i);
   echo("  " @ %call @ " -> [" @ pickNames(eval("return P." @ %call @ ";")) @ "]");
}
P.delete();

echo("-- the object list");
%count = S.getSceneObjectCount();
echo("  last object is Gamma " @ (S.getSceneObject(%count - 1) == Gamma.getId()));
%table = "-1" TAB %count TAB "99";
for (%i = 0; %i < getFieldCount(%table); %i++)
   echo("  getSceneObject(" @ (getField(%table, %i) - %count) @ " past the last) -> "
        @ S.getSceneObject(getField(%table, %i)));
new k2dSceneGraph(Empty);
Empty.getGlobalTileMap().delete();
echo("  empty scene list [" @ Empty.getSceneObjectList() @ "]");
Empty.clearScene();
echo("  emptied scene list [" @ Empty.getSceneObjectList() @ "]");
Empty.delete();
for (%i = 0; %i < 1000; %i++)
   $listed[%i] = new k2dSceneObject() { scenegraph = S; };
%list = S.getSceneObjectList();
for (%i = 0; %i < getWordCount(%list); %i++)
   $inList[getWord(%list, %i)] = true;
%missing = 0;
for (%i = 0; %i < 1000; %i++)
   if (!$inList[$listed[%i]])
      %missing++;
echo("  1,000 more objects: " @ (getWordCount(%list) == S.getSceneObjectCount()) @ " ids for the count, "
     @ %missing @ " missing, " @ strlen(%list) @ " characters or more than 4,096: " @ (strlen(%list) > 4096));

echo("-- clearScene");
S.clearScene(false);
echo("  false: objects " @ S.getSceneObjectCount() @ ", Alpha alive " @ isObject(Alpha) @ " in scene "
     @ Alpha.getSceneGraph() @ ", listed object alive " @ isObject($listed[999]));
S.addToScene(Alpha);
S.addToScene($listed[0]);
S.clearScene();
echo("  no argument: objects " @ S.getSceneObjectCount() @ ", Alpha alive " @ isObject(Alpha)
     @ ", listed object alive " @ isObject($listed[0]));
for (%i = 1; %i < 1000; %i++)
   $listed[%i].delete();
new k2dSceneGraph(Mapped);
%map = Mapped.getGlobalTileMap();
Mapped.clearScene();
echo("  with its tile map: map alive " @ isObject(%map) @ ", getGlobalTileMap " @ Mapped.getGlobalTileMap());
Mapped.delete();
Beta.delete();
Gamma.delete();

echo("-- persistent fields: value -> read back");
%table = "layerSortMode3 -y axis" TAB "layerSortMode0 X AXIS" TAB "layerSortMode31 y axis"
   TAB "layerSortMode17 normal" TAB "layerSortMode5 Sideways" TAB "UseLayerSorting 0"
   TAB "UseLayerSorting true" TAB "DebugRendering 129" TAB "DebugRendering -1";
for (%i = 0; %i < getFieldCount(%table); %i++)
{
   %row = getField(%table, %i);
   %field = getWord(%row, 0);
   S.setFieldValue(%field, getWords(%row, 1));
   echo("  " @ %field @ " = \"" @ getWords(%row, 1) @ "\" -> \"" @ S.getFieldValue(%field) @ "\"");
}
echo("  DebugRendering -1: getDebugOn 7 " @ S.getDebugOn(7));
S.DebugRendering = 0;
%modes = "";
for (%i = 0; %i < 32; %i++)
   %modes = %modes SPC S.getFieldValue("layerSortMode" @ %i);
echo("  all 32:" @ %modes);
echo("  layerSortMode32 is no field: [" @ S.getFieldValue("layerSortMode32") @ "]");

echo("-- the configuration datablock");
datablock k2dSceneGraphDatablock(Forty) { containerBinSize = 40; containerBinCount = 16; useLayerSorting = false; };
new k2dSceneGraph(Configured) { config = Forty; };
echo("  UseLayerSorting " @ Configured.UseLayerSorting @ ", config " @ Configured.config);
Forty.useLayerSorting = true;
Configured.config = "";
echo("  after changing both: UseLayerSorting " @ Configured.UseLayerSorting);
datablock AudioDescription(NotTwoDimensional) { volume = 1; };
new k2dSceneGraph(Unconfigured) { config = NotTwoDimensional; };
echo("  config [" @ Unconfigured.config @ "], UseLayerSorting " @ Unconfigured.UseLayerSorting);
datablock k2dSceneObjectDatablock(ObjectConfig) { Layer = 3; };
new k2dSceneGraph(OtherConfig) { config = ObjectConfig; };
echo("  another 2-D datablock: config " @ OtherConfig.config @ ", UseLayerSorting " @ OtherConfig.UseLayerSorting);
Configured.delete();
Unconfigured.delete();
OtherConfig.delete();

echo("-- 100,000-character arguments");
%blanks = " ";
for (%i = 0; %i < 17; %i++)
   %blanks = %blanks @ %blanks;
%point = "12" @ getSubStr(%blanks, 0, 99996) @ "16";
%fives = "5";
for (%i = 0; %i < 17; %i++)
   %fives = %fives SPC %fives;
%modes = getSubStr(%fives, 0, 99996) @ " 7 6";
%name = "scene" @ getSubStr(strreplace(%fives, " ", "_"), 0, 99995);
echo("  lengths " @ strlen(%point) SPC strlen(%modes) SPC strlen(%name));
new k2dSceneObject(Far) { scenegraph = S; Position = "12 16"; };
echo("  pickPoint(\"12 ... 16\") " @ pickNames(S.pickPoint(%point)));
echo("  pickRadius(\"12 ... 16\", 1) " @ pickNames(S.pickRadius(%point, 1)));
echo("  pickRect(\"12 ... 16\", \"13 17\") " @ pickNames(S.pickRect(%point, "13 17")));
S.setConstantForce(%point);
echo("  setConstantForce(\"12 ... 16\") " @ S.getConstantForce());
S.DebugRendering = 0;
S.setDebugOn(%modes);
echo("  setDebugOn(\"5 5 ... 7 6\") " @ S.DebugRendering);
S.setDebugOff(%modes);
echo("  setDebugOff(\"5 5 ... 7 6\") " @ S.DebugRendering);
echo("  saveScene(\"scene5_5_...\") " @ S.saveScene(%name));
Far.delete();
S.delete();
quit();
