// The scene object's collision methods as a table: each row is a call, then
// the getters that show what it left; refused forms print their message and
// change nothing. Ends with the casts.
new k2dSceneGraph(HitScene);
k2dBeginScene(HitScene);
new k2dSceneObject(Hit);
new k2dSceneObject(Other) { Layer = 7; GraphGroup = 3; };

exec("scriptRows.cs");

// Getters answer the flags in effect: each is 0 while its suppression holds.
$flags = "Hit.getCollisionActive() @ \" / \" @ Hit.getCollisionActiveSend() SPC Hit.getCollisionActiveReceive() @ \" | \" @ Hit.getCollisionPhysics() @ \" / \" @ Hit.getCollisionPhysicsSend() SPC Hit.getCollisionPhysicsReceive()";
$row[0] = "Hit.setCollisionActive(1, 0);"          TAB $flags;
$row[1] = "Hit.setCollisionActiveReceive(1);"      TAB $flags;
$row[2] = "Hit.setCollisionActiveSend(0);"         TAB $flags;
$row[3] = "Hit.setCollisionActiveSend(1); Hit.setCollisionSuppress(1);" TAB $flags;
$row[4] = "Hit.setCollisionSuppress(0); Hit.setCollisionPhysics(0, 1);" TAB $flags;
$row[5] = "Hit.setCollisionPhysicsSend(1);"        TAB $flags;
$row[6] = "Hit.setCollisionPhysicsReceive(0);"     TAB $flags;
$row[7] = "Hit.setCollisionPhysics(1, 1); Hit.setPhysicsSuppress(1);" TAB $flags;
// While suppressed, the direction not named keeps its effective value (0).
$row[8] = "Hit.setCollisionPhysicsSend(1);"        TAB $flags;
$row[9] = "Hit.setPhysicsSuppress(0);"             TAB $flags;
runRows("flags");

$masks = "Hit.getCollisionMasks() @ \" | groups \" @ Hit.getCollisionGroups() @ \" | layers \" @ Hit.getCollisionLayers()";
$row[0] = "Hit.setCollisionMasks(5);"                    TAB $masks;
$row[1] = "Hit.setCollisionMasks(6, 9);"                 TAB $masks;
$row[2] = "Hit.setCollisionGroups(\"\");"                TAB $masks;
$row[3] = "Hit.setCollisionGroups(\"0 31\");"            TAB $masks;
$row[4] = "Hit.setCollisionGroups(4, 2, 32, -1);"        TAB $masks;
$row[5] = "Hit.setCollisionLayers(\"0 5\");"             TAB $masks;
$row[6] = "Hit.setCollisionLayers(\"\", 3);"             TAB $masks;
$row[7] = "Hit.setCollisionLayers(\"0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31\");" TAB $masks;
$row[8] = "Hit.setCollisionMasks(1, 1); Hit.setCollisionAgainst(Other);"       TAB $masks;
$row[9] = "Hit.setCollisionAgainst(Other, true);"        TAB $masks;
$row[10] = "Hit.setCollisionAgainst(NoSuchObject);"      TAB $masks;
$row[11] = "Hit.setCollisionAgainst(HitScene, true);"    TAB $masks;
runRows("masks");

$shape = "Hit.getCollisionDetection() SPC Hit.getCollisionResponse() SPC Hit.getCollisionCircleSuperscribed() SPC Hit.getCollisionMaxIterations()";
$row[0] = "Hit.setCollisionDetection(circle);"     TAB $shape;
$row[1] = "Hit.setCollisionDetection(OVAL);"       TAB $shape;
$row[2] = "Hit.setCollisionResponse(bounce);"      TAB $shape;
$row[3] = "Hit.setCollisionResponse(\"\");"        TAB $shape;
$row[4] = "Hit.setCollisionCircleSuperscribed(1);" TAB $shape;
$row[5] = "Hit.setCollisionMaxIterations(4);"      TAB $shape;
runRows("shape");

$limit = "Hit.getWorldLimit()";
$row[0] = "Hit.setWorldLimit(CLAMP);"                      TAB $limit;
$row[1] = "Hit.setWorldLimit(clamp, \"0 0 100 50\");"      TAB $limit;
$row[2] = "Hit.setWorldLimit(RIGID, \"-1 -2\", \"3 4\", true);" TAB $limit;
$row[3] = "Hit.setWorldLimit(BOUNCE, -5, -6, 7, 8);"       TAB $limit;
$row[4] = "Hit.setWorldLimit(KILL, -5, -6, 7, 8, 1);"      TAB $limit;
$row[5] = "Hit.setWorldLimit(STICKY, \"0 0\", 1);"         TAB $limit;
$row[6] = "Hit.setWorldLimit(NULL, 1, 2, 3);"              TAB $limit;
$row[7] = "Hit.setWorldLimit(OFF);"                        TAB $limit;
runRows("world limit");

echo("-- casts");
Hit.setCollisionActive(1, 0);
Hit.setCollisionPhysics(1, 1);
Hit.setCollisionDetection(POLYGON);
Hit.setCollisionMasks(-1, -1);
Hit.setPosition(0, 0);
Hit.setSize(2, 2);
Hit.setLinearVelocity(10, 0);
echo("  nothing ahead: \"" @ Hit.castCollision(1) @ "\" \"" @ Hit.castCollisionList(1) @ "\"");
new k2dSceneObject(CastNear) { Position = "5 0"; Size = "2 2"; CollisionActiveReceive = 1; };
new k2dSceneObject(CastFar) { Position = "8 0"; Size = "2 2"; CollisionActiveReceive = 1; };
%first = Hit.castCollision(1);
echo("  first: " @ getWord(%first, 0).getName() SPC getWords(%first, 1));
%list = Hit.castCollisionList(1);
echo("  list: " @ getWord(%list, 0).getName() SPC getWord(%list, 1).getName() @ ", " @ getWordCount(%list) @ " ids");
echo("  too short: \"" @ Hit.castCollision(0.1) @ "\"");
echo("  unmoved: " @ Hit.getPosition() @ " v " @ Hit.getLinearVelocity());
quit();
