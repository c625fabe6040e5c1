// getCommand, getBinding and the value queries, on bound and unbound keys.
function show(%text)
{
   echo("[" @ strreplace(%text, "\t", "<tab>") @ "]");
}

new ActionMap(Q);
Q.bindCmd(keyboard, "w", "echo(1);", "");
Q.bind(keyboard, "up", move);
Q.bind(keyboard, "shift x", move);
Q.bind(joystick0, "xaxis", DIS, "-0.1 0.1", 2, steer);
Q.bind(keyboard, "y", ctrlMove);

show(Q.getCommand(keyboard, "w"));
show(Q.getCommand(keyboard, "up"));
show(Q.getCommand(keyboard, "q"));
show(Q.getBinding(move));
show(Q.getBinding(MOVE));
show(Q.getBinding(nothing));

echo(Q.isInverted(joystick0, "xaxis") SPC Q.getScale(joystick0, "xaxis") SPC Q.getDeadZone(joystick0, "xaxis"));
echo(Q.isInverted(keyboard, "up") SPC Q.getScale(keyboard, "up") SPC Q.getDeadZone(keyboard, "up"));
show(Q.isInverted(keyboard, "q"));
show(Q.getScale(keyboard, "q"));
show(Q.getDeadZone(keyboard, "q"));
show(Q.getScale(gamepad, "up"));

new ActionMap(R);
R.bind(keyboard, "w", move);
R.bind(keyboard, "up", move);
show(R.getBinding(move));
quit();
