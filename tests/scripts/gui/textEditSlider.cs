// The numeric slider edit without a canvas: a text is parsed, held in
// "range" and shown through "format"; formats other than literal text, "%%"
// and one floating-point conversion show "%3.2f"; the shown text is never cut.
function shown(%range, %format, %text)
{
   if (isObject(Slider))
      Slider.delete();
   new GuiTextEditSliderCtrl(Slider) { range = %range; format = %format; };
   Slider.setText(%text);
   return Slider.getText();
}
echo("range 0 10, 12: " @ shown("0 10", "%3.2f", "12"));
echo("range 0 10, -3: " @ shown("0 10", "%3.2f", "-3"));
echo("range 0 10, 7.25: " @ shown("0 10", "%3.2f", "7.25"));
new GuiTextEditSliderCtrl(Defaults);
Defaults.setText("0.5");
echo("default range and format, 0.5: " @ Defaults.getText() @ " [" @ Defaults.format @ "] [" @ Defaults.range @
     "] [" @ Defaults.increment @ "]");
Defaults.setText("7");
echo("default range, 7: " @ Defaults.getText());

echo("-- accepted formats");
echo("%5.1f: [" @ shown("0 100", "%5.1f", "2.25") @ "]");
echo("%g: [" @ shown("0 100", "%g", "2.5") @ "]");
echo("x=%.1f%%: [" @ shown("0 100", "x=%.1f%%", "42") @ "]");
echo("%+08.3e: [" @ shown("0 100", "%+08.3e", "42") @ "]");
echo("a long literal: [" @ shown("0 100", "the value of this slider is now %f units", "1") @ "]");
echo("-- refused formats");
echo("%s: [" @ shown("0 100", "%s", "1") @ "]");
echo("%n: [" @ shown("0 100", "%n", "1") @ "]");
echo("%d: [" @ shown("0 100", "%d", "1") @ "]");
echo("%f %f: [" @ shown("0 100", "%f %f", "1") @ "]");
echo("%*f: [" @ shown("0 100", "%*f", "1") @ "]");
echo("%.999f: [" @ shown("0 100", "%.999f", "1") @ "]");
echo("%123f: [" @ shown("0 100", "%123f", "1") @ "]");
echo("%lf: [" @ shown("0 100", "%lf", "1") @ "]");
echo("plain: [" @ shown("0 100", "plain", "1") @ "]");
echo("trailing %: [" @ shown("0 100", "%f%", "1") @ "]");
quit();
