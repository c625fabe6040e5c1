// The game's settings in the per-user folder: what a save writes and keeps,
// and the match password, which only a file written by hand ever holds.
exec("settings.cs");

// The lines of the saved file that hold the text.
function linesHolding(%text)
{
   %file = new FileObject();
   %found = "";
   if (%file.openForRead("prefs.cs"))
      while (!%file.isEOF())
      {
         %line = %file.readLine();
         if (strstr(%line, %text) != -1)
            %found = %found @ "[" @ %line @ "]";
      }
   %file.close();
   %file.delete();
   return %found $= "" ? "none" : %found;
}

echo("-- first start, a password typed and a match hosted with it");
loadPrefs();
$pref::Player::name = "Ada";
$pref::Net::password = "kestrel-7";
$Pref::Server::Password = $pref::Net::password;
savePrefs();
echo("file holds the password: " @ linesHolding("kestrel-7"));
echo("file holds the name: " @ linesHolding("Ada"));
echo("still typed: " @ $pref::Net::password @ ", still served: " @ $Pref::Server::Password);

echo("-- next start");
$pref::Net::password = "";
$Pref::Server::Password = "";
$pref::Player::name = "";
loadPrefs();
echo("name " @ $pref::Player::name @ ", password [" @ $pref::Net::password @ "]");

echo("-- a server's file with a password written in by hand");
%file = new FileObject();
%file.openForAppend("prefs.cs");
%file.writeLine("$pref::Net::password = \"osprey-3\";");
%file.close();
%file.delete();
loadPrefs();
echo("read: " @ $pref::Net::password);
$pref::Net::password = "typed-over";
savePrefs();
echo("file keeps: " @ linesHolding("osprey-3"));
echo("file holds the typed one: " @ linesHolding("typed-over"));
quit();
