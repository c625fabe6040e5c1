// Message queues from scripts: delivery order and refusal, a listener
// registered twice, queues made by their first listener, unknown queues,
// objects that are no listeners, a listener without "onMessageReceived", the
// queue callbacks, "onAdd" and "onRemove", listeners deleted while on queues
// or while they hear, and one whose dispatches nest until the script call
// limit stops them.
function Heard::onMessageReceived(%this, %queue, %event, %data)
{
   echo("  " @ %this.getName() @ " hears " @ %queue @ " " @ %event @ " \"" @ %data @ "\"");
   return %this.answer;
}
function Heard::onAddToQueue(%this, %queue)
{
   echo("  " @ %this.getName() @ " joins " @ %queue);
}
function Heard::onRemoveFromQueue(%this, %queue)
{
   echo("  " @ %this.getName() @ " leaves " @ %queue);
}
echo("-- A, B and C on Q; B refuses");
new ScriptMsgListener(A) { class = Heard; answer = 1; };
new ScriptMsgListener(B) { class = Heard; answer = 0; };
new ScriptMsgListener(C) { class = Heard; answer = 1; };
echo(registerMessageListener("Q", A));
echo(registerMessageListener("Q", B));
echo(registerMessageListener("Q", C));
echo(dispatchMessage("Q", "ev", "d"));
echo("-- C again, then B lets messages go on");
echo(registerMessageListener("Q", C));
B.answer = 1;
echo(dispatchMessage("Q", "ev"));

echo("-- queues made by their first listener, and unknown ones");
echo(isQueueRegistered("Fresh"));
echo(registerMessageListener("Fresh", A));
echo(isQueueRegistered("Fresh") SPC isQueueRegistered("fresh"));
echo(dispatchMessage("Nope", "e"));
registerMessageQueue("Empty");
echo(isQueueRegistered("Empty") SPC dispatchMessage("Empty", "e"));

echo("-- objects that are no listeners or no messages");
new ScriptObject(NotAListener);
echo(registerMessageListener("Q", NotAListener));
echo(registerMessageListener("Q", 999999));
unregisterMessageListener("Q", NotAListener);
echo(dispatchMessageObject("Q", NotAListener));
echo(dispatchMessageObject("Q", A));

echo("-- a listener without onMessageReceived stops every text message");
new ScriptMsgListener(Mute);
registerMessageListener("Q", Mute);
echo(dispatchMessage("Q", "ev", "d"));
unregisterMessageListener("Q", Mute);
echo(dispatchMessage("Q", "ev", "d"));

echo("-- unregistering Q");
unregisterMessageQueue("Q");
echo(isQueueRegistered("Q") SPC dispatchMessage("Q", "ev"));
unregisterMessageQueue("Q");

echo("-- a listener deleted while on three queues");
new ScriptMsgListener(Leaver) { class = Heard; answer = 1; };
registerMessageListener("One", Leaver);
registerMessageListener("Two", Leaver);
registerMessageListener("Three", Leaver);
registerMessageListener("One", C);
Leaver.delete();
echo(dispatchMessage("One", "ev") SPC dispatchMessage("Two", "ev") SPC dispatchMessage("Three", "ev"));

echo("-- a listener that deletes itself while it hears");
function GoesAway::onMessageReceived(%this, %queue, %event, %data)
{
   echo("  Quitter hears " @ %event @ " and goes");
   %this.delete();
   return 1;
}
new ScriptMsgListener(Quitter) { class = GoesAway; };
registerMessageListener("Two", A);
registerMessageListener("Two", Quitter);
echo(dispatchMessage("Two", "first"));
echo(isObject(Quitter) SPC dispatchMessage("Two", "second"));

echo("-- onAdd and onRemove");
function Noted::onAdd(%this) { echo("  " @ %this.getName() @ " onAdd"); }
function Noted::onRemove(%this) { echo("  " @ %this.getName() @ " onRemove"); }
new ScriptMsgListener(Noticed) { class = Noted; };
function NotedForwarder::onAdd(%this) { echo("  " @ %this.getName() @ " onAdd"); }
function NotedForwarder::onRemove(%this) { echo("  " @ %this.getName() @ " onRemove"); }
new MessageForwarder(Passed) { class = NotedForwarder; };
Noticed.delete();
Passed.delete();

echo("-- a listener that dispatches again on its own queue without end");
function Echoer::onMessageReceived(%this, %queue, %event, %data)
{
   $depth++;
   if ($depth > $deepest)
      $deepest = $depth;
   dispatchMessage(%queue, %event, %data);
   $depth--;
   return 1;
}
new ScriptMsgListener(Again) { class = Echoer; };
registerMessageListener("Loop", Again);
echo(dispatchMessage("Loop", "ev", "d"));
echo($deepest SPC $depth);
quit();
