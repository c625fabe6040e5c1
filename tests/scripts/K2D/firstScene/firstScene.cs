// The first scene README teaches (main.cs beside it), run on a display: its
// own lines, without the display device's report of the driver it found.
enableWinConsole(false);
exec("./main.cs");
