// Shape constructors add their sequence files to their base shape when they
// are declared, from the game's own folder so that "~/" names it.
exec("game/constructors.cs");
quit();
