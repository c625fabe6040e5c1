// Picks by point, line, rectangle and radius: bins that repeat across the
// world, edges that only touch, both directions of a line, masks, invisible
// and excluded objects, the refused arguments, and a pick returning 2,000 ids.
new k2dSceneGraph(S);
k2dBeginScene(S);

function names(%ids)
{
   %text = "";
   for (%i = 0; %i < getWordCount(%ids); %i++)
      %text = %text SPC getWord(%ids, %i).getName();
   return "\"" @ trim(%text) @ "\"";
}

echo("-- repeating bins: objects at x 10 and 5130 share column 0");
new k2dSceneObject(Near) { Position = "10 0"; };
new k2dSceneObject(Far) { Position = "5130 0"; };
echo("  point 10 0: " @ names(S.pickPoint("10 0")));
echo("  point 5130 0: " @ names(S.pickPoint(5130, 0)));
echo("  point 2570 0: " @ names(S.pickPoint("2570 0")));
echo("  point 14.5 0: " @ names(S.pickPoint("14.5 0")) @ ", point 15 0 (area ends there): " @ names(S.pickPoint("15 0")));

echo("-- rectangles and radii against Near (5 -5 to 15 5)");
echo("  touching: " @ names(S.pickRect("15 -5", "25 5")) @ ", overlapping: " @ names(S.pickRect("14 -5 25 5")));
echo("  four numbers, corners swapped: " @ names(S.pickRect(25, 5, 14, -5)));
echo("  radius 3 at 20 0: " @ names(S.pickRadius("20 0", 3)) @ ", radius 6: " @ names(S.pickRadius(20, 0, 6)));
echo("  radius 0: " @ names(S.pickRadius("10 0", 0)));
Near.delete();
Far.delete();

echo("-- a line both ways over objects at 100 100 and 300 100");
new k2dSceneObject(Left) { Position = "100 100"; };
new k2dSceneObject(Right) { Position = "300 100"; };
echo("  rightwards: " @ names(S.pickLine("0 100", "400 100")));
echo("  leftwards: " @ names(S.pickLine("400 100 0 100")));
echo("  numbers, short of Right: " @ names(S.pickLine(0, 100, 200, 100)));

echo("-- layers, scene order, masks, invisible and excluded objects at 500 500");
new k2dSceneObject(Back) { Position = "500 500"; Layer = 1; };
new k2dSceneObject(Older) { Position = "500 500"; };
new k2dSceneObject(Newer) { Position = "500 500"; GraphGroup = 2; };
echo("  all: " @ names(S.pickPoint("500 500")));
echo("  layer mask 1: " @ names(S.pickPoint("500 500", -1, 1)));
echo("  group mask 4: " @ names(S.pickPoint(500, 500, 4)));
Older.Visible = false;
echo("  Older invisible: " @ names(S.pickPoint("500 500")) @ ", shown: " @ names(S.pickPoint("500 500", -1, -1, true)));
echo("  Newer excluded: " @ names(S.pickRect("495 495 505 505", -1, -1, true, Newer)));
echo("  bad exclude: " @ names(S.pickPoint("500 500", -1, -1, false, NoSuchObject)));
echo("  radius, bad exclude: " @ names(S.pickRadius("500 500", 5, -1, -1, false, NoSuchObject)));

echo("-- argument forms refused");
echo("  " @ names(S.pickPoint("1 2 3")));
echo("  " @ names(S.pickLine("1 2 3")));
echo("  " @ names(S.pickRect("1 2", 3)));
echo("  " @ names(S.pickRadius("1 2 3", 4)));

echo("-- 2,000 objects under one rectangle");
S.clearScene();
for (%i = 0; %i < 2000; %i++)
{
   %o = new k2dSceneObject() { Position = (%i % 50) * 4 SPC mFloor(%i / 50) * 4; };
   $made[%i] = %o;
}
%ids = S.pickRect("-10 -10", "210 170");
for (%i = 0; %i < getWordCount(%ids); %i++)
   $found[getWord(%ids, %i)] = true;
%missing = 0;
for (%i = 0; %i < 2000; %i++)
   if (!$found[$made[%i]])
      %missing++;
echo("  " @ getWordCount(%ids) @ " ids, " @ %missing @ " objects missing");
quit();
