// Script-level connections without a peer: rates, a local pair, bad
// addresses, the ghost stand-ins, and commands with nowhere to go.
$pref::Net::PacketSize = 1000;
$pref::Net::PacketRateToClient = 0;
%probe = new NetConnection();
%probe.checkMaxRate();
echo("clamped: " @ $pref::Net::PacketSize SPC $pref::Net::PacketRateToClient);
$pref::Net::PacketSize = 50;
%probe.checkMaxRate();
echo("raised: " @ $pref::Net::PacketSize);
%probe.delete();

%lonely = new GameConnection();
echo("no server yet: " @ %lonely.getServerConnection());
%lonely.delete();
commandToServer('NobodyListens');
msg(12345678, "x");

function GameConnection::onConnect(%this, %name) { echo("onConnect " @ %name); }
new GameConnection(ServerConnection);
ServerConnection.setConnectArgs("alice");
echo("[" @ ServerConnection.connectLocal() @ "]");
echo(ServerConnection.getAddress() SPC LocalClientConnection.getAddress());
commandToServer("plain");
echo("ping " @ ServerConnection.getPing() @ ", loss " @ ServerConnection.getPacketLoss());
echo("ghost id: " @ ServerConnection.getGhostID(987654));
echo("resolved: " @ ServerConnection.resolveGhostID(4096));

%bad = new GameConnection();
%bad.connect("ipx:nonsense");
quit();
