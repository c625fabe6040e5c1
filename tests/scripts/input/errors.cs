// Bindings that are refused, each with its message, leave the map as it was.
new ActionMap(E);
E.bind(gamepad, "w", f);
E.bind(keyboard, "nosuchkey", f);
E.bind(keyboard, "w", D, f);
E.bind(keyboard, "w", S, 2, f, g);
E.bindCmd(joystick0, "xaxis", "a();", "b();");
E.bindCmd(joystick0, "ypov2", "a();", "b();");
E.bindCmd(gamepad, "w", "", "");
E.bindCmd(keyboard, "nosuchkey", "", "");
E.bindObj(keyboard, "w", hit, NoSuchObject);
E.unbind(gamepad, "w");
echo("lines:");
E.save();
echo("end");
quit();
