// Every built-in self-test, in a game that has their data: the whole report,
// and the archive of 5,000 entries that "Zip/Write" leaves behind.
unitTest_runTests();

%zip = new ZipObject();
echo(%zip.openArchive("unitTests/zip/WriteTons.zip", "read"));
echo(%zip.getFileEntryCount() @ " entries");
%entry = %zip.openFileForRead("file1387.txt");
echo(%entry.getStreamSize() SPC %entry.readLine());
%zip.closeFile(%entry);
%zip.closeArchive();
quit();
