// Message forwarders: messages and message objects passed on to the toQueue's
// listeners before the forwarder's own method runs, and forwarding loops (a
// forwarder on its own toQueue, two forwarders pointing at each other) that
// are reported once and end.
function hear(%listener, %queue, %what)
{
   echo("  " @ %listener.getName() @ " hears " @ %queue @ " " @ %what);
   return 1;
}
function Heard::onMessageReceived(%this, %queue, %event, %data) { return hear(%this, %queue, %event SPC %data); }
function Heard::onMessageObjectReceived(%this, %queue, %message) { return hear(%this, %queue, %message.text); }
function Passes::onMessageReceived(%this, %queue, %event, %data) { return hear(%this, %queue, %event SPC %data); }
function Passes::onMessageObjectReceived(%this, %queue, %message) { return hear(%this, %queue, %message.text); }

echo("-- forwarding to a queue with listeners");
new ScriptMsgListener(Far) { class = Heard; };
new MessageForwarder(Relay) { class = Passes; toQueue = "Out"; };
registerMessageListener("Out", Far);
registerMessageListener("In", Relay);
echo(Relay.toQueue);
echo(dispatchMessage("In", "ev", "d"));
%m = new Message() { text = "parcel"; };
echo(dispatchMessageObject("In", %m));
echo(isObject(%m));

echo("-- without a toQueue it only listens");
Relay.toQueue = "";
echo(dispatchMessage("In", "ev", "d"));

echo("-- a forwarder on its own toQueue");
new MessageForwarder(Looper) { class = Passes; toQueue = "Loop"; };
registerMessageListener("Loop", Looper);
echo(dispatchMessage("Loop", "ev", "d"));
%m = new Message() { text = "boomerang"; };
echo(dispatchMessageObject("Loop", %m));

echo("-- two forwarders pointing at each other");
new MessageForwarder(Ping) { class = Passes; toQueue = "PongQ"; };
new MessageForwarder(Pong) { class = Passes; toQueue = "PingQ"; };
registerMessageListener("PingQ", Ping);
registerMessageListener("PongQ", Pong);
echo(dispatchMessage("PingQ", "ev", "d"));
echo(dispatchMessage("PingQ", "again", "d"));
quit();
