// The match server relays a pilot's chat lines a few at once, then one a
// second: what one pilot floods is dropped and another's lines still pass.
exec("server.cs");

// The lines the server would pass on, printed instead of sent.
function matchSendToOthers(%from, %command, %line)
{
   echo("relayed: " @ %line);
}

new ScriptObject(Ada) { playerName = "Ada"; };
new ScriptObject(Bob) { playerName = "Bob"; };

echo("-- Ada floods twenty lines at once");
for ($i = 1; $i <= 20; $i++)
   serverCmdChat(Ada, "flood " @ $i);
echo("-- Bob says one");
serverCmdChat(Bob, "hello");

function later()
{
   echo("-- two seconds on, Ada sends three more");
   for (%i = 21; %i <= 23; %i++)
      serverCmdChat(Ada, "flood " @ %i);
   quit();
}
schedule(2100, 0, later);
