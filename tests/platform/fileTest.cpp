// File: open modes, end-of-file statuses and errors from the system.
#include "platform/platformFile.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{
// One row: whether the file exists beforehand, how it is opened, and what must hold while it is
// open and after it is closed.
struct OpenCase
{
   bool present;
   File::AccessMode mode;
   File::Status status;
   bool canRead;
   bool canWrite;
   const char* contentsAfter; // null: the file must not exist afterwards
};

// Only Read needs an existing file; the other modes create it. Write empties a file that exists,
// while ReadWrite and WriteAppend keep its contents.
const OpenCase kOpenCases[] = {
   {true, File::Read, File::Ok, true, false, "old contents"},
   {true, File::Write, File::Ok, false, true, ""},
   {true, File::ReadWrite, File::Ok, true, true, "old contents"},
   {true, File::WriteAppend, File::Ok, false, true, "old contents"},
   {false, File::Read, File::IOError, false, false, nullptr},
   {false, File::Write, File::Ok, false, true, ""},
   {false, File::ReadWrite, File::Ok, true, true, ""},
   {false, File::WriteAppend, File::Ok, false, true, ""},
};
} // namespace

TEST(File, OpenModesGiveTheirStatusCapabilitiesAndContents)
{
   for (const OpenCase& c : kOpenCases)
   {
      SCOPED_TRACE(testing::Message() << "present " << c.present << " mode " << c.mode);
      ScratchFolder folder;
      if (c.present)
         folder.writeFile("f.bin", "old contents");
      {
         // The inner block ends the File before the contents are checked, so the check sees what
         // is left once it is gone.
         File file;
         EXPECT_EQ(file.open((folder / "f.bin").c_str(), c.mode), c.status);
         EXPECT_EQ(file.getStatus(), c.status);
         EXPECT_EQ(file.hasCapability(File::FileRead), c.canRead);
         EXPECT_EQ(file.hasCapability(File::FileWrite), c.canWrite);
         // Holds for WriteAppend too, although the existing file already has 12 bytes.
         EXPECT_EQ(file.getPosition(), 0u);
         if (c.status == File::Ok && !c.canWrite)
         {
            // A file opened only for reading refuses the write as an illegal call, and the
            // contents compared below must be unchanged.
            EXPECT_EQ(file.write(1, "x"), File::IllegalCall);
         }
      }
      struct stat info;
      const bool exists = stat((folder / "f.bin").c_str(), &info) == 0;
      // Stops the test on a mismatch, because the comparison below needs both a file to read and a
      // non-null expected text.
      ASSERT_EQ(exists, c.contentsAfter != nullptr);
      if (exists)
      {
         EXPECT_EQ(folder.readFile("f.bin"), c.contentsAfter);
      }
   }
}

TEST(File, ReadingPastTheEndGivesEosWithTheBytesThatCame)
{
   ScratchFolder folder;
   folder.writeFile("f.bin", "0123456789abcdef");
   File file;
   ASSERT_EQ(file.open((folder / "f.bin").c_str(), File::Read), File::Ok);
   ASSERT_EQ(file.setPosition(12), File::Ok);

   char bytes[10] = {};
   // Starts at a value that no read here can give, so the checks show that read() sets the count,
   // even to 0.
   U32 count = 99;
   // From position 12 of 16 only four of the ten bytes are left. They are delivered together with
   // EOS, so a caller must look at the count and not just at the status.
   EXPECT_EQ(file.read(10, bytes, &count), File::EOS);
   EXPECT_EQ(count, 4u);
   EXPECT_EQ(std::string(bytes, 4), "cdef");
   EXPECT_EQ(file.read(10, bytes, &count), File::EOS);
   EXPECT_EQ(count, 0u);

   // Moving to the very end already reports EOS, while the last byte at 15 is Ok. The next call
   // moves relative to there: the step is -5 passed as an unsigned number, which leads from 15 to
   // 10.
   EXPECT_EQ(file.setPosition(16), File::EOS);
   EXPECT_EQ(file.setPosition(15), File::Ok);
   EXPECT_EQ(file.setPosition(U32(-5), false), File::Ok);
   EXPECT_EQ(file.getPosition(), 10u);
   EXPECT_EQ(file.getSize(), 16u);
   EXPECT_EQ(file.close(), File::Closed);
   // Once closed, the file answers reads with Closed and not with an error.
   EXPECT_EQ(file.read(1, bytes, &count), File::Closed);
}

TEST(File, WritesThenReadsBackThroughOneDescriptor)
{
   ScratchFolder folder;
   File file;
   ASSERT_EQ(file.open((folder / "f.bin").c_str(), File::ReadWrite), File::Ok);
   EXPECT_EQ(file.write(5, "hello"), File::Ok);
   EXPECT_EQ(file.getSize(), 5u);
   // Four bytes from position 1 end exactly at the end of the five written. Such a read is still
   // Ok; EOS comes only when fewer bytes arrive than were asked for.
   EXPECT_EQ(file.setPosition(1), File::Ok);
   char bytes[4] = {};
   EXPECT_EQ(file.read(4, bytes), File::Ok);
   EXPECT_EQ(std::string(bytes, 4), "ello");
}

TEST(File, PathsThatNameNoRegularFileDoNotOpen)
{
   ScratchFolder folder;
   folder.writeFile("plain", "x");
   folder.makeFolder("dir");
   // A plain open of a FIFO for reading waits until somebody opens it for writing. Nobody does
   // here, so the test would hang if File waited.
   ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);

   // Two kinds of failure: a path the system cannot open gives IOError, while something that
   // exists but is no regular file gives UnknownError.
   const struct
   {
      const char* name;
      File::AccessMode mode;
      File::Status status;
   } cases[] = {
      {"missing", File::Read, File::IOError},
      {"missing/inner", File::Write, File::IOError},
      {"plain/inner", File::Read, File::IOError},
      {"plain/inner", File::Write, File::IOError},
      {"dir", File::Read, File::UnknownError},
      {"dir", File::Write, File::UnknownError},
      {"fifo", File::Read, File::UnknownError},
      {"fifo", File::Write, File::UnknownError},
      {"", File::Read, File::IOError},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      File file;
      // The empty name is passed on as an empty path, since joining it to the folder would name
      // the folder instead.
      const std::string path = *c.name ? folder / c.name : std::string();
      EXPECT_EQ(file.open(path.c_str(), c.mode), c.status);
      EXPECT_FALSE(file.hasCapability(File::FileRead));
      EXPECT_FALSE(file.hasCapability(File::FileWrite));
   }
}
