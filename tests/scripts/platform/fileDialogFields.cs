// File dialogs' fields: flag defaults per class, FileName refusing writes,
// DefaultPath refusing a bare drive, the last folder as the default path,
// and Execute without a display (printed on stderr, cancelled).
$open = new OpenFileDialog();
echo($open.MustExist SPC $open.MultipleFiles SPC $open.ChangePath);
$save = new SaveFileDialog();
echo($save.OverwritePrompt SPC $save.ChangePath);
$folder = new OpenFolderDialog();
echo($folder.MustExist SPC $folder.MultipleFiles SPC $folder.ChangePath SPC "[" @ $folder.fileMustExist @ "]");
$open.MultipleFiles = true;
$open.ChangePath = 1;
echo($open.MustExist SPC $open.MultipleFiles SPC $open.ChangePath);

$open.FileName = "chosen.txt";
echo("[" @ $open.FileName @ "]");

$open.DefaultPath = "dialogFolder/";
echo($open.DefaultPath);
$open.DefaultPath = "C:";
echo($open.DefaultPath);
$open.DefaultFile = "dialogFolder/readme.txt";
echo($open.DefaultFile);

$Tools::FileDialogs::LastFilePath = "dialogFolder";
$later = new OpenFileDialog();
echo($later.DefaultPath);
$Tools::FileDialogs::LastFilePath = "noSuchFolder";
$other = new SaveFileDialog();
echo($other.DefaultPath);

$open.Title = "Pick one";
echo($open.Execute() SPC "[" @ $open.FileName @ "]" SPC "[" @ $open.fileCount @ "]");
quit();
