// "./data.xml" in this script names the file beside it.
function loadBeside(%x)
{
   %loaded = %x.loadFile("./data.xml");
   %x.pushChildElement(0);
   return "./data.xml: " @ %loaded @ " " @ %x.attribute("where");
}
