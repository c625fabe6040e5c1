// Language tables: the first language read at once and the others when they
// are selected, lookups and their fallback, what selecting the current and the
// default language prints and which languages keep their strings, files in zip
// archives, missing and empty files, and the core table.
exec("lang/here.cs");

// Which languages still hold their strings. With their files gone only those
// can be selected again; the current one is tried first, so no try takes the
// strings of a language not tried yet.
function stillHeld(%table, %case)
{
   %count = %table.getNumLang();
   for (%i = 0; %i < %count; %i++)
      fileDelete("./lang/" @ %case @ "/l" @ %i @ ".lng");
   %current = %table.getCurrentLanguage();
   %order = %current;
   for (%i = 0; %i < %count; %i++)
      if (%i != %current)
         %order = %order SPC %i;
   for (%k = 0; %k < %count; %k++)
   {
      %i = getWord(%order, %k);
      %table.setCurrentLanguage(%i);
      %isHeld[%i] = %table.getCurrentLanguage() == %i && %table.getString(0) $= ("L" @ %i @ "a");
   }
   %held = "";
   for (%i = 0; %i < %count; %i++)
      if (%isHeld[%i])
         %held = %held SPC %i;
   echo("  held:" @ %held);
}

// A table of %count languages from lang/<case>/ (named L0, L1 ...; each one's
// string 0 is "L<n>a", and L0 alone has a string 1, "L0b"), the roles set by
// %roles, then %operation, each script run with the table in $table.
function check(%case, %count, %roles, %operation)
{
   echo("-- " @ %case);
   %table = new LangTable();
   $table = %table;
   for (%i = 0; %i < %count; %i++)
      %table.addLanguage("lang/" @ %case @ "/l" @ %i @ ".lng", "L" @ %i);
   eval(%roles);
   echo("  > " @ %operation);
   eval(%operation);
   echo("  current " @ %table.getCurrentLanguage() @ ", strings \"" @ %table.getString(0) @ "\" \""
        @ %table.getString(1) @ "\"");
   stillHeld(%table, %case);
   %table.delete();
}

echo("-- the first language, named from the running script's folder");
%t = new LangTable();
echo(addFromHere(%t, "en.lng", "English"));
echo(%t.getString(0) @ "|" @ %t.getString(1) @ "|" @ %t.getString(2) @ "|" @ %t.getString(3) @ "|"
     @ %t.getString(-1));
echo(%t.getNumLang() SPC %t.getLangName(0) SPC "[" @ %t.getLangName(1) @ "]");
echo("-- a second language, read when it is selected");
echo(addFromHere(%t, "fr.lng", "French"));
%t.setCurrentLanguage(1);
echo("[" @ %t.getString(0) @ "] " @ %t.getString(1) @ " " @ %t.getString(2) @ " [" @ %t.getString(3) @ "]");
%t.setCurrentLanguage(0);
echo(%t.getString(0) @ " " @ %t.getCurrentLanguage());
echo("-- a missing file adds nothing");
echo(%t.addLanguage("lang/none.lng", "None") SPC %t.getNumLang());
%t.delete();

echo("-- a file in a zip archive, and one named in another letter case");
%t = new LangTable();
echo(%t.addLanguage("lang/packed/de.lng", "Deutsch"));
echo(%t.addLanguage("LANG/EN.LNG"));
%t.setCurrentLanguage(1);
echo(%t.getString(0) SPC %t.getString(2) SPC "[" @ %t.getLangName(1) @ "]");
%t.delete();
echo(new LangTable().getCurrentLanguage());

check("first", 2, "", "");
check("switch", 3, "$table.setCurrentLanguage(1);", "$table.setCurrentLanguage(2);");
check("ontoDefault", 2, "$table.setCurrentLanguage(1);", "$table.setCurrentLanguage(0);");
check("awayFromDefault", 2, "", "$table.setCurrentLanguage(1);");
check("newDefault", 2, "", "$table.setDefaultLanguage(1);");
check("defaultMovesOn", 3, "$table.setDefaultLanguage(1);", "$table.setDefaultLanguage(2);");
check("reselectCurrent", 2, "$table.setCurrentLanguage(1);", "$table.setCurrentLanguage(1);");
check("reselectDefault", 2, "$table.setCurrentLanguage(1);", "$table.setDefaultLanguage(0);");
check("outOfRange", 2, "",
      "$table.setCurrentLanguage(2); $table.setCurrentLanguage(-1); $table.setDefaultLanguage(7);");
check("fileGone", 2, "",
      "fileDelete(\"./lang/fileGone/l1.lng\"); $table.setCurrentLanguage(1); $table.setDefaultLanguage(1);");

echo("-- fallback: default of 20 strings, current of 10 whose string 3 is empty");
%t = new LangTable();
%t.addLanguage("lang/twenty.lng", "Twenty");
%t.addLanguage("lang/ten.lng", "Ten");
%t.setCurrentLanguage(1);
echo(%t.getString(15) SPC %t.getString(5) SPC "[" @ %t.getString(3) @ "] [" @ %t.getString(20) @ "]");
%t.delete();
echo("-- an empty file");
%t = new LangTable();
echo(%t.addLanguage("lang/empty.lng", "Empty") SPC %t.getCurrentLanguage());
echo("[" @ %t.getString(0) @ %t.getString(1) @ "]");
%t.delete();

echo("-- the core table");
echo(getCoreLangTable());
%core = new LangTable();
setCoreLangTable(%core);
echo(getCoreLangTable() == %core);
setCoreLangTable("nope");
new ScriptObject(NotATable);
setCoreLangTable(NotATable);
echo(getCoreLangTable() == %core);
%core.delete();
echo(getCoreLangTable());
quit();
