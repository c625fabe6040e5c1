// Colour pickers and sliders without a canvas: the selector held inside
// each mode's area, the picked and base colours as values (a "setValue"
// with fewer than four numbers keeps the rest), and the slider's value
// clamped but not snapped by "setValue", its variable following it, an
// empty range giving its minimum.
new GuiControlProfile(GuiDefaultProfile);

function selector(%mode, %at)
{
   %picker = new GuiColorPickerCtrl() { DisplayMode = %mode; };
   %picker.setSelectorPos(%at);
   echo(%mode @ " (" @ %picker.extent @ ") " @ %at @ " -> " @ %picker.getSelectorPos());
   %picker.delete();
}
selector("HorizColor", "500 500");
selector("HorizColor", "-5 -5");
selector("HorizColor", "70 10");
selector("Dropper", "-5 -5");
selector("Dropper", "500 500");

new GuiColorPickerCtrl(Hue) { DisplayMode = "HorizColor"; };
echo("new HorizColor: " @ Hue.getValue());
new GuiColorPickerCtrl(Swatch);
echo("Pallet: " @ Swatch.DisplayMode @ " " @ Swatch.getValue());
Swatch.setValue("0.5 0.25 1 1");
echo("four numbers: " @ Swatch.getValue());
Swatch.setValue("0.2 0.3");
echo("two numbers: " @ Swatch.getValue() @ " BaseColor " @ Swatch.BaseColor);

echo("-- slider");
new GuiSliderCtrl(Volume) { range = "0 1"; ticks = 10; variable = "$sv"; };
Volume.setValue(1.5);
echo("1.5: " @ Volume.getValue() SPC $sv);
Volume.setValue(0.123);
echo("0.123: " @ Volume.getValue() SPC $sv);
Volume.setValue(-3);
echo("-3: " @ Volume.getValue() SPC $sv);
new GuiSliderCtrl(Flat) { range = "5 5"; };
Flat.setValue(7);
echo("range 5 5, 7: " @ Flat.getValue());
echo("fields: " @ Volume.range @ " | " @ Volume.ticks @ " | " @ Volume.value);
quit();
