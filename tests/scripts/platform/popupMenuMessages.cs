// A menu listens on message queues: a text message and a message object both
// reach its "onMessageReceived", whose answer the dispatch returns, and a
// deleted menu leaves its queues.
function PopupMenu::onMessageReceived(%this, %queue, %event, %data)
{
   echo("  " @ %this.getName() @ " hears " @ %queue @ " " @ %event @ " \"" @ %data @ "\"");
   return $answer;
}

new PopupMenu(Menu);
echo(registerMessageListener("Q", Menu));
echo(registerMessageListener("Q", Menu));
$answer = 1;
echo(dispatchMessage("Q", "ev", "d"));
$answer = 0;
echo(dispatchMessage("Q", "ev"));

%m = new Message();
$answer = 1;
echo("message " @ %m.getId());
echo(dispatchMessageObject("Q", %m));
echo(isObject(%m));

Menu.delete();
echo(dispatchMessage("Q", "after", "delete"));
echo(isQueueRegistered("Q"));
quit();
