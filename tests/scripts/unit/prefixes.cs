// Choosing self-tests by the start of their names, letter case ignored: a
// prefix that matches nothing, "types", "Components" (which leaves out
// "Component/MoreAdvancedComponent"), "zip/read" with the archive it writes,
// "TYPES/V", and the zip tests twice in one run.
unitTest_runTests("nomatch");
unitTest_runTests("types");
unitTest_runTests("Components");

unitTest_runTests("zip/read");
%zip = new ZipObject();
echo(%zip.openArchive("unitTests/zip/zipUnitTestWorking.zip", "read") SPC %zip.getFileEntryCount() @ " entries");
%entry = %zip.openFileForRead("test.txt");
// The test text ends with CR LF, and one more follows it.
echo(%entry.getStreamSize());
for (%i = 0; %i < 3; %i++)
   echo("> " @ %entry.readLine());
%zip.closeFile(%entry);
%zip.closeArchive();

unitTest_runTests("TYPES/V");
unitTest_runTests("Zip");
unitTest_runTests("Zip");
quit();
