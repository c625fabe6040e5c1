// The player's settings: kept in prefs.cs in the per-user folder (the data
// folder / company / product), read at start and written whenever the
// options change and on the way out.
setCompanyAndProduct("Korval", "Korval Skies");

function loadPrefs()
{
   $pref::Player::name = "";
   $pref::Audio::musicVolume = 0.6;
   $pref::Video::fullScreen = false;
   $pref::Video::windowedRes = "800 600 32";
   if (isFile("prefs.cs"))
      exec("prefs.cs");
   // A match password found in the file was written there by hand (a
   // dedicated server's); it is the only one the file ever keeps.
   $Prefs::filedPassword = $pref::Net::password;
}

// Saving can fail (the folder may not be writable): export names the file
// in an error then, and the stamp read back tells whether this save landed.
// A password typed in the options lasts for the session only: the file gets
// the one it held already, and never the one a hosted match is serving.
function savePrefs()
{
   $pref::Saved::stamp = getRealTime();
   %typed = $pref::Net::password;
   %serving = $Pref::Server::Password;
   $pref::Net::password = $Prefs::filedPassword;
   $Pref::Server::Password = "";
   export("$pref::*", "prefs.cs");
   $pref::Net::password = %typed;
   $Pref::Server::Password = %serving;
   %file = new FileObject();
   %saved = false;
   if (%file.openForRead("prefs.cs"))
   {
      while (!%saved && !%file.isEOF())
      {
         %line = %file.readLine();
         %saved = strstr(%line, "Saved::stamp") != -1 && strstr(%line, $pref::Saved::stamp) != -1;
      }
   }
   %file.close();
   %file.delete();
   if (%saved)
      echo("Settings saved for " @ ($pref::Player::name $= "" ? "a nameless player" : $pref::Player::name) @ ".");
   else
      echo("The settings stay unsaved (prefs.cs could not be written in the per-user folder); the game goes on.");
}
