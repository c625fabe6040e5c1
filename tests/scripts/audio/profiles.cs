// AudioProfile: its defaults, and its pointer fields given a datablock's name
// or id, an empty text, a missing name, or an object of another class.
datablock AudioDescription(Plain) { note = "defaults"; };
datablock AudioSampleEnvironment(Muffled) { note = "defaults"; };
datablock AudioEnvironment(Hall) { note = "defaults"; };
new ScriptObject(NotABlock);

datablock AudioProfile(Defaults) { note = "defaults"; };
echo("defaults: [" @ Defaults.filename @ "] [" @ Defaults.description @ "] [" @ Defaults.environment @ "] "
     @ Defaults.preload);

datablock AudioProfile(Door)
{
   filename = "sounds/Door Open.wav";
   description = Plain;
   environment = Muffled;
   preload = true;
};
echo("by name: " @ Door.filename SPC (Door.description == Plain.getId()) SPC
     (Door.environment == Muffled.getId()) SPC Door.preload);

Door.description = Plain.getId();
echo("by id: " @ (Door.description == Plain.getId()));
Door.description = "";
echo("empty: [" @ Door.description @ "]");

Door.description = "NoSuchThing";
echo("missing: [" @ Door.description @ "]");
Door.description = Hall;
echo("datablock of another class: [" @ Door.description @ "]");
Door.environment = NotABlock;
echo("object of another class: [" @ Door.environment @ "]");
Door.environment = 99999;
echo("unknown id: [" @ Door.environment @ "]");

// A deleted datablock leaves no dangling field behind.
Door.environment = Muffled;
Muffled.delete();
echo("after deleting it: [" @ Door.environment @ "]");
quit();
