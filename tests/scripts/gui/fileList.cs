// File lists without a canvas: one table of "setPath" calls, each followed by
// the result, the item count and every name selected; paths that leave the
// working folder or name no folder are refused and keep the list.
new GuiControlProfile(FileProfile);
new GuiDirectoryFileListCtrl(Files) { Profile = "FileProfile"; };
echo("nothing selected: [" @ Files.getSelectedFile() @ "] [" @ Files.getSelectedFiles() @ "]");
function try(%path, %filter)
{
   if (%filter $= "-")
      %result = Files.setPath(%path);
   else
      %result = Files.setPath(%path, %filter);
   Files.setCurSelRange(0);
   echo("(" @ %path @ ", " @ %filter @ ") -> " @ %result @ ", " @ Files.getItemCount() @ ", [" @ Files.getSelectedFiles() @ "] first [" @ Files.getSelectedFile() @ "]");
   Files.clearSelection();
}
try("dl", "*.txt");
try("nosuchdir", "*.*");
try("dl", "");
try("..", "*.*");
try("dl/../..", "*.*");
try("dl/..", "-");
try("dl", "*.png\t*.TXT");
try("dl/sub", "-");
Files.setFilter("*.xyz");
echo("setFilter matching nothing: " @ Files.getItemCount() @ " filter [" @ Files.filter @ "]");
quit();
