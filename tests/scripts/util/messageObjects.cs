// Message objects sent to queues: "onMessageObjectReceived" with the queue and
// the message's id, a message deleted after its dispatch unless something
// holds it, "onAdd" and "onRemove", the message type with and without a class,
// a listener that deletes the message, and a ScriptObject as message.
function Heard::onMessageObjectReceived(%this, %queue, %message)
{
   echo("  " @ %this.getName() @ " hears " @ %queue @ " " @ (%message $= $sent) @ " " @ %message.getType()
        @ " " @ %message.text);
   return 1;
}
function Note::onAdd(%this) { echo("  Note::onAdd"); }
function Note::onRemove(%this) { echo("  Note::onRemove"); }

new ScriptMsgListener(A) { class = Heard; };
new ScriptMsgListener(B) { class = Heard; };
registerMessageListener("Q", A);
registerMessageListener("Q", B);

echo("-- a message nothing holds goes after its dispatch");
%m = new Message() { text = "hello"; };
$sent = %m;
echo(%m.getType() SPC %m.getId());
echo(dispatchMessageObject("Q", %m));
echo(isObject(%m));

echo("-- a held one stays");
%m = new Message() { class = Note; text = "kept"; };
$sent = %m;
%m.addReference();
echo(dispatchMessageObject("Q", %m));
echo(isObject(%m) SPC %m.getType());
%m.freeReference();
echo(isObject(%m));

echo("-- a listener that deletes the message ends the dispatch");
function Tears::onMessageObjectReceived(%this, %queue, %message)
{
   echo("  Shredder deletes " @ %message.text);
   %message.delete();
   return 0;
}
new ScriptMsgListener(Shredder) { class = Tears; };
registerMessageListener("Q", Shredder);
%m = new Message() { text = "torn"; };
%m.addReference();
echo(dispatchMessageObject("Q", %m));
echo(isObject(%m));

echo("-- one that frees the last reference");
function LetsGo::onMessageObjectReceived(%this, %queue, %message)
{
   echo("  Releaser frees " @ %message.text);
   %message.freeReference();
   return 1;
}
unregisterMessageListener("Q", Shredder);
new ScriptMsgListener(Releaser) { class = LetsGo; };
registerMessageListener("Q", Releaser);
%m = new Message() { text = "freed"; };
echo(dispatchMessageObject("Q", %m));
echo(isObject(%m));

quit();
