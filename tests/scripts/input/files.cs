// Input-binding files: what save writes, appending a second map, executing
// the file to re-create the maps (commands with quotes and backslashes, odd
// function names, bound objects), and a path outside the game's folders.
function printFile(%name)
{
   %file = new FileObject();
   %file.openForRead(%name);
   while (!%file.isEOF())
      echo("| " @ %file.readLine());
   %file.close();
   %file.delete();
}

// Every answer the map gives about its keys.
function describe(%map)
{
   %keys = "w q e x f g";
   %text = "";
   for (%i = 0; %i < getWordCount(%keys); %i++)
      %text = %text @ getWord(%keys, %i) @ "=" @ %map.getCommand(keyboard, getWord(%keys, %i)) @ ";";
   %text = %text @ "xaxis=" @ %map.getCommand(joystick0, "xaxis") @ "," @ %map.getScale(joystick0, "xaxis")
      @ "," @ %map.getDeadZone(joystick0, "xaxis") @ ";" @ %map.getBinding(forward);
   return strreplace(%text, "\t", "<tab>");
}

new ScriptObject(Player);
new ActionMap(M);
M.bind(keyboard, "w", forward);
M.bindCmd(keyboard, "q", "echo(\"say \\\"hi\\\" \\\\ there\");", "echo('bye');");
M.bind(keyboard, "e", "Ns::fn");
M.bind(keyboard, "x", "true");
M.bind(joystick0, "xaxis", DIS, "-0.1 0.1", 2, steer);
M.bindObj(keyboard, "f", fire, Player);
M.bindObj(keyboard, "g", use, new ScriptObject(""));
%gone = new ScriptObject();
M.bindObj(keyboard, "h", use, %gone);
%gone.delete();
%before = describe(M);

M.save("binds.cs");
new ActionMap("N");
N.bindCmd(keyboard, "a", "", "");
N.save("binds.cs", true);
printFile("binds.cs");

M.delete();
N.delete();
exec("binds.cs");
echo("maps again: " @ isObject(M) SPC isObject(N) SPC M.getGroup().getName());
echo("same answers: " @ (describe(M) $= %before));
echo(describe(M));
echo("gone object's key: [" @ M.getCommand(keyboard, "h") @ "]");
M.save();

M.save("../out.cs");
echo("outside written: " @ isFile("../out.cs"));
quit();
