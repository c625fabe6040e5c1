// Each base shape is its own copy of the cube, so each case starts from the
// cube's own sequences.

// The fields up to the first empty one are imported: "sprint" is run.seq's
// sequence renamed, and sequence2 is never read.
datablock QSShapeConstructor(C1) { baseShape = "~/s/base.qsf"; sequence0 = "~/s/run.seq sprint"; sequence2 = "~/s/jump.seq"; };
echo("C1: " @ isObject(C1) SPC C1.baseShape SPC "[" @ C1.sequence0 @ "] [" @ C1.sequence1 @ "] [" @ C1.sequence2 @ "]");

// A second constructor on that shape finds it done and imports nothing.
datablock QSShapeConstructor(Again) { baseShape = "~/s/base.qsf"; sequence0 = "~/s/none.seq"; };
echo("Again: " @ isObject(Again));

// A missing file fails the declaration after the later fields are tried.
datablock QSShapeConstructor(C2) { baseShape = "~/s/other.qsf"; sequence0 = "~/s/none.seq"; sequence1 = "~/s/jump.seq"; };
echo("C2: " @ isObject(C2));

// A bad file stops the import at once; what came before it stays.
datablock QSShapeConstructor(Bad) { baseShape = "~/s/third.qsf"; sequence0 = "~/s/jump.seq"; sequence1 = "~/s/bad.seq"; };
echo("Bad: " @ isObject(Bad));

// A path alone keeps the name the file gave.
datablock QSShapeConstructor(PathOnly) { baseShape = "~/s/fourth.qsf"; sequence0 = "~/s/jump.seq"; };
echo("PathOnly: " @ isObject(PathOnly));

// A base shape that isn't there fails with no text of its own.
datablock QSShapeConstructor(NoBase) { baseShape = "~/s/nobase.qsf"; };
echo("NoBase: " @ isObject(NoBase));

// What each shape plays now.
new k2dShape3D(Player);
function plays(%shape, %sequence)
{
   Player.setShape(%shape);
   echo(%shape SPC %sequence @ ": " @ Player.playAnimation(%sequence));
}
plays("game/s/base.qsf", "sprint");
plays("game/s/base.qsf", "jump");
plays("game/s/other.qsf", "jump");
plays("game/s/third.qsf", "jump");
plays("game/s/fourth.qsf", "jump");
Player.delete();
