// The two-player match: its server (also run alone by dedicated.cs), the
// player's side of it, and its pieces on the level's screen. The join
// screen is built the first time it is shown, once every profile it uses
// has loaded.
exec("net/server.cs");
exec("net/client.cs");
exec("net/matchScreen.cs");

function showJoinScreen()
{
   if (!isObject(JoinScreen))
      exec("net/joinScreen.cs");
   goToScreen(JoinScreen);
}
