// The clipboard holds text both ways, UTF-8 included, while a display exists;
// without one it reads as empty and refuses writes.
echo("set: " @ setClipboard("copied text, café"));
echo("[" @ getClipboard() @ "]");
quit();
