// Walking a document: pushing children by name and by index (comments and
// text skipped), a failed sibling step leaving a null top, popping back, and
// reading comments by index.
%x = new SimXMLDocument();
echo("parse: " @ %x.parse("<r><a/><!--c--><b/>text<c/></r><!--after-->"));
echo("error: [" @ %x.getErrorDesc() @ "]");

%pushed = %x.pushFirstChildElement("r");
echo("push r: " @ %pushed @ " " @ %x.elementValue());
%pushed = %x.pushChildElement(2);
echo("child 2: " @ %pushed @ " " @ %x.elementValue());
%x.popElement();
%pushed = %x.pushChildElement(-5);
echo("child -5: " @ %pushed @ " " @ %x.elementValue());
%x.popElement();
%pushed = %x.pushChildElement(3);
echo("child 3: " @ %pushed @ " " @ %x.elementValue());

%pushed = %x.pushFirstChildElement("b");
echo("first named b: " @ %pushed @ " " @ %x.elementValue());
%stepped = %x.nextSiblingElement("zz");
echo("next zz: " @ %stepped @ " [" @ %x.elementValue() @ "]");
echo("on the null top: " @ %x.nextSiblingElement("") @ %x.pushFirstChildElement("") @ %x.pushChildElement(0)
   @ " [" @ %x.readComment(0) @ "]");
%x.popElement();
echo("popped back to: " @ %x.elementValue());

%pushed = %x.pushFirstChildElement("");
echo("first of any name: " @ %pushed @ " " @ %x.elementValue());
%stepped = %x.nextSiblingElement("");
echo("next of any name: " @ %stepped @ " " @ %x.elementValue());
%stepped = %x.nextSiblingElement("c");
echo("next named c: " @ %stepped @ " " @ %x.elementValue());
%x.popElement();

echo("r's nodes: [" @ %x.readComment(0) @ "] [" @ %x.readComment(1) @ "] [" @ %x.readComment(9) @ "]");
%x.popElement();
echo("top-level nodes: [" @ %x.readComment(0) @ "] [" @ %x.readComment(1) @ "]");
%x.popElement();
echo("popping an empty stack: [" @ %x.elementValue() @ "]");
%pushed = %x.pushChildElement(1);
echo("no second top-level element: " @ %pushed);

%x.delete();
quit();
