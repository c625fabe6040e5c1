// Opening the datagram port from scripts: the default address, a bind address
// that is not one (warned about, then the default), a dotted one, and a port
// another process holds. Port 0 lets the system pick, so the text is the same
// on every run.
exec("takenPort.cs");
echo(setNetPort(0));
$Pref::Net::BindAddress = "not.an.ip";
echo(setNetPort(0));
$Pref::Net::BindAddress = "127.0.0.1";
echo(setNetPort(0));
$Pref::Net::BindAddress = "";
echo(setNetPort($takenPort));
echo(setNetPort(70000));
quit();
