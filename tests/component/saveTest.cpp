// Saving an object into a script file of the per-user folder: the block
// between the delimiter lines is replaced, every other line stays, and a
// name that would leave the folder is refused.
#include "componentTestSupport.h"

#include "console/console.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{
// The value line is a dynamic field and so stands one level deeper than canSaveDynamicFields. Line
// ends are spelled out because the files are compared byte for byte.
const std::string Block = "//--- OBJECT WRITE BEGIN ---\r\n"
                          "new ScriptObject(Saved) {\r\n"
                          "   canSaveDynamicFields = \"1\";\r\n"
                          "      value = \"1\";\r\n"
                          "};\r\n"
                          "//--- OBJECT WRITE END ---\r\n";

class Saving : public ObjectTest
{
protected:
   void writePerUser(const std::string& name, const std::string& content)
   {
      // The file is made through a script FileObject first, because std::ofstream does not create
      // missing folders such as out.
      run("new FileObject(Maker); Maker.openForWrite(\"" + name + "\"); Maker.close(); Maker.delete();");
      // Binary mode keeps bare line feeds as they are on every platform. The temporary stream is
      // closed at the end of the statement, so the content is in the file before the save reads
      // it.
      std::ofstream(perUserPath(name), std::ios::binary) << content;
   }
};
} // namespace

TEST_F(Saving, TheBlockReplacesTheOldOneAndEveryOtherLineStays)
{
   const struct
   {
      const char* what;
      // Null: no file yet.
      const char* before;
      std::string after;
   } cases[] = {
      {"a new file", nullptr, Block},
      {"a block between other lines",
       "// head\r\n//--- OBJECT WRITE BEGIN ---\r\nold 1\r\nold 2\r\n//--- OBJECT WRITE END ---\r\n// tail\r\n",
       "// head\r\n" + Block + "// tail\r\n"},
      {"lines without delimiters, with bare line feeds and no last line end", "exec(\"a.cs\");\nexec(\"b.cs\");",
       "exec(\"a.cs\");\r\nexec(\"b.cs\");\r\n" + Block},
      {"a begin line without an end line keeps what follows it",
       "// head\r\n//--- OBJECT WRITE BEGIN ---\r\nkept 1\r\nkept 2\r\n",
       "// head\r\n" + Block + "kept 1\r\nkept 2\r\n"},
   };
   run(R"(new ScriptObject(Saved) { value = "1"; };)");
   for (const auto& test : cases)
   {
      // Each case sets up the file itself, since the one before leaves its result there. The
      // result of std::remove is ignored: the file may not exist.
      if (test.before)
         writePerUser("out/level.cs", test.before);
      else
         std::remove(perUserPath("out/level.cs").c_str());
      EXPECT_EQ("1", run("return Saved.save(\"out/level.cs\");")) << test.what;
      EXPECT_EQ(test.after, readPerUser("out/level.cs")) << test.what;
      EXPECT_STREQ("", Con::readVariable("$DocRoot")) << test.what;
      EXPECT_STREQ("", Con::readVariable("$ModRoot")) << test.what;
   }
}

TEST_F(Saving, ANameOutsideTheUserFolderIsRefusedAndNothingIsWritten)
{
   run(R"(new ScriptObject(Saved) { value = "1"; };)");
   writePerUser("x.cs", "old\r\n");
   OutputCapture quiet;
   EXPECT_EQ("0", run("return Saved.save(\"../x.cs\");"));
   // This name resolves to x.cs inside the folder and is refused all the same; x.cs is filled
   // beforehand to show that it keeps its content.
   EXPECT_EQ("0", run("return Saved.save(\"out/../x.cs\");"));
   EXPECT_EQ("old\r\n", readPerUser("x.cs"));
}

TEST_F(Saving, SelectedOnlyWritesTheSelectedObjects)
{
   run(R"(new SimGroup(Level) { new ScriptObject(Saved) { value = "1"; }; new ScriptObject(Other); };)");
   object("Saved")->setFlags(SimObject::Selected);
   EXPECT_EQ("1", run("return Level.save(\"picked.cs\", true);"));
   // Level is not selected, so only Saved is written, at the outermost level, which makes the file
   // equal to Block without extra indentation.
   EXPECT_EQ(Block, readPerUser("picked.cs"));
}
