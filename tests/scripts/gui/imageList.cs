// The image list's ids: a picture that doesn't load gives -1 and nothing is
// kept, each insertion of one path gets an id of its own, look-ups ignore
// letter case and answer ids (not positions), removed ids are gone, and ids
// start again at 1 after clear.
new GuiImageList(Icons);
echo("nosuch: " @ Icons.insert("nosuch") SPC Icons.count());
echo("empty: " @ Icons.insert(""));
echo("twice: " @ Icons.insert("icon") SPC Icons.insert("icon.png") SPC Icons.count());
echo("getIndex: " @ Icons.getIndex("ICON") SPC Icons.getIndex("Icon.PNG") SPC Icons.getIndex("other"));
echo("getImage: " @ Icons.getImage(1) @ "|" @ Icons.getImage(2) @ "|" @ Icons.getImage(3) @ "|");
echo("remove: " @ Icons.remove(1) SPC Icons.remove(1) SPC Icons.count());
echo("after remove: " @ Icons.getIndex("icon.png") SPC Icons.getImage(1) @ "|" @ Icons.getImage(2));
echo("clear: " @ Icons.clear() SPC Icons.count() SPC Icons.insert("icon"));
Icons.delete();
quit();
