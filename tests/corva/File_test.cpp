/*
 * Drives corva::File and the free functions for deleting, moving and finding files against real
 * files in temporary folders. Tests usually prepare bytes with write_file, work on them through a
 * File, and then compare return values, the position, the bytes on disk or lines in the default
 * log. Some go around File with raw descriptors, either to compare its position with the system's
 * or to act as the owner of an attached handle. Text mode affects reading: line pairs shrink to a
 * line feed and Ctrl-Z ends the data, while writes go out unchanged.
 */
#include "corva/File.hpp"

#include "corva/Exception.hpp"
#include "corva/log_test_support.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using corva::File;
using test_support::read_file;
using test_support::TempFolder;
using test_support::write_file;
using namespace corva::file_mode;

// Reads until a call returns 0, so a read that wrongly gave 0 in mid-file would show as missing
// text. chunk must not exceed the 64 bytes of the buffer.
std::string read_all(File& file, int chunk) {
  std::string text;
  char bytes[64];
  for (int got; (got = file.read(bytes, chunk)) > 0;) text.append(bytes, got);
  return text;
}

// Searches the whole log gathered so far, so the line passed in should carry something particular
// to the test, such as its path.
bool log_has(const std::string& line) { return corva_test::default_log_text().find(line) != std::string::npos; }

struct ModeCase {
  int mode;
  const char* after_writing_xy;  // the file "abcdef" after opening and writing "xy"
};

TEST(File, OpenModesReachTheFileAsTheTableSays) {
  const ModeCase cases[] = {
      {out, "xycdef"},                 // keeps what lies past the written bytes
      {out | binary, "xycdef"},
      {out | trunc, "xy"},
      {out | app, "abcdefxy"},
      {in | out, "xycdef"},
      {in | out | trunc, "xy"},
      {out | ate, "abcdefxy"},
  };
  TempFolder folder;
  for (const ModeCase& c : cases) {
    const std::string path = folder.file("modes.txt");
    // Written anew for each case, because the previous one changed the file.
    write_file(path, "abcdef");
    File file;
    ASSERT_TRUE(file.open(path.c_str(), c.mode)) << c.mode;
    EXPECT_EQ(file.mode(), c.mode);
    EXPECT_EQ(file.write("xy", 2), 2);
    EXPECT_TRUE(file.close());
    // A mode of 0 marks a File that is not open.
    EXPECT_EQ(file.mode(), 0);
    EXPECT_EQ(read_file(path), c.after_writing_xy) << c.mode;
  }
}

TEST(File, RefusesOtherModesWithoutALogLine) {
  TempFolder folder;
  const std::string path = folder.file("refused.txt");
  write_file(path, "abc");
  // None of these modes contains out: app and trunc are refused without it, even when in is given.
  for (int mode : {app, in | app, 0, trunc, in | trunc}) {
    File file;
    EXPECT_FALSE(file.open(path.c_str(), mode)) << mode;
    EXPECT_EQ(file.mode(), 0);
  }
  EXPECT_FALSE(log_has(path));

  File file;
  ASSERT_TRUE(file.open(path.c_str(), in));
  EXPECT_FALSE(file.open(path.c_str(), in));  // already open
  // The refused second open leaves the first one in force.
  EXPECT_EQ(file.mode(), in);
}

TEST(File, OpenFailuresAreLoggedByKind) {
  TempFolder folder;
  const std::string missing = folder.file("missing.txt");
  File reader;
  EXPECT_FALSE(reader.open(missing.c_str(), in));
  // A file missing when opened for reading is logged as a warning; the failed open for writing
  // further down is logged as an error.
  EXPECT_TRUE(log_has("[corva.io] warning: '" + missing + "' open failed: No such file or directory\n"));
  char text[256];
  reader.error_info().describe(text, sizeof text);
  EXPECT_STREQ(text, "No such file or directory");

  const std::string nowhere = folder.file("no/folder/out.txt");
  File writer;
  EXPECT_FALSE(writer.open(nowhere.c_str(), out | trunc));
  EXPECT_TRUE(log_has("[corva.io] error: '" + nowhere + "' open failed: No such file or directory\n"));

  const std::string opened = folder.file("opened.txt");
  // The failed open left writer closed, so the same object can be opened again.
  ASSERT_TRUE(writer.open(opened.c_str(), out | trunc));
  EXPECT_TRUE(log_has("[corva.io] '" + opened + "' file opened.\n"));
}

TEST(File, TextModeReadsDropTheReturnOfEachLinePair) {
  TempFolder folder;
  const std::string path = folder.file("text.txt");
  // Holds a return and line feed pair, which text mode turns into one line feed, and a lone
  // return, which it keeps.
  write_file(path, "a\r\nb\rc");
  File text;
  ASSERT_TRUE(text.open(path.c_str(), in));
  EXPECT_EQ(read_all(text, 64), "a\nb\rc");
  File raw;
  ASSERT_TRUE(raw.open(path.c_str(), in | binary));
  EXPECT_EQ(read_all(raw, 64), "a\r\nb\rc");
  // One byte at a time the pair still reads as one line feed, never as the end.
  File bytewise;
  ASSERT_TRUE(bytewise.open(path.c_str(), in));
  EXPECT_EQ(read_all(bytewise, 1), "a\nb\rc");
}

TEST(File, AReturnEndingAReadLooksAtTheNextByteOnly) {
  TempFolder folder;
  const std::string path = folder.file("look.txt");
  write_file(path, "ab\rXY");
  File file;
  ASSERT_TRUE(file.open(path.c_str(), in));
  char bytes[3];
  // The third byte is a return, so the read has to look at the one behind it. That is X and not a
  // line feed, so the return is kept and X is left for the next read.
  EXPECT_EQ(file.read(bytes, 3), 3);
  EXPECT_EQ(std::string(bytes, 3), "ab\r");
  EXPECT_EQ(file.seek(0, 1), 3);  // the look did not move the position
  EXPECT_EQ(read_all(file, 64), "XY");
}

TEST(File, CtrlZEndsTextData) {
  TempFolder folder;
  const std::string path = folder.file("ctrlz.txt");
  // The literal is split because c and d are hex digits and would otherwise be taken into the \x
  // escape.
  write_file(path, "ab\x1A" "cd\r\n");
  File text;
  ASSERT_TRUE(text.open(path.c_str(), in));
  EXPECT_EQ(read_all(text, 64), "ab");
  char byte;
  EXPECT_EQ(text.read(&byte, 1), 0);  // nothing from behind the mark, also later
  File raw;
  ASSERT_TRUE(raw.open(path.c_str(), in | binary));
  EXPECT_EQ(read_all(raw, 64), "ab\x1A" "cd\r\n");
}

TEST(File, WritingPutsDownTheBytesAsGiven) {
  TempFolder folder;
  const std::string path = folder.file("lines.txt");
  File file;
  ASSERT_TRUE(file.open(path.c_str(), out | trunc));
  // Nine bytes: the first line feed gains no return and the second keeps its own, although the
  // file is open in text mode.
  EXPECT_EQ(file.write("one\ntwo\r\n", 9), 9);
  EXPECT_TRUE(file.flush());
  EXPECT_EQ(file.size(), 9);
  file.close();
  EXPECT_EQ(read_file(path), "one\ntwo\r\n");
  EXPECT_FALSE(file.flush());  // closed
}

// Seeking succeeds and reports the new position, but each write still lands at the end: "d" after
// "abc", then "e" after "abcd" despite the seek to 1.
TEST(File, AppendWritesAtTheEndWhereverThePositionIs) {
  TempFolder folder;
  const std::string path = folder.file("append.log");
  write_file(path, "abc");
  File file;
  ASSERT_TRUE(file.open(path.c_str(), out | app));
  EXPECT_EQ(file.seek(0, 0), 0);
  file.write("d", 1);
  EXPECT_EQ(file.seek(1, 0), 1);
  file.write("e", 1);
  file.close();
  EXPECT_EQ(read_file(path), "abcde");
}

// The second argument picks the base: 0 the start, 1 the current position, 2 the end. With 3
// bytes, -2 from the end gives 1. A target before the start or an unknown base returns -1 and
// leaves the position alone, as the last query shows by still giving 1.
TEST(File, SeekRules) {
  TempFolder folder;
  const std::string path = folder.file("three.bin");
  write_file(path, "abc");
  File file;
  ASSERT_TRUE(file.open(path.c_str(), in | binary));
  EXPECT_EQ(file.size(), 3);
  EXPECT_EQ(file.seek(-2, 2), 1);
  EXPECT_EQ(file.seek(-3, 2), 0);
  EXPECT_EQ(file.seek(-4, 2), -1);  // before the start
  EXPECT_EQ(file.seek(5, 2), 8);    // past the end is allowed
  EXPECT_EQ(file.seek(-1, 0), -1);
  EXPECT_EQ(file.seek(2, 0), 2);
  EXPECT_EQ(file.seek(-1, 1), 1);
  EXPECT_EQ(file.seek(-5, 1), -1);
  EXPECT_EQ(file.seek(0, 3), -1);
  EXPECT_EQ(file.seek(0, 1), 1);
}

// The file keeps its position to answer position queries by itself; after
// every kind of move it must still be where the system has it.
TEST(File, KeptPositionFollowsEveryMove) {
  TempFolder folder;
  const std::string path = folder.file("moves.txt");
  // Nine bytes: the pair sits at offsets 2 and 3, Ctrl-Z at 6, and "ef" at 7 and 8.
  write_file(path, "ab\r\ncd\x1A" "ef");
  File file;
  ASSERT_TRUE(file.open(path.c_str(), in | out));  // text mode
  // seek(0, 1) gives the position File believes in, and lseek gives the one the system holds; a
  // mismatch would send later reads or writes to the wrong place.
  const auto expect_kept = [&](int expected, const char* after) {
    EXPECT_EQ(file.seek(0, 1), expected) << after;
    EXPECT_EQ(::lseek(file.handle(), 0, SEEK_CUR), expected) << after;
  };
  expect_kept(0, "opening");
  char bytes[8];
  EXPECT_EQ(file.read(bytes, 3), 3);  // "ab\r", and a look at the line feed behind it
  // Three characters were returned but four bytes used up, since the line feed behind the return
  // belongs to the pair.
  expect_kept(4, "a carriage return pair split by the read");
  EXPECT_EQ(file.read(bytes, 8), 2);
  // Only "cd" comes back, and the position stays on the mark at offset 6 instead of behind it.
  expect_kept(6, "a Ctrl-Z");
  // Overwrites offsets 6 and 7, so the file is still 9 bytes long and the seek to 2 before its end
  // gives 7.
  EXPECT_EQ(file.write("XY", 2), 2);
  expect_kept(8, "writing");
  EXPECT_EQ(file.seek(-2, 2), 7);
  expect_kept(7, "a seek from the end");
  EXPECT_EQ(file.seek(-9, 1), -1);
  expect_kept(7, "a refused seek");
  file.close();

  File appending;
  ASSERT_TRUE(appending.open(path.c_str(), out | app));
  EXPECT_EQ(appending.seek(0, 0), 0);
  EXPECT_EQ(appending.write("!", 1), 1);
  // The write went to the end of the 9 bytes and not to offset 0, so the position is now 10.
  EXPECT_EQ(appending.seek(0, 1), 10);
  EXPECT_EQ(::lseek(appending.handle(), 0, SEEK_CUR), 10);
}

// An attached descriptor can be moved by its owner without File noticing, so a remembered position
// would be stale: after one read it would say 1, where the system says 4.
TEST(File, AttachedHandlesAreAskedForTheirPosition) {
  TempFolder folder;
  const std::string path = folder.file("shared.bin");
  write_file(path, "abcdef");
  const int descriptor = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(descriptor, 0);
  File file;
  ASSERT_TRUE(file.attach(descriptor, in | binary));
  char byte;
  EXPECT_EQ(file.read(&byte, 1), 1);
  ::lseek(descriptor, 4, SEEK_SET);  // the handle's owner moves it
  EXPECT_EQ(file.seek(0, 1), 4);
  file.close();
  ::close(descriptor);
}

TEST(File, AttachedHandlesStayOpen) {
  TempFolder folder;
  const std::string path = folder.file("attached.bin");
  write_file(path, "");
  File file;
  EXPECT_FALSE(file.attach(platform::invalid_file_handle, out));
  const int descriptor = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(descriptor, 0);
  ASSERT_TRUE(file.attach(descriptor, out | binary));
  EXPECT_FALSE(file.attach(descriptor, out));  // already open
  EXPECT_EQ(file.write("12", 2), 2);
  // Closing an attached File lets go of the descriptor but leaves it open, and its owner has to
  // close it. The "3" written next follows "12" because the position belongs to the descriptor.
  EXPECT_TRUE(file.close());
  EXPECT_FALSE(file.close());
  EXPECT_EQ(::write(descriptor, "3", 1), 1);  // closing did not close the handle
  ::close(descriptor);
  EXPECT_EQ(read_file(path), "123");
}

TEST(File, FailedWritesAndReadsAreLogged) {
  TempFolder folder;
  const std::string path = folder.file("readonly.bin");
  write_file(path, "abc");
  const int descriptor = ::open(path.c_str(), O_RDONLY);
  File file;
  // attach accepts the read-only descriptor for writing, so the mismatch first shows when the
  // system refuses the write with EBADF.
  ASSERT_TRUE(file.attach(descriptor, out | binary));
  EXPECT_EQ(file.write("x", 1), 0);
  EXPECT_TRUE(log_has("[corva.io] error: writing failed: Bad file descriptor\n"));
  EXPECT_EQ(file.error_info().code(), static_cast<std::uint32_t>(EBADF));
  file.close();
  ::close(descriptor);

  // A File that was never opened reports the same system error on reading, and its size is 0.
  File closed;
  char byte;
  EXPECT_EQ(closed.read(&byte, 1), 0);
  EXPECT_TRUE(log_has("[corva.io] error: reading failed: Bad file descriptor\n"));
  EXPECT_EQ(closed.size(), 0);
}

TEST(File, DeleteMoveAndExist) {
  TempFolder folder;
  const std::string path = folder.file("Profiles.dat");
  write_file(path, "p");
  // The name differs from the stored one in case and must still be found.
  EXPECT_TRUE(corva::file_exists(folder.file("profiles.DAT").c_str()));
  EXPECT_TRUE(corva::file_exists(folder.path().c_str()));
  // The folders backup and old do not exist yet; the move has to create them, and it takes
  // backslashes as separators.
  EXPECT_TRUE(corva::move_file(path.c_str(), (folder.path() + "\\backup\\old\\profiles.bak").c_str()));
  EXPECT_FALSE(corva::file_exists(path.c_str()));
  EXPECT_EQ(read_file(folder.file("backup/old/profiles.bak")), "p");
  write_file(path, "q");
  EXPECT_FALSE(corva::move_file(path.c_str(), folder.file("backup/old/profiles.bak").c_str()));  // the target exists
  // Succeeds because the refused move left the source in place.
  EXPECT_TRUE(corva::delete_file(path.c_str()));
  EXPECT_FALSE(corva::delete_file(path.c_str()));
  EXPECT_FALSE(corva::file_exists(path.c_str()));
}

}  // namespace
