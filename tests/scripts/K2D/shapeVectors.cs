// Shape vectors: the polygon's vertices from custom points and primitives,
// the refusals that keep the polygon, scale and colours as they were, the
// fill colour's British spelling, and the settings through the fields, a
// state copy (points to five decimals) and a scene file (colours to a byte).
new k2dSceneGraph(S);
k2dBeginScene(S);

%v = new k2dShapeVector(Shape);
echo("-- polygon");
echo("empty: \"" @ %v.getPoly() @ "\"");
%v.setPolyCustom(3, "0 -1 1 1 -1 1");
echo("custom: \"" @ %v.getPoly() @ "\"");
// Every point as long as a point's text can be: the list comes back whole.
%v.setPolyCustom(3, "-0.5 -1 -1 -0.5 -0.25 -0.75");
echo("all negative: \"" @ %v.getPoly() @ "\"");
for (%n = 1; %n <= 5; %n++)
{
   %v.setPolyPrimitive(%n);
   echo("primitive " @ %n @ ": \"" @ %v.getPoly() @ "\"");
}

echo("-- refusals keep the polygon");
%v.setPolyCustom(2, "0.5 0.5 -0.5 -0.5");
%v.setPolyPrimitive(0);
%v.setPolyCustom(0, "");
%v.setPolyCustom(2, "1.2 0 0 0");
%v.setPolyCustom(2, "0 -1.5 0 0");
%v.setPolyCustom(2, "0 0 1");
%v.setPolyScale("1.5 1");
%v.setPolyScale("0 1");
%v.setPolyScale("");
%v.PolyList = "0 0 1";
echo("kept: \"" @ %v.getPoly() @ "\"");

echo("-- colours");
echo("defaults: " @ %v.getLineColor() @ " / " @ %v.getFillColor() @ " / fill " @ %v.getFillMode());
%v.setLineColor("1 0");
%v.setFillColor("");
echo("kept: " @ %v.getLineColor() @ " / " @ %v.getFillColor());
%v.setFillColour("1 0 0");
echo("setFillColour: " @ %v.getLineColor() @ " / " @ %v.getFillColor());
%v.setFillColor("0 1 0 0.25");
%v.setLineColour("0 0 1");
%v.setLineAlpha(0.5);
%v.setFillMode(true);
echo("set: " @ %v.getLineColor() @ " / " @ %v.getFillColor() @ " / fill " @ %v.getFillMode());
%v.setFillAlpha(0.75);
echo("fill alpha: " @ %v.getFillColor());

echo("-- fields");
%f = new k2dShapeVector(Fielded) { PolyList = "0 -1 1 1 -1 1"; FillMode = 1; FillColor = "0 0 1 0.5"; LineColor = "1 1 0"; };
echo("PolyList: " @ %f.PolyList);
echo("getPoly: \"" @ %f.getPoly() @ "\"");
echo("FillColor: " @ %f.FillColor @ "; LineColor: " @ %f.LineColor @ "; FillMode: " @ %f.FillMode);

echo("-- state copy");
%f.setPolyCustom(3, "0.123456 -1 1 0.999999 -0.333333 0.5");
%c = %f.cloneWithBehaviors();
echo("points: \"" @ %c.getPoly() @ "\"");
echo("colours: " @ %c.getLineColor() @ " / " @ %c.getFillColor() @ " / fill " @ %c.getFillMode());

echo("-- scene file");
S.clearScene(true);
%s = new k2dShapeVector(Saved) { Size = "4 2"; FillMode = 1; };
%s.setPolyCustom(4, "-1 -1 0.5 -0.25 1 1 -0.75 0.125");
%s.setPolyScale("0.5 0.25");
%s.setLineColor("0.1 0.2 0.3 0.4");
%s.setFillColor("0.9 0.8 0.7 0.6");
echo("saveScene: " @ S.saveScene("shapeVectors.scene"));
S.clearScene(true);
echo("loadScene: " @ S.loadScene("shapeVectors.scene"));
%l = S.getSceneObject(0);
echo(%l.getClassName() @ " \"" @ %l.getPoly() @ "\"");
echo("colours: " @ %l.getLineColor() @ " / " @ %l.getFillColor() @ " / fill " @ %l.getFillMode());
quit();
