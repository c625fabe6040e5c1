// Message vectors filled from script: counts, texts and tags after pushes at
// both ends, insertion at and past the end, out-of-range reads and pops with
// their errors, the tag look-ups, the refused one-argument push, and the dump
// file (header, count, escaped lines, "\r\n" ends) in the per-user folder.
new MessageVector(Chat);
Chat.pushBackLine("a", 1);
Chat.pushBackLine("b", 2);
Chat.pushFrontLine("z");
echo("after pushes: " @ Chat.getNumLines() SPC Chat.getLineText(0) SPC Chat.getLineTag(0) @ " | " @
     Chat.getLineText(1) SPC Chat.getLineTag(1) @ " | " @ Chat.getLineText(2) SPC Chat.getLineTag(2));
echo("insert at the count: " @ Chat.insertLine(3, "end", 7) SPC Chat.getLineText(3));
echo("insert past the count: " @ Chat.insertLine(5, "never") SPC Chat.getNumLines());
echo("insert at -1: " @ Chat.insertLine(-1, "never") SPC Chat.getNumLines());
echo("line 9: [" @ Chat.getLineText(9) @ "] tag " @ Chat.getLineTag(9));
echo("line -1: [" @ Chat.getLineText(-1) @ "]");
Chat.pushBackLine("second a", 1);
echo("index of tag 1: " @ Chat.getLineIndexByTag(1) @ ", text " @ Chat.getLineTextByTag(1));
echo("unknown tag: " @ Chat.getLineIndexByTag(99) @ " [" @ Chat.getLineTextByTag(99) @ "]");
Chat.pushBackLine("no tag");
echo("after the refused push: " @ Chat.getNumLines());
echo("delete 0: " @ Chat.deleteLine(0) SPC Chat.getLineText(0) @ "; delete 9: " @ Chat.deleteLine(9) @
     "; delete -1: " @ Chat.deleteLine(-1));
echo("pop front: " @ Chat.popFrontLine() SPC Chat.getLineText(0) @ "; pop back: " @ Chat.popBackLine() SPC
     Chat.getNumLines());
Chat.clear();
echo("after clear: " @ Chat.getNumLines() @ " pops " @ Chat.popBackLine() SPC Chat.popFrontLine());

echo("-- dump");
Chat.pushBackLine("say \"hi\"", 3);
Chat.dump("chat.txt", "hdr");
new MessageVector(Empty);
Empty.dump("empty.txt", "hdr");
Empty.dump("bare.txt");
%file = new FileObject();
for (%i = 0; %i < 3; %i++)
{
   %name = getWord("chat.txt empty.txt bare.txt", %i);
   %file.openForRead(%name);
   %lines = "";
   while (!%file.isEOF())
      %lines = %lines @ "[" @ %file.readLine() @ "]";
   %file.close();
   echo(%name @ ": " @ %lines @ " " @ fileSize(".xdg/Vantorel/Korval Studio/" @ %name) @ " bytes");
}
%file.delete();
quit();
