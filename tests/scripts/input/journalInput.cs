// Input events played back from a journal fire the bindings of the global map
// and of a pushed map; each line says at which simulation time it fired.
function note(%what, %value)
{
   echo(getSimTime() @ ": " @ %what SPC %value);
}
function forward(%value) { note("forward", %value); }
function sprint(%value) { note("sprint", %value); }
function fire(%value) { note("fire", %value); }
function look(%value) { note("look", %value); }
function steer(%value) { note("steer", %value); }

GlobalActionMap.bind(keyboard, "w", forward);
GlobalActionMap.bind(keyboard, "shift w", sprint);
new ActionMap(Play);
Play.bindCmd(keyboard, "space", "note(jump, down);", "note(jump, up);");
Play.bind(joystick0, "button0", fire);
Play.bind(joystick0, "upov", R, look);
Play.bind(joystick0, "xaxis", DIS, "-0.1 0.1", 2, steer);
Play.push();

playJournal("input.jnl");
schedule(1500, 0, quit);
