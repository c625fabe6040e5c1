// CD audio on Linux: no device, and every function answers as it does then.
echo("devices " @ redbookGetDeviceCount());
echo("open " @ redbookOpen() @ " " @ redbookGetLastError());
echo("open named " @ redbookOpen("/dev/cdrom") @ " " @ redbookGetLastError());
echo("play " @ redbookPlay(0) @ " " @ redbookGetLastError());
echo("close " @ redbookClose() @ " " @ redbookGetLastError());
echo("stop " @ redbookStop() @ " " @ redbookGetLastError());
echo("set volume " @ redbookSetVolume(1) @ " " @ redbookGetLastError());
echo("tracks " @ redbookGetTrackCount());
echo("volume " @ redbookGetVolume());
echo("name [" @ redbookGetDeviceName(5) @ "] " @ redbookGetLastError());
quit();
