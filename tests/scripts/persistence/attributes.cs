// Attributes: walking them both ways, past the ends, values as numbers,
// re-set values keeping their place, new ones going last, and long values
// coming back whole.
function walkForward(%x)
{
   %line = "";
   for (%name = %x.firstAttribute(); %name !$= ""; %name = %x.nextAttribute())
      %line = %line @ %name @ "=" @ %x.attribute(%name) @ " ";
   return %line @ "| past the end: [" @ %x.nextAttribute() @ "]";
}

function walkBack(%x)
{
   %line = "";
   for (%name = %x.lastAttribute(); %name !$= ""; %name = %x.prevAttribute())
      %line = %line @ %name @ " ";
   return %line @ "| past the start: [" @ %x.prevAttribute() @ "]";
}

%x = new SimXMLDocument();
%x.parse("<a one='1' two=\"2.5\" three=x/><empty/>");
%x.pushFirstChildElement("a");
echo("forward: " @ walkForward(%x));
echo("back: " @ walkBack(%x));

%x.setAttribute("two", "-22.75");
%x.setAttribute("four", "4");
echo("after setting: " @ walkForward(%x));
echo("numbers: " @ %x.attributeF32("two") @ " " @ %x.attributeS32("two") @ " " @ %x.attributeS32("one")
   @ " " @ %x.attributeS32("three") @ " " @ %x.attributeF32("missing"));
echo("exists: " @ %x.attributeExists("three") @ %x.attributeExists("missing") @ " [" @ %x.attribute("missing") @ "]");

// The current attribute stays where it was when a value is re-set.
%x.firstAttribute();
%x.nextAttribute();
%x.setAttribute("two", "again");
echo("after re-setting the current one: " @ %x.nextAttribute());

%x.popElement();
%x.pushChildElement(1);
echo("an element without attributes: [" @ %x.firstAttribute() @ "] [" @ %x.lastAttribute() @ "] ["
   @ %x.nextAttribute() @ "]");

%long = "";
for (%i = 0; %i < 200; %i++)
   %long = %long @ "0123456789";
%x.setAttribute("long", %long);
echo("long value: " @ strlen(%x.attribute("long")) @ " " @ (%x.attribute("long") $= %long));
%x.parse("<b v='" @ %long @ "'/>");
%x.pushFirstChildElement("b");
echo("long parsed value: " @ strlen(%x.attribute("v")) @ " " @ (%x.attribute("v") $= %long));

%x.delete();
quit();
