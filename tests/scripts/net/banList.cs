// The ban list: bans, expiry, and the exported script that restores it.
BanList::add(7, "IP:10.0.0.1:28000", -1);
BanList::add(8, "IP:10.0.0.2:28000", 3600);
BanList::addAbsolute(9, "IP:10.0.0.3:28000", 1);
BanList::addAbsolute(10, "name with \"quote\" and \\ back", 0);
echo("banned: " @ BanList::isBanned(7, "") SPC BanList::isBanned(8, "") SPC BanList::isBanned(9, "")
     SPC BanList::isBanned(10, "") SPC BanList::isBanned(11, ""));
BanList::removeBan(8, "");
BanList::export("bans.cs");
%file = new FileObject();
%file.openForRead("bans.cs");
echo(%file.readLine());
echo(%file.readLine());
echo(%file.readLine());
%file.close();
BanList::removeBan(7, "");
BanList::removeBan(10, "");
echo("after removal: " @ BanList::isBanned(7, "") SPC BanList::isBanned(10, ""));
exec("bans.cs");
echo("restored: " @ BanList::isBanned(7, "") SPC BanList::isBanned(10, ""));
BanList::export("bans2.cs");
%file.openForRead("bans2.cs");
while (!%file.isEOF())
   echo(%file.readLine());
%file.close();
%file.delete();
quit();
