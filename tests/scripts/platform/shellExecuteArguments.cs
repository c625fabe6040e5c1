// Arguments are split like a command line and handed over as they are: no
// shell reads the semicolon, the command substitution or the blanks. The
// program runs in the given folder.
exec("printFile.cs");
function onExecuteDone(%ended)
{
   echo("done" SPC %ended);
   printFile("helpers/recorded.txt");
   addResPath(".");
   echo("pwned:" SPC isFile("pwned") SPC isFile("helpers/pwned"));
   quit();
}
echo(shellExecute("helpers/record.sh", "a \"b c\" ; touch pwned $(id)", "helpers"));
