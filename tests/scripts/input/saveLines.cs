// The binding lines save() prints: every modifier prefix, the flags in the
// order bind reads them with the dead zone and the scale, and command pairs.
function bindPrefixes()
{
   %words = "shift ctrl shift-ctrl alt shift-alt ctrl-alt shift-ctrl-alt opt shift-opt ctrl-opt shift-ctrl-opt"
      SPC "cmd-opt cmd-shift-opt cmd-ctrl-opt cmd-shift-ctrl-opt";
   for (%i = 0; %i < getWordCount(%words); %i++)
      P.bind(keyboard, getWord(%words, %i) SPC "f" @ (%i + 1), f);
}

new ActionMap(P);
bindPrefixes();
P.save();

new ActionMap(V);
V.bind(joystick0, "xaxis", DIS, "-0.1 0.1", 2, steer);
V.bind(keyboard, "b", r, f);
V.bind(keyboard, "c", "ISR", 0.5, f);
V.bind(keyboard, "d", D, "0.25 0.75", f);
V.bind(mouse0, "yaxis", i, look);
V.bind(keyboard, "e", "x", f);
V.bind(mouse0, "zaxis", "");
V.bindCmd(keyboard, "space", "jump();", "");
V.bindCmd(keyboard, "g", "", "land();");
V.save();

// Binding a key again replaces its binding in place.
V.bind(keyboard, "b", g);
V.bindCmd(keyboard, "c", "a();", "b();");
V.unbind(keyboard, "d");
V.save();
quit();
