// The chat display's attachment from script without a canvas: an unknown
// vector is an error, a control that is not awake can't attach, and a detach
// without an attachment warns.
new MessageVector(Chat);
Chat.pushBackLine("hello", 0);
new GuiMessageVectorCtrl(Display);
echo("attach to an unknown name: " @ Display.attach(NoSuchVector));
echo("attach while asleep: " @ Display.attach(Chat));
Display.detach();
Display.detach();
echo("fields: " @ Display.lineSpacing SPC Display.lineContinuedIndex SPC "[" @ Display.matchColor @ "] " @
     Display.maxColorIndex SPC "[" @ Display.allowedMatches[0] @ "]");
quit();
