// The objects start-up makes, and how they are found.
echo(nameToID(RootGroup) SPC nameToID(ActiveActionMapSet) SPC nameToID(GuiGroup) SPC nameToID(ChunkFileGroup)
     SPC nameToID(BehaviorSet) SPC nameToID(DataBlockGroup));
echo(isObject("0") SPC isObject("") SPC isObject(1099) SPC isObject("/GuiGroup"));
echo(DataBlockGroup.getClassName() SPC GuiGroup.getClassName() SPC BehaviorSet.getClassName());
echo(RootGroup.getCount() SPC GuiGroup.getGroup() SPC RootGroup.getGroup());
echo(nameToID("/GuiGroup") SPC nameToID("RootGroup/GuiGroup") SPC nameToID("1099") SPC nameToID("nobody"));

// A name equal to the class name is reported, and the object is made all the same.
%o = new SimObject(SimObject);
echo("made: " @ isObject(%o) @ " named: " @ %o.getName());
%o.delete();
echo("gone: " @ isObject(%o));

echo(enumerateConsoleClasses("SimSet"));
echo("[" @ enumerateConsoleClasses("NoSuchClass") @ "]");
quit();
