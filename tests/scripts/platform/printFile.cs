// Echoes every line of a text file written while the game runs, or says it
// is missing. The resource manager learns of new files in a folder when the
// folder is added again.
function printFile(%path)
{
   addResPath(filePath(%path) $= "" ? "." : filePath(%path));
   %file = new FileObject();
   if (%file.openForRead(%path))
   {
      while (!%file.isEOF())
         echo(%file.readLine());
   }
   else
      echo(%path SPC "is missing");
   %file.delete();
}
