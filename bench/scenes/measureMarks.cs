// What the cases of bench/loveCompare.sh measured by processor time share:
// the marks their runner waits for, written beside the script ("measure.start"
// when the counted frames begin, "measure.end" with their count when they
// end). The runner copies this file beside the case's script.
function benchMark(%name, %text)
{
   %file = new FileObject();
   if (%file.openForWrite("./" @ %name))
   {
      %file.writeLine(%text);
      %file.close();
   }
   %file.delete();
}
