// The writers and readers of the file-name table, called from this script in
// ui/dialogs: a "./" name here lies in ui/dialogs, a "~/" name in ui.

// Each writer writes its file under the name and says whether it did.
function write_scene(%name) { return NameScene.saveScene(%name); }
function write_tileLayer(%name) { return $nameLayer.saveTileLayer(%name); }
function write_effect(%name) { return NameFx.saveEffect(%name); }
function write_copy(%name) { return NameObject.saveCopy(%name); }
function write_fileObject(%name)
{
   %f = new FileObject();
   %done = %f.openForWrite(%name);
   %f.writeLine("$nameForms::value = \"written\";");
   %f.delete();
   return %done;
}
function write_fileStream(%name)
{
   %s = new FileStreamObject();
   %done = %s.open(%name, "Write");
   %s.writeLine("$nameForms::value = \"written\";");
   %s.delete();
   return %done;
}
function write_setSave(%name) { return NameSet.save(%name); }
function write_selection(%name)
{
   Ed.saveSelection(%name);
   return "-";
}
function write_object(%name) { return saveObject(NameSet, %name); }
function write_chunk(%name) { return saveChunkFile(NameChunk, %name); }
function write_zip(%name)
{
   %z = new ZipObject();
   %done = %z.openArchive(%name, "Write");
   if (%done)
      %z.closeFile(%z.openFileForWrite("entry.txt"));
   %z.delete();
   return %done;
}
function write_extract(%name) { return NameZip.extractFile("entry.txt", %name); }
function write_export(%name)
{
   export("$nameForms::*", %name);
   return "-";
}
function write_actionMap(%name)
{
   NameMap.save(%name);
   return "-";
}
function write_xml(%name) { return NameXml.saveFile(%name); }
function write_logger(%name)
{
   new ConsoleLogger(NameLogger, %name);
   NameLogger.delete();
   return "-";
}
function write_bans(%name)
{
   BanList::export(%name);
   return "-";
}
function write_chat(%name)
{
   NameChat.dump(%name);
   return "-";
}
function write_fontStrip(%name)
{
   exportCachedFont("DejaVu Sans", 12, %name, 0, 0);
   return "-";
}
function write_delete(%name) { return fileDelete(%name); }

// Each reader reads the file of that name back and says whether it did.
function read_scene(%name) { return NameScene.loadScene(%name); }
function read_tileLayer(%name) { return $nameLayer.loadTileLayer(%name); }
function read_effect(%name) { return NameFx.loadEffect(%name); }
function read_copy(%name) { return NameObject.loadCopy(%name); }
function read_fileObject(%name) { return strstr(copy_fileObject(%name), "written") > 0; }
function read_fileStream(%name) { return strstr(copy_fileStream(%name), "written") > 0; }
function read_setSave(%name)
{
   NameSet.setName("");
   %done = exec(%name) && isObject(NameSet);
   return %done;
}
function read_selection(%name)
{
   %before = NameScreen.getCount();
   Ed.loadSelection(%name);
   return NameScreen.getCount() > %before;
}
function read_object(%name) { return loadObject(%name) != 0; }
function read_chunk(%name) { return loadChunkFile(%name) != 0; }
function read_zip(%name)
{
   %z = new ZipObject();
   %done = %z.openArchive(%name) && %z.getFileEntry(0) !$= "";
   %z.delete();
   return %done;
}
function read_export(%name)
{
   $nameForms::value = "";
   return exec(%name) && $nameForms::value $= "written";
}
function read_actionMap(%name)
{
   NameMap.delete();
   return exec(%name) && isObject(NameMap);
}
function read_xml(%name) { return NameXml.loadFile(%name); }

// Which copy each reader finds: the text it reads, or the size.
function copy_fileObject(%name)
{
   %f = new FileObject();
   %line = %f.openForRead(%name) ? %f.readLine() : "";
   %f.delete();
   return %line;
}
function copy_fileStream(%name)
{
   %s = new FileStreamObject();
   %line = %s.open(%name, "Read") ? %s.readLine() : "";
   %s.delete();
   return %line;
}
function copy_exec(%name)
{
   $nameForms::value = "";
   exec(%name);
   return $nameForms::value;
}
function copy_fileSize(%name) { return isFile(%name) SPC fileSize(%name); }
