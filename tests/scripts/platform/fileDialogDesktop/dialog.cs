// An open dialog for several files on a desktop: the chooser's answer fills
// the fields, and ChangePath moves the working folder to the files' folder.
enableWinConsole(true);
$dialog = new OpenFileDialog();
$dialog.MultipleFiles = true;
$dialog.ChangePath = true;
$dialog.Title = "-x\"; touch pwned; $(id)";
$dialog.Filters = "Text|*.txt;*.text";
echo($dialog.Execute());
echo($dialog.fileCount);
echo($dialog.files0);
echo($dialog.files1);
echo("[" @ $dialog.FileName @ "]");
quit();
