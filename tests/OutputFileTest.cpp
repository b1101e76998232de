/*
 * Takes an output file through Create, Write and Commit in a scratch folder, then reads the folder
 * back. Nothing stands under the target name before Commit, and a failed or skipped Commit must
 * leave no file of its own behind, so several tests compare the folder's whole entry list as well
 * as the contents. The last test puts the line buffer in front of the file, where Flush has to
 * come before Commit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "base/OutputFile.h"
#include "base/OutputLines.h"
#include "base/RunError.h"
#include "support/TestSupport.h"

using namespace tornaline;

namespace {

TEST(OutputFile, AppearsOnlyWhenCommitted) {
  test::TScratchFolder Folder;
  const std::string Target = Folder.Path("out.nc");
  TOutputFile File(Target);
  ASSERT_TRUE(File.Create());
  ASSERT_TRUE(File.Write("G0 X1\r\n"));
  EXPECT_FALSE(test::FileExistsForTest(Target));
  File.Commit();
  EXPECT_EQ(test::ReadFile(Target), "G0 X1\r\n");
  EXPECT_EQ(Folder.Entries(), std::vector<std::string>{"out.nc"}); // no temporary file left
}

TEST(OutputFile, WritesLargeBlocksWhole) {
  // Blocks of several megabytes go out in pieces; every byte must land once and in order.
  test::TScratchFolder Folder;
  const std::string Target = Folder.Path("out.nc");
  std::string Block(3 * (1 << 20) + 12345, ' ');
  // The letters run a, h, o, v, c and repeat every 26 bytes; a lost or doubled piece whose size is
  // a power of two shifts that pattern, so the comparison notices it.
  for (std::size_t I = 0; I < Block.size(); ++I) Block[I] = static_cast<char>('a' + I * 7 % 26);
  TOutputFile File(Target);
  ASSERT_TRUE(File.Create());
  ASSERT_TRUE(File.Write(Block));
  ASSERT_TRUE(File.Write("end"));
  File.Commit();
  EXPECT_TRUE(test::ReadFile(Target) == Block + "end");
}

TEST(OutputFile, RoomSetAsideBeyondTheOutputIsGivenBack) {
  // The room is only a hint: the file holds what was written, its size is that, and the disk
  // space set aside past it is not kept (file systems without the call simply skip it).
  test::TScratchFolder Folder;
  const std::string Target = Folder.Path("out.nc");
  const std::string Text(100000, 'x');
  TOutputFile File(Target);
  ASSERT_TRUE(File.Create());
  ASSERT_TRUE(File.Write("G0 X1\r\n"));
  File.Reserve(std::uint64_t(64) << 20);
  ASSERT_TRUE(File.Write(Text));
  File.Commit();
  EXPECT_TRUE(test::ReadFile(Target) == "G0 X1\r\n" + Text);
  struct stat Info {};
  ASSERT_EQ(::stat(Target.c_str(), &Info), 0);
  EXPECT_EQ(Info.st_size, static_cast<off_t>(Text.size() + 7));
  // st_blocks counts units of 512 bytes. The 1 MB limit leaves slack for rounding up the 100007
  // bytes written, yet lies far below the 64 MB reserved.
  EXPECT_LT(static_cast<std::uint64_t>(Info.st_blocks) * 512, std::uint64_t(1) << 20);
}

TEST(OutputFile, NeverReplacesAFileThatAppearedMeanwhile) {
  test::TScratchFolder Folder;
  const std::string Target = Folder.Path("out.nc");
  TOutputFile File(Target);
  ASSERT_TRUE(File.Create());
  File.Write("new");
  // The target appears after Create has succeeded, so only Commit can notice it.
  test::WriteFile(Target, "someone else's");
  EXPECT_THROW(File.Commit(), TRunError);
  EXPECT_EQ(test::ReadFile(Target), "someone else's");
  // Checked while File still exists: the failed Commit itself has already removed the temporary
  // file.
  EXPECT_EQ(Folder.Entries(), std::vector<std::string>{"out.nc"});
}

TEST(OutputFile, NeverReplacesAFolderOfThatName) {
  test::TScratchFolder Folder;
  ::mkdir(Folder.Path("out.nc").c_str(), 0755);
  TOutputFile File(Folder.Path("out.nc"));
  ASSERT_TRUE(File.Create());
  try {
    File.Commit();
    FAIL();
  } catch (const TRunError &Error) {
    EXPECT_EQ(std::string(Error.what()), "Cannot create file " + Folder.Path("out.nc") + "\nFile exists");
  }
  EXPECT_EQ(Folder.Entries(), std::vector<std::string>{"out.nc"});
}

TEST(OutputFile, MissingFolderFailsAtCommit) {
  test::TScratchFolder Folder;
  TOutputFile File(Folder.Path("no/such/folder/out.nc"));
  // Create reports failure by its result alone; the exception comes from Commit.
  EXPECT_FALSE(File.Create());
  EXPECT_THROW(File.Commit(), TRunError);
}

TEST(OutputFile, DroppedWithoutCommitLeavesNothing) {
  test::TScratchFolder Folder;
  {
    // The inner block destroys File before the folder is listed.
    TOutputFile File(Folder.Path("out.nc"));
    ASSERT_TRUE(File.Create());
    File.Write("half a program");
  }
  EXPECT_TRUE(Folder.Entries().empty());
}

TEST(OutputLines, EveryLineEndsInCrLfAndStreamsWhole) {
  TOutputLines Memory;
  Memory.Add("(a)");
  Memory.Add("");
  Memory.AddText("G1 X1\r\n");
  EXPECT_EQ(Memory.Text(), "(a)\r\n\r\nG1 X1\r\n");

  test::TScratchFolder Folder;
  TOutputFile File(Folder.Path("big.nc"));
  ASSERT_TRUE(File.Create());
  TOutputLines Streamed;
  Streamed.Add("(head)");
  // The line added before streaming began must still reach the file first.
  Streamed.StreamTo(File);
  std::string Expected = "(head)\r\n";
  for (int I = 0; I < 200000; ++I) {
    const std::string Line = "G1 X" + std::to_string(I);
    Streamed.Add(Line);
    Expected += Line + "\r\n";
  }
  Streamed.Flush();
  EXPECT_FALSE(Streamed.Failed());
  // Size counts the text already handed to the file too, not just what is still held.
  EXPECT_EQ(Streamed.Size(), Expected.size());
  File.Commit();
  EXPECT_EQ(test::ReadFile(Folder.Path("big.nc")), Expected);
}

} // namespace
