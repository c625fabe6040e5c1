// Building documents: new elements beside the top, comments at the top
// level, texts and CDATA sections added, read and removed, and the file
// that comes out.
function printUserFile(%name)
{
   %f = new FileObject();
   %f.openForRead(%name);
   while (!%f.isEOF())
      echo("| " @ %f.readLine());
   %f.delete();
}

%x = new SimXMLDocument();
%x.pushNewElement("first");
%x.addNewElement("second");
echo("top: " @ %x.elementValue());
%x.popElement();
echo("under it: " @ %x.elementValue());
%x.popElement();
echo("then: [" @ %x.elementValue() @ "]");

%x.pushChildElement(1);
%x.pushNewElement("child");
%x.addNewElement("sibling");
%x.addComment("made while sibling is the top");
%x.addText("words and  blanks");
echo("text: [" @ %x.getText() @ "] data: [" @ %x.getData() @ "]");
%x.removeText();
echo("removed: [" @ %x.getText() @ "]");
%x.addData("x & <y>");
%x.addText("after the data");
echo("data: [" @ %x.getData() @ "] text: [" @ %x.getText() @ "]");
%x.removeText();
echo("the first child is no text: [" @ %x.getData() @ "]");
%x.addHeader();
echo("saved: " @ %x.saveFile("built.xml"));
printUserFile("built.xml");

// Without an element, nothing is added.
%x.reset();
%x.addText("lost");
%x.addData("lost");
%x.setAttribute("lost", "1");
echo("nothing added: " @ %x.saveFile("empty.xml"));
printUserFile("empty.xml");

%x.delete();
quit();
