// The match's server, in a hosting player's game or on its own (dedicated):
// it opens the game's port, takes joining pilots (a ship each, a ghosted
// object every client sees), passes moves, shots, scores and chat lines on
// to the others, and prints each join, leave, chat and score line. The
// dedicated server also flies a field of asteroids that every client ghosts.

$Match::maxPlayers = 8;

// Starts listening on the port of the options; false (with the reason in
// $Match::serverError) when the port cannot be opened.
function startMatchServer(%dedicated)
{
   $Match::serverError = "";
   if ($pref::Net::port $= "")
      $pref::Net::port = 28000;
   if (!setNetPort($pref::Net::port))
   {
      $Match::serverError = "The port " @ $pref::Net::port @ " could not be opened (is another game using it?).";
      error($Match::serverError);
      return false;
   }
   // What a server query shows of this server; a password is asked for
   // whenever the options set one.
   $Server::Dedicated = %dedicated;
   $Server::GameType = "Korval Skies";
   $Server::MissionType = "Match";
   $Server::MissionName = "Skies";
   $Server::PlayerCount = 0;
   $Pref::Server::MaxPlayers = $Match::maxPlayers;
   %player = trim(stripChars($pref::Player::name, "\t\n\r"));
   $Pref::Server::Name = %dedicated ? "Korval Skies server" :
      (%player $= "" ? "A" : %player @ "'s") @ " Korval Skies match";
   $Pref::Server::Info = "A two-player match of Korval Skies";
   $Pref::Server::Password = $pref::Net::password;
   // Moves go out about twenty times a second: the clients are sent to as
   // often as the connection allows.
   $pref::Net::PacketRateToClient = 32;
   $pref::Net::PacketSize = 450;
   if (!isObject(MatchShips))
      new SimGroup(MatchShips);
   $Match::serving = true;
   allowConnections(true);
   echo("Match server on port " @ $pref::Net::port @ ($Pref::Server::Password !$= "" ? ", joined with a password." : "."));
   return true;
}

// A server query's info answer carries what this returns: the match's
// state in a line, the server's whole name first (a ping answer cuts it at
// 24 characters) and a tab before the rest.
function onServerInfoQuery()
{
   %state = ($Server::PlayerCount >= $Match::maxPlayers ? "full" : "open") @ ", " @ $Server::PlayerCount @ " of " @
      $Match::maxPlayers @ " pilots";
   if (isObject(ServerAsteroids))
      %state = %state @ ", " @ ServerAsteroids.getCount() @ " asteroids";
   return $Pref::Server::Name TAB %state;
}

// Every client is told the reason; then the port stays open but answers no
// one until the next start.
function stopMatchServer(%reason)
{
   if (!$Match::serving)
      return;
   $Match::serving = false;
   allowConnections(false);
   while (isObject(ClientGroup) && ClientGroup.getCount() > 0)
      ClientGroup.getObject(0).delete(%reason);
   if (isObject(MatchShips))
      MatchShips.delete();
   if (isObject(ServerAsteroids))
      ServerAsteroids.delete();
   cancel($Match::asteroidTick);
   $Pref::Server::Password = "";
   $Server::PlayerCount = 0;
   echo("Match server stopped.");
}

// A name fit for a line of text: no tabs or line breaks, at most 24
// characters.
function matchCleanName(%name)
{
   %name = trim(stripChars(%name, "\t\n\r"));
   if (%name $= "")
      %name = "Pilot";
   return getSubStr(%name, 0, 24);
}

function GameConnection::onConnectRequest(%this, %address, %name)
{
   if (!$Match::serving)
      return "No match is being served.";
   if ($Server::PlayerCount >= $Match::maxPlayers)
      return "The match is full.";
   return "";
}

function GameConnection::onConnect(%client, %name)
{
   %client.playerName = matchCleanName(%name);
   %client.score = 0;
   %client.ship = new SimpleNetObject();
   %client.ship.setMessage("ship " @ %client.playerName);
   MatchShips.add(%client.ship);
   $Server::PlayerCount++;
   echo(%client.playerName @ " joined the match from " @ %client.getAddress() @ ".");
   for (%i = 0; %i < ClientGroup.getCount(); %i++)
   {
      %other = ClientGroup.getObject(%i);
      if (%other == %client || %other.playerName $= "")
         continue;
      commandToClient(%other, 'PlayerJoined', %client, %client.playerName, 0);
      commandToClient(%client, 'PlayerJoined', %other, %other.playerName, %other.score, true);
   }
   %client.activateGhosting();
}

// Once the client holds every object that is always there (the ships and
// the asteroids) it learns which ghosts are its own ship and the asteroids.
function GameConnection::onGhostAlwaysObjectsReceived(%client)
{
   %asteroids = "";
   if (isObject(ServerAsteroids))
      for (%i = 0; %i < ServerAsteroids.getCount(); %i++)
         %asteroids = %asteroids SPC %client.getGhostID(ServerAsteroids.getObject(%i));
   commandToClient(%client, 'Welcome', %client, %client.getGhostID(%client.ship), trim(%asteroids));
}

function GameConnection::onDrop(%client, %reason)
{
   if (%client.playerName $= "")
      return;
   $Server::PlayerCount--;
   echo(%client.playerName @ " left the match (" @ (%reason $= "" ? "no reason given" : %reason) @ ").");
   if (isObject(%client.ship))
      %client.ship.delete();
   matchSendToOthers(%client, 'PlayerLeft', %client);
}

// A command to every joined client but one.
function matchSendToOthers(%from, %command, %a, %b, %c, %d)
{
   for (%i = 0; %i < ClientGroup.getCount(); %i++)
   {
      %other = ClientGroup.getObject(%i);
      if (%other != %from && %other.playerName !$= "")
         commandToClient(%other, %command, %a, %b, %c, %d);
   }
}

// What a client sends is passed on as numbers only, whatever text came.
function matchPoint(%text)
{
   return (getWord(%text, 0) + 0) SPC (getWord(%text, 1) + 0);
}

function serverCmdMove(%client, %position, %rotation)
{
   if (%client.playerName !$= "")
      matchSendToOthers(%client, 'ShipMoved', %client, matchPoint(%position), %rotation + 0);
}

function serverCmdShot(%client, %position, %direction)
{
   if (%client.playerName !$= "")
      matchSendToOthers(%client, 'ShotFired', %client, matchPoint(%position), matchPoint(%direction));
}

function serverCmdScore(%client, %score)
{
   if (%client.playerName $= "")
      return;
   %client.score = mFloor(%score);
   echo("Score: " @ %client.playerName @ " " @ %client.score);
   matchSendToOthers(%client, 'PlayerScore', %client, %client.score);
}

// Chat lines go to everyone, the sender too, so that every chat box shows
// the same lines in the same order. A pilot's lines pass a few at once and
// then one a second: what a pilot sends faster is dropped, so a flood from
// one pilot never holds back the others' lines.
function serverCmdChat(%client, %text)
{
   %text = getSubStr(trim(stripChars(%text, "\t\n\r")), 0, 120);
   if (%client.playerName $= "" || %text $= "" || !matchChatAllowed(%client))
      return;
   %line = %client.playerName @ ": " @ %text;
   echo("Chat: " @ %line);
   matchSendToOthers(0, 'ChatLine', %line);
}

// Whether the pilot may send a chat line now: a burst of $Match::chatBurst
// lines, then one a second.
$Match::chatBurst = 5;
function matchChatAllowed(%client)
{
   %now = getSimTime();
   %allowance = %client.chatAllowance $= "" ? $Match::chatBurst :
      %client.chatAllowance + (%now - %client.chatTime) / 1000;
   if (%allowance > $Match::chatBurst)
      %allowance = $Match::chatBurst;
   %client.chatTime = %now;
   %client.chatAllowance = %allowance;
   if (%allowance < 1)
      return false;
   %client.chatAllowance = %allowance - 1;
   return true;
}

// The dedicated server's asteroids drift across the level's extent and
// bounce off its edges; their positions and speeds go to the clients five
// times a second, eight asteroids a command (a command's text is short).
function spawnServerAsteroids(%count)
{
   new SimGroup(ServerAsteroids);
   for (%i = 0; %i < %count; %i++)
   {
      %rock = new SimpleNetObject();
      %rock.setMessage("asteroid " @ %i);
      %rock.x = getRandom(-240, 240);
      %rock.y = getRandom(-176, 176);
      %rock.vx = getRandom(-20, 20);
      %rock.vy = getRandom(-20, 20);
      ServerAsteroids.add(%rock);
   }
   $Match::asteroidTick = schedule(200, 0, moveServerAsteroids);
}

function moveServerAsteroids()
{
   %count = ServerAsteroids.getCount();
   %first = 0;
   %places = "";
   for (%i = 0; %i < %count; %i++)
   {
      %rock = ServerAsteroids.getObject(%i);
      %rock.x += %rock.vx * 0.2;
      %rock.y += %rock.vy * 0.2;
      if ((%rock.x > 248 && %rock.vx > 0) || (%rock.x < -248 && %rock.vx < 0))
         %rock.vx = -%rock.vx;
      if ((%rock.y > 184 && %rock.vy > 0) || (%rock.y < -184 && %rock.vy < 0))
         %rock.vy = -%rock.vy;
      %places = %places SPC mFloor(%rock.x) SPC mFloor(%rock.y) SPC %rock.vx SPC %rock.vy;
      if (%i - %first == 7 || %i == %count - 1)
      {
         matchSendToOthers(0, 'Asteroids', %first, trim(%places));
         %first = %i + 1;
         %places = "";
      }
   }
   $Match::asteroidTick = schedule(200, 0, moveServerAsteroids);
}
