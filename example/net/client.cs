// The match as a player sees it: joining a server (or hosting one and
// joining it in the same game), the other pilots' ships, shots and scores on
// the level, the server's asteroids, and leaving. The level reports the
// player's own moves, shots and score through the match hooks below; what
// the server passes on arrives as client commands.

// What a refusal from the server means to a player.
function matchRefusalText(%reason)
{
   switch$ (%reason)
   {
   case "CHR_PASSWORD":
      %text = "wrong password";
   case "CHR_PROTOCOL" or "CHR_PROTOCOL_LESS" or "CHR_PROTOCOL_GREATER":
      %text = "another version of the game";
   case "CHR_GAME":
      %text = "another game";
   case "CHR_INVALID" or "CR_INVALID_ARGS":
      %text = "the join could not be read";
   case "CR_SERVERFULL":
      %text = "the server is full";
   default:
      return %reason;
   }
   return %text @ " (" @ %reason @ ")";
}

// A line for the player: on the console, and on the join screen while it
// is shown.
function matchStatus(%text)
{
   echo(%text);
   if (isObject(JoinStatus))
      JoinStatus.setText(%text);
}

// An address as typed: "IP:" is optional, and without a port the one of
// the options is meant.
function matchAddress(%address)
{
   %address = trim(%address);
   if (strstr(strlwr(%address), "ip:") == 0)
      %address = getSubStr(%address, 3, 255);
   if (strstr(%address, ":") == -1)
      %address = %address @ ":" @ ($pref::Net::port $= "" ? 28000 : $pref::Net::port);
   return "IP:" @ %address;
}

// Why an address made by matchAddress can't be joined, as far as its port
// tells; "" when the port is one.
function matchPortFault(%address)
{
   %colon = strrchr(%address, ":");
   %port = getSubStr(%colon, 1, 255);
   if (%port $= "" || stripChars(%port, "0123456789") !$= "" || %port < 1 || %port > 65535)
      return "the port must be from 1 to 65535";
   return "";
}

function matchNewConnection(%password)
{
   if (isObject(ServerConnection))
      ServerConnection.delete();
   new GameConnection(ServerConnection);
   ServerConnection.setConnectArgs($pref::Player::name $= "" ? "Pilot" : $pref::Player::name);
   ServerConnection.setJoinPassword(%password);
}

// Whether the host of an address made by matchAddress is a machine's name
// (letters, digits, '-' and '.', not all of them digits and dots), which
// the engine reads by looking it up.
function matchHostIsName(%address)
{
   %host = getSubStr(%address, 3, strlen(%address) - strlen(strrchr(%address, ":")) - 3);
   %nameLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.";
   return %host !$= "" && strlen(%host) <= 253 && stripChars(%host, %nameLetters) $= "" &&
      stripChars(%host, "0123456789.") !$= "";
}

// Joins the server at the address; the connection's callbacks tell how it
// went. An address that can't be joined (one that isn't an address, or a
// name no machine has) is refused at once with the reason, and false is
// given.
function joinMatch(%address, %password)
{
   if ($Match::active)
      return false;
   // The match this game still serves ends as its host goes elsewhere.
   if ($Match::hosting)
   {
      stopMatchServer("the host left");
      $Match::hosting = false;
   }
   if (!$Match::portOpen)
      $Match::portOpen = setNetPort(0);
   %fault = matchPortFault(matchAddress(%address));
   if (%fault $= "")
   {
      $Match::address = matchAddress(%address);
      $Match::hosting = false;
      matchNewConnection(%password);
      ServerConnection.connect($Match::address);
      // A connection keeps no address when the engine could not read it,
      // or found no machine of its name.
      if (ServerConnection.getAddress() $= "IP:0.0.0.0:0")
      {
         ServerConnection.delete();
         %fault = matchHostIsName($Match::address) ? "that name can't be found" : "that is not an address";
      }
   }
   if (%fault !$= "")
   {
      $Match::address = "";
      matchStatus("Can't join " @ trim(%address) @ ": " @ %fault @ ".");
      return false;
   }
   matchStatus("Joining " @ $Match::address @ "...");
   return true;
}

// The servers the last query heard from, for the join screen: their count,
// with a row each in $Match::found[i] (the server's name, its address, its
// pilots "2/8", its ping "35 ms" and "yes" when it asks for a password,
// separated by tabs). A record that never answered (a favourite that nobody
// serves now) is no server. A server on this machine answers both at
// 127.0.0.1 and at the machine's own address with the same port and state:
// it is listed once, at 127.0.0.1.
function collectMatchServers()
{
   %count = 0;
   for (%i = 0; %i < getServerCount(); %i++)
   {
      // Bit 30 of the status marks a server that answered.
      if (!setServerInfo(%i) || !($ServerInfo::Status & 1073741824))
         continue;
      %address = getSubStr($ServerInfo::Address, 3, 255);
      %state = $ServerInfo::State;
      // Our servers' state starts with the whole name; a ping answer cuts it.
      %name = getFieldCount(%state) > 1 ? getField(%state, 0) : $ServerInfo::Name;
      %key = getSubStr(strrchr(%address, ":"), 1, 255) TAB %state;
      %local = strstr(%address, "127.") == 0;
      %row = %name TAB %address TAB $ServerInfo::PlayerCount @ "/" @ $ServerInfo::MaxPlayers TAB
         $ServerInfo::Ping @ " ms" TAB ($ServerInfo::Password ? "yes" : "");
      %same = -1;
      for (%j = 0; %j < %count && %same == -1; %j++)
         if (%state !$= "" && $Match::foundKey[%j] $= %key && (%local || $Match::foundLocal[%j]))
            %same = %j;
      if (%same == -1)
      {
         %same = %count;
         %count++;
      }
      else if (!%local || $Match::foundLocal[%same])
         continue;
      $Match::found[%same] = %row;
      $Match::foundKey[%same] = %key;
      $Match::foundLocal[%same] = %local;
   }
   return %count;
}

// This game becomes the server on the port of the options and joins
// itself; a second player joins it from another game. While the game still
// serves the match its pilot left, its pilot joins it again.
function hostMatch()
{
   if ($Match::active)
      return;
   %starting = !$Match::serving;
   if (%starting && !startMatchServer(false))
   {
      matchShowMessage("No match", $Match::serverError);
      return;
   }
   $Match::portOpen = true;
   $Match::hosting = true;
   $Match::address = "local";
   matchNewConnection($pref::Net::password);
   %error = ServerConnection.connectLocal();
   if (%error !$= "")
   {
      // A match the others fly in goes on without this pilot.
      if (%starting)
      {
         stopMatchServer("");
         $Match::hosting = false;
      }
      matchShowMessage("No match", "The game could not join its own server: " @ %error);
   }
}

function GameConnection::onConnectionAccepted(%this)
{
   $Match::active = true;
   $Match::leaving = false;
   $Match::myScore = 0;
   $Match::shipGhost = "";
   $Match::asteroidGhosts = "";
   if ($Match::hosting)
      echo("Hosting a match on port " @ $pref::Net::port @ ".");
   else
      matchStatus("Joined the match at " @ $Match::address @ ".");
   if (isObject(Canvas) && isFunction("startLevel"))
   {
      startLevel();
      matchShowOnLevel();
   }
}

function GameConnection::onConnectRequestRejected(%this, %reason)
{
   matchStatus("The server refused the join: " @ matchRefusalText(%reason) @ ".");
}

function GameConnection::onConnectRequestTimedOut(%this)
{
   matchStatus("No server answered at " @ $Match::address @ ": the join timed out.");
}

function GameConnection::onConnectionDropped(%this, %reason)
{
   matchOver("The server ended the match: " @ (%reason $= "" ? "no reason given" : %reason) @ ".");
}

function GameConnection::onConnectionTimedOut(%this)
{
   matchOver("The server stopped answering: the match is over.");
}

function GameConnection::onConnectionError(%this, %text)
{
   matchOver("The connection to the server failed (" @ %text @ "): the match is over.");
}

// The server went away: the level ends and the title screen says why.
function matchOver(%reason)
{
   echo(%reason);
   if (!$Match::active)
      return;
   // The engine deletes the connection itself after this callback.
   $Match::serverGone = true;
   if (isFunction("endLevel") && isObject(LevelScreen) && LevelScreen.isAwake())
      endLevel("quit");
   matchLevelEnded("quit");
   if (isObject(Canvas))
      matchShowMessage("Match over", %reason);
}

// The level calls this when it ends (won, lost or quit): the player leaves
// the match. A hosting game stops serving only when its pilot quits: a pilot
// out of ships (or through the level) leaves the others flying, and Host
// takes the pilot back in.
function matchLevelEnded(%result)
{
   if ($Match::leaving || !$Match::active)
      return;
   $Match::leaving = true;
   $Match::active = false;
   if (isObject(ServerConnection) && !$Match::serverGone)
      ServerConnection.delete(%result);
   $Match::serverGone = false;
   if ($Match::hosting && $Match::serving && %result !$= "quit")
   {
      // The server's end of this game's own connection goes too: the
      // others see the pilot leave.
      if (isObject(LocalClientConnection))
         LocalClientConnection.delete(%result);
      %text = "Your game still serves the match for the other pilots; Host flies you back in.";
      echo(%text);
      matchShowMessage("The match goes on", %text);
   }
   else
   {
      if ($Match::hosting)
         stopMatchServer("the host left");
      $Match::hosting = false;
   }
   for (%i = 0; %i < getWordCount($Match::players); %i++)
      matchForget(getWord($Match::players, %i));
   $Match::players = "";
   matchLeaveLevel();
}

// The level's hooks: the player's own ship, shots and score.
function matchShipMoved(%position, %rotation)
{
   if ($Match::active)
      commandToServer('Move', mFloatLength(getWord(%position, 0), 1) SPC mFloatLength(getWord(%position, 1), 1),
         mFloatLength(%rotation, 1));
}

function matchShot(%position, %direction)
{
   if ($Match::active)
      commandToServer('Shot', %position, %direction);
}

function matchScore(%score)
{
   if (!$Match::active)
      return;
   $Match::myScore = %score;
   commandToServer('Score', %score);
   matchShowScores();
}

// What the server passes on.
function clientCmdWelcome(%myId, %shipGhost, %asteroidGhosts)
{
   $Match::shipGhost = %shipGhost;
   $Match::asteroidGhosts = %asteroidGhosts;
   %rocks = getWordCount(%asteroidGhosts);
   echo("In the match" @ (%rocks > 0 ? " with " @ %rocks @ " asteroids of the server." : "."));
   matchAddServerAsteroids(%rocks);
}

// The engine tells of the ships and asteroids that are always there when
// the player joins; the server's welcome names the ones the game needs.
function onGhostAlwaysStarted(%count)
{
}

function onGhostAlwaysObjectReceived()
{
}

// A pilot who joins after this player, or (%present) one already there.
function clientCmdPlayerJoined(%id, %name, %score, %present)
{
   $Match::players = trim($Match::players SPC %id);
   $Match::name[%id] = %name;
   $Match::score[%id] = %score;
   if (isFunction("levelAddRemoteShip"))
      levelAddRemoteShip(%id, %name);
   matchChatLine(%name @ (%present ? " is in the match." : " joined the match."));
   matchShowScores();
}

function clientCmdPlayerLeft(%id)
{
   matchChatLine($Match::name[%id] @ " left the match.");
   matchForget(%id);
   $Match::players = trim(strreplace(" " @ $Match::players @ " ", " " @ %id @ " ", " "));
   matchShowScores();
}

function matchForget(%id)
{
   if (isFunction("levelRemoveRemoteShip"))
      levelRemoveRemoteShip(%id);
   $Match::name[%id] = "";
   $Match::score[%id] = "";
}

function clientCmdShipMoved(%id, %position, %rotation)
{
   if (isFunction("levelMoveRemoteShip"))
      levelMoveRemoteShip(%id, %position, %rotation);
}

function clientCmdShotFired(%id, %position, %direction)
{
   if (isFunction("levelRemoteShot"))
      levelRemoteShot(%id, %position, %direction);
}

function clientCmdPlayerScore(%id, %score)
{
   $Match::score[%id] = %score;
   matchShowScores();
}

function clientCmdChatLine(%line)
{
   matchChatLine(%line);
}

function clientCmdAsteroids(%first, %places)
{
   matchMoveServerAsteroids(%first, %places);
}
