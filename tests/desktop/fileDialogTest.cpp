// File dialogs and their outside choosers: the argument vectors of zenity and
// kdialog (hostile free text stays one argument), and what a chooser's
// answer does to the dialog's fields and the working folder.
#include "desktop/fileDialog.h"

#include "console/console.h"
#include "core/stringTable.h"
#include "platform/platformPaths.h"
#include "support/scratchFolder.h"
#include "support/simTest.h"
#include "support/startedConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
::testing::Environment* const gFileDialogTestEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);

// A leading dash, a quote, semicolons and a $( ) would each mean something to an option parser or
// a shell. The tests expect the text back unchanged inside a single argument.
const char* const hostileTitle = "-x\"; touch pwned; $(id)";

// The default path has no slash at its end, while the expected arguments say "/start/": the slash
// marks it as a folder to open and not a file to select.
FileChooserRequest requestOf(FileChooserRequest::Kind kind, bool multiple, bool overwrite)
{
   FileChooserRequest request;
   request.kind = kind;
   request.multiple = multiple;
   request.overwritePrompt = overwrite;
   request.title = hostileTitle;
   request.defaultPath = "/start";
   request.filters = "Images|*.png;*.jpg|All|*.*";
   return request;
}

typedef std::vector<std::string> Arguments;
} // namespace

TEST(FileChooser, ZenityAndKdialogGetOneArgumentPerSettingForEachKindOfDialog)
{
   const std::string title = hostileTitle;
   struct Case
   {
      FileChooserRequest::Kind kind;
      bool multiple;
      bool overwrite;
      Arguments zenity;
      Arguments kdialog;
   };
   // Filters come as pairs of label and patterns, split by "|", with ";" between patterns. zenity
   // gets one option per pair, label first: "Images|*.png;*.jpg" becomes "Images | *.png *.jpg".
   const Arguments zenityFilters = {"--file-filter=Images | *.png *.jpg", "--file-filter=All | *.*"};
   // kdialog takes all pairs in one argument, patterns before the label and a newline between
   // pairs.
   const std::string kdialogFilters = "*.png *.jpg|Images\n*.*|All";
   // zenity's title is joined to its option, while kdialog's follows as an argument of its own.
   // The two Save rows differ for zenity alone, as no overwrite option is passed to kdialog. The
   // Folder row sets both flags and has filters, yet none of them may appear.
   const Case cases[] = {
      {FileChooserRequest::Open, false, false,
       {"zenity", "--file-selection", "--filename=/start/", "--title=" + title, zenityFilters[0], zenityFilters[1]},
       {"kdialog", "--getopenfilename", "--title", title, "/start/", kdialogFilters}},
      {FileChooserRequest::Open, true, false,
       {"zenity", "--file-selection", "--multiple", "--separator=\n", "--filename=/start/", "--title=" + title,
        zenityFilters[0], zenityFilters[1]},
       {"kdialog", "--getopenfilename", "--multiple", "--separate-output", "--title", title, "/start/",
        kdialogFilters}},
      {FileChooserRequest::Save, false, true,
       {"zenity", "--file-selection", "--save", "--confirm-overwrite", "--filename=/start/", "--title=" + title,
        zenityFilters[0], zenityFilters[1]},
       {"kdialog", "--getsavefilename", "--title", title, "/start/", kdialogFilters}},
      {FileChooserRequest::Save, false, false,
       {"zenity", "--file-selection", "--save", "--filename=/start/", "--title=" + title, zenityFilters[0],
        zenityFilters[1]},
       {"kdialog", "--getsavefilename", "--title", title, "/start/", kdialogFilters}},
      {FileChooserRequest::Folder, true, true,
       {"zenity", "--file-selection", "--directory", "--filename=/start/", "--title=" + title},
       {"kdialog", "--getexistingdirectory", "--title", title, "/start/"}},
   };
   for (const Case& c : cases)
   {
      const FileChooserRequest request = requestOf(c.kind, c.multiple, c.overwrite);
      EXPECT_EQ(c.zenity, zenityArguments(request)) << c.kind << c.multiple << c.overwrite;
      EXPECT_EQ(c.kdialog, kdialogArguments(request)) << c.kind << c.multiple << c.overwrite;
   }

   // A default file is shown whole, with its own folder; no title, no option.
   FileChooserRequest plain;
   // The root already ends in a slash and must not become "//".
   plain.defaultPath = "/";
   EXPECT_EQ((Arguments{"zenity", "--file-selection", "--filename=/"}), zenityArguments(plain));
   // The default file takes the place of the default path "/". Its space needs no quoting, because
   // it is one element of the vector.
   plain.defaultFile = "/start/a file.txt";
   EXPECT_EQ((Arguments{"kdialog", "--getopenfilename", "/start/a file.txt"}), kdialogArguments(plain));
}

TEST(FileChooser, FiltersOfAnyLengthAreHandledWhole)
{
   FileChooserRequest request;
   request.defaultPath = "/";
   const std::string patterns(400, 'p');
   request.filters = "Long|" + patterns;
   // The filter is the last argument, so back() finds it. Comparing the whole string shows that
   // the 400 characters weren't cut.
   EXPECT_EQ("--file-filter=Long | " + patterns, zenityArguments(request).back());
}

class FileDialogAnswers : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      // Remembered because the ChangePath test moves the working folder, which belongs to the
      // whole process.
      mWorkingFolder = Platform::getWorkingDirectory();
      folder.writeFile("one.txt", "1");
      folder.writeFile("two.txt", "2");
      folder.writeFile("three.txt", "3");
   }
   void TearDown() override
   {
      // Moved back before the scratch folder, a member, is destroyed, so that the process isn't
      // left standing in a removed folder.
      Platform::setWorkingDirectory(mWorkingFolder.c_str());
      SimTest::TearDown();
   }

   // Field names are interned first because the lookup takes StringTable entries. The index picks
   // an element of an array field such as files; null is for plain fields.
   static std::string field(FileDialog* dialog, const char* name, const char* index = nullptr)
   {
      return dialog->lookupFieldValue(StringTable::intern(name), index);
   }

   ScratchFolder folder;
   std::string mWorkingFolder;
};

TEST_F(FileDialogAnswers, OnePathFillsFileName)
{
   OpenFileDialog* dialog = make<OpenFileDialog>();
   // The newline ends the chooser's line and isn't part of the path, as the comparison below
   // shows.
   EXPECT_TRUE(dialog->takeAnswer(0, folder / "one.txt\n"));
   EXPECT_EQ(folder / "one.txt", field(dialog, "FileName"));
   EXPECT_EQ("", field(dialog, "fileCount"));
}

TEST_F(FileDialogAnswers, SeveralPathsFillFilesAndFileCountAndLeaveFileName)
{
   OpenFileDialog* dialog = make<OpenFileDialog>();
   dialog->assignFieldValue(StringTable::intern("MultipleFiles"), nullptr, "1");
   EXPECT_TRUE(dialog->takeAnswer(0, folder / "one.txt\n" + folder / "two.txt\n" + folder / "three.txt\n"));
   EXPECT_EQ(folder / "one.txt", field(dialog, "files", "0"));
   EXPECT_EQ(folder / "two.txt", field(dialog, "files", "1"));
   EXPECT_EQ(folder / "three.txt", field(dialog, "files", "2"));
   EXPECT_EQ("3", field(dialog, "fileCount"));
   EXPECT_EQ("", field(dialog, "FileName"));

   // A second answer on the same dialog, this time without a newline at the end. One path still
   // goes to files and not to FileName, since MultipleFiles decides where it lands, and the count
   // falls from 3 to 1.
   EXPECT_TRUE(dialog->takeAnswer(0, folder / "two.txt"));
   EXPECT_EQ(folder / "two.txt", field(dialog, "files", "0"));
   EXPECT_EQ("1", field(dialog, "fileCount"));
   EXPECT_EQ("", field(dialog, "FileName"));
}

TEST_F(FileDialogAnswers, ALongPathComesBackWhole)
{
   std::string name;
   // Grows the path by folders of 50 letters, because a single name of 600 would be longer than
   // file systems commonly allow.
   while ((folder.path() + "/" + name).size() < 600)
      name += std::string(50, 'n') + "/";
   name += "end.txt";
   // The file has to exist, or the answer would be turned down like the missing.txt row in the
   // next test.
   folder.writeFile(name, "long");
   const std::string path = folder / name;
   ASSERT_GE(path.size(), 600u);
   OpenFileDialog* dialog = make<OpenFileDialog>();
   EXPECT_TRUE(dialog->takeAnswer(0, path + "\n"));
   EXPECT_EQ(path, field(dialog, "FileName"));
}

TEST_F(FileDialogAnswers, AnswersThatCountAsCancelledChangeNothing)
{
   struct Case
   {
      S32 exitStatus;
      std::string output;
   };
   // In order: a path that isn't absolute, a file that doesn't exist, no output, two exit statuses
   // other than 0 with a good path, and two paths for a dialog that takes one.
   const Case cases[] = {
      {0, "one.txt\n"},
      {0, folder / "missing.txt\n"},
      {0, ""},
      {1, folder / "one.txt\n"},
      {-1, folder / "one.txt\n"},
      {0, folder / "one.txt\n" + folder / "two.txt\n"},
   };
   // One dialog serves all rows, so anything a refused answer left in FileName would show up in
   // the checks.
   OpenFileDialog* dialog = make<OpenFileDialog>();
   for (const Case& c : cases)
   {
      EXPECT_FALSE(dialog->takeAnswer(c.exitStatus, c.output)) << c.output;
      EXPECT_EQ("", field(dialog, "FileName")) << c.output;
   }
}

TEST_F(FileDialogAnswers, AFolderMustHoldTheFileThatMustExist)
{
   folder.makeFolder("with");
   folder.writeFile("with/game.cfg", "");
   folder.makeFolder("without");
   OpenFolderDialog* dialog = make<OpenFolderDialog>();
   dialog->assignFieldValue(StringTable::intern("fileMustExist"), nullptr, "game.cfg");
   // Refused twice for different reasons: the first folder lacks game.cfg, and the second path is
   // a file. The good answer comes last, so the dialog must still accept one after refusals.
   EXPECT_FALSE(dialog->takeAnswer(0, folder / "without\n"));
   EXPECT_FALSE(dialog->takeAnswer(0, folder / "one.txt\n"));
   EXPECT_TRUE(dialog->takeAnswer(0, folder / "with\n"));
   EXPECT_EQ(folder / "with", field(dialog, "FileName"));
}

TEST_F(FileDialogAnswers, ChangePathMovesTheWorkingFolderToTheResultsFolder)
{
   folder.makeFolder("sub");
   folder.writeFile("sub/four.txt", "4");
   SaveFileDialog* save = make<SaveFileDialog>();
   // new.txt doesn't exist, and a save dialog accepts it, unlike the open dialog above. ChangePath
   // isn't set yet, so the working folder stays.
   EXPECT_TRUE(save->takeAnswer(0, folder / "sub/new.txt\n"));
   EXPECT_EQ(mWorkingFolder, Platform::getWorkingDirectory());

   save->assignFieldValue(StringTable::intern("ChangePath"), nullptr, "true");
   EXPECT_TRUE(save->takeAnswer(0, folder / "sub/new.txt\n"));
   // For a file the working folder becomes the one that holds it, here sub.
   EXPECT_EQ(folder / "sub", std::string(Platform::getWorkingDirectory()));

   OpenFolderDialog* chooser = make<OpenFolderDialog>();
   chooser->assignFieldValue(StringTable::intern("ChangePath"), nullptr, "true");
   // For a folder dialog the chosen folder itself becomes the working folder, not its parent.
   EXPECT_TRUE(chooser->takeAnswer(0, folder.path() + "\n"));
   EXPECT_EQ(folder.path(), std::string(Platform::getWorkingDirectory()));
}
