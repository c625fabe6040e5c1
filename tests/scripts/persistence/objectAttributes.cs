// An object's fields as elements: its name, then one Property child per
// plain field in the class's order, with the field's type and its text
// written whole, escapes and all.
%long = "";
for (%i = 0; %i < 150; %i++)
   %long = %long @ "abcdefghij";
new ScriptObject(Described)
{
   internalName = "say \"hi\"\t" @ %long;
   class = "DescribedClass";
};

%x = new SimXMLDocument();
%x.pushNewElement("object");
%x.setObjectAttributes("Described");
%x.setObjectAttributes("NoSuchObject");
%x.setObjectAttributes("");
echo("Name: " @ %x.attribute("Name"));
for (%found = %x.pushFirstChildElement("Property"); %found; %found = %x.nextSiblingElement("Property"))
{
   %data = %x.attribute("data");
   echo(%x.attribute("name") @ " " @ %x.attribute("type") @ " " @ strlen(%data) @ " " @ getSubStr(%data, 0, 20));
}
%x.popElement();

// An unnamed object has an empty name.
%unnamed = new ScriptObject();
%x.addNewElement("unnamed");
%x.setObjectAttributes(%unnamed);
echo("unnamed: [" @ %x.attribute("Name") @ "] exists: " @ %x.attributeExists("Name"));

%x.saveFile("object.xml");
%y = new SimXMLDocument();
%y.loadFile("object.xml");
%y.pushFirstChildElement("object");
%y.pushFirstChildElement("Property");
%y.nextSiblingElement("Property");
%written = "say \\\"hi\\\"\\t" @ %long;
echo("read back whole: " @ (%y.attribute("data") $= %written));

%x.delete();
%y.delete();
quit();
