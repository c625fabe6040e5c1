// Errors stay until they are cleared, whatever is parsed after them; a
// document left open keeps what was read.
%x = new SimXMLDocument();
echo(%x.parse(""));
echo(%x.getErrorDesc());
%x.parse("<a/>");
echo("after a good parse: " @ %x.getErrorDesc());
%x.clearError();
echo("cleared: [" @ %x.getErrorDesc() @ "]");
%x.parse("<a><b/>");
echo(%x.getErrorDesc());
%x.pushFirstChildElement("a");
%x.pushFirstChildElement("");
echo("a still holds: " @ %x.elementValue());
%x.delete();
quit();
