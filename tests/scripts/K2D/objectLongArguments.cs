// Arguments of 100,000 characters to each family of argument readers: a
// point, a list of layers, a polygon, a file name and a colour. Each is read
// whole (its elements sit at both ends) or refused with its method's message.
new k2dSceneGraph(LongScene);
k2dBeginScene(LongScene);
new k2dSceneObject(Long);

// count characters of text repeated.
function repeatText(%text, %count)
{
   %out = %text;
   while (strlen(%out) * 2 <= %count * strlen(%text))
      %out = %out @ %out;
   while (strlen(%out) < %count * strlen(%text))
      %out = %out @ getSubStr(%out, 0, %count * strlen(%text) - strlen(%out));
   return %out;
}

%blanks = repeatText(" ", 99990);
%digits = repeatText("7", 100000);

echo("-- point");
Long.setPosition("3" @ %blanks @ "4");
echo("  spread out: " @ Long.getPosition());
Long.setPosition(%digits);
Long.setPosition(repeatText("1 ", 50000));
echo("  after refusals: " @ Long.getPosition());

echo("-- layers");
Long.setCollisionLayers(repeatText("5 ", 50000));
echo("  repeated 5: " @ Long.getCollisionLayers());
Long.setCollisionLayers("2" @ %blanks @ "30");
echo("  spread out: " @ Long.getCollisionLayers());

echo("-- polygon");
Long.setCollisionPolyCustom(3, "0 1" @ %blanks @ "1 -1 -1 -1");
echo("  spread out: " @ Long.getCollisionPoly());
Long.setCollisionPolyCustom(3, "0 -1", "1 1", "-1" @ %blanks @ "1");
echo("  spread out vertex: " @ Long.getCollisionPoly());
Long.setCollisionPolyCustom(3, repeatText("1 ", 50000));
Long.setCollisionPolyCustom(3, "0 1", "1 -1", %digits);
echo("  after refusals: " @ Long.getCollisionPoly());

echo("-- file name");
echo("  saveCopy " @ Long.saveCopy(%digits @ ".obj"));
echo("  loadCopy " @ Long.loadCopy(%digits @ ".obj"));

echo("-- colour");
Long.setBlendColour("0.5" @ %blanks @ "0.25 1");
echo("  spread out: " @ Long.getBlendColour());
Long.setBlendColour(%digits);
Long.setBlendColour(repeatText("1 ", 50000));
echo("  after refusals: " @ Long.getBlendColour());
quit();
