// Without a person a box prints its title and text on stderr and takes its
// default answer: Cancel where there is one, else the first button.
echo(messageBox("T", "M", "SaveDontSave"));
echo(messageBox("T2", "M2", "SaveDontSaveCancel", "Stop"));
echo(messageBox("T3", "M3"));
quit();
