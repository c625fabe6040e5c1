// Profiles: a field naming a profile before and after "GuiDefaultProfile"
// exists, the copy of the default into new profiles (all but
// "mouseOverSelected"), the named font colours on the colour table,
// "justify" names, "setProfile" with a non-profile, the missing-bitmap error
// for the first user only and none without a bitmap, and where profiles and
// cursors live.
new GuiControl(Early) { Profile = "NoSuchProfile"; };
echo("no default yet: '" @ Early.Profile @ "'");

new GuiControlProfile(GuiDefaultProfile) { fillColor = "1 2 3 4"; tab = 1; mouseOverSelected = 1; border = 3;
   fontColors[2] = "5 6 7 8"; justify = "center"; bitmap = "missing/picture"; };
new GuiControlProfile(P2) {};
echo("copy: " @ P2.fillColor @ "|" @ P2.tab @ "|" @ P2.mouseOverSelected @ "|" @ P2.border @ "|" @ P2.fontColorNA
     @ "|" @ P2.justify @ "|" @ P2.bitmap);
P2.fontColors[1] = "9 9 9 9";
echo("fontColorHL " @ P2.fontColorHL);
P2.fontColorLinkHL = "4 4 4 4";
echo("fontColors[5] " @ P2.fontColors[5]);
for (%i = 0; %i < 4; %i++)
{
   P2.justify = getWord("left center right nonsense", %i);
   echo("justify " @ getWord("left center right nonsense", %i) @ " reads " @ P2.justify);
}

new GuiControl(Later) { Profile = "NoSuchProfile"; };
echo("unknown name: " @ Later.Profile);
echo("-- two users of one profile: the bitmap error comes once");
new GuiControlProfile(Pictured) { bitmap = "missing/other"; };
new GuiControl(UserA) { Profile = "Pictured"; };
new GuiControl(UserB) { Profile = "Pictured"; };
echo("-- a profile without a bitmap has nothing to load");
new GuiControlProfile(NoPicture) { bitmap = ""; fontType = "DejaVu Sans"; fontSize = 12; };
new GuiControl(Plain) { Profile = "NoPicture"; };
echo("-- setProfile");
UserA.setProfile(NotAProfile);
new ScriptObject(NotAProfile);
UserA.setProfile(NotAProfile);
echo("after non-profiles: " @ UserA.Profile);
UserA.setProfile(P2);
echo("after setProfile(P2): " @ UserA.Profile);

new GuiCursor(Arrow) { bitmapName = "cursors/arrow"; hotSpot = "1 2"; renderOffset = "0.5 0.25"; };
echo("cursor " @ Arrow.bitmapName @ "|" @ Arrow.hotSpot @ "|" @ Arrow.renderOffset);
echo("in GuiDataGroup: " @ GuiDataGroup.isMember(P2) @ GuiDataGroup.isMember(Arrow) @ GuiDataGroup.isMember(UserA)
     @ ", in GuiGroup: " @ GuiGroup.isMember(UserA));
quit();
