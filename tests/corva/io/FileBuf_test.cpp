/*
 * Checks the file stream buffer in reading, writing, seeking, putting back, conversion and
 * failure. Tests about paths, open modes and line ends use real files in a temporary folder, while
 * the others attach an in-memory file whose bytes can be inspected at each step. Comparing those
 * bytes with the reported positions shows what is still buffered and what has gone out. Much of it
 * rests on one habit of the buffer: the first character written goes out as output mode begins,
 * and later ones wait for a sync, a close or a seek that leaves the buffered text.
 */
#include "corva/io/FileBuf.hpp"

#include "corva/Exception.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

namespace {

using corva::io::BasicFileBuf;
using corva::io::FileBuf;
using test_support::read_file;
using test_support::TempFolder;
using test_support::write_file;
using namespace corva::file_mode;

// A file in memory whose writes can be made to fail.
class MemoryFile : public corva::AbstractFile {
 public:
  // The mode is set directly because this file is never opened through a path; do_open() refuses.
  // The buffer under test goes by this mode when it decides whether it may read or write.
  explicit MemoryFile(int mode, std::string bytes = "") : bytes_(std::move(bytes)) { mode_ = mode; }

  bool fail_writes = false;
  const std::string& bytes() const { return bytes_; }

  bool do_open(const char*, int) override { return false; }
  bool do_close() override { return true; }
  int size() override { return static_cast<int>(bytes_.size()); }
  bool flush() override { return true; }
  int read(void* buffer, int count) override {
    // A position past the end gives a negative remainder, which is raised to 0 and reads as the
    // end of the file. With 3 bytes and position 5, min(count, -2) becomes 0.
    const int got = std::max(0, std::min(count, size() - position_));
    bytes_.copy(static_cast<char*>(buffer), got, position_);
    position_ += got;
    return got;
  }
  int write(const void* buffer, int count) override {
    // Reports that no byte was taken, and leaves contents and position alone.
    if (fail_writes) return 0;
    // Overwrites in place and grows the text at its end: "bcd" written at position 1 of "a123"
    // gives "abcd". The position must not lie past the end, where replace() throws.
    bytes_.replace(position_, count, static_cast<const char*>(buffer), count);
    position_ += count;
    return count;
  }
  int seek(int offset, int whence) override {
    const int base = whence == 0 ? 0 : whence == 1 ? position_ : size();
    // A target before the start is refused without moving the position.
    if (base + offset < 0) return -1;
    return position_ = base + offset;
  }
  const corva::SystemErrorInfo& error_info() const override { return error_; }

 private:
  std::string bytes_;
  int position_ = 0;
  corva::SystemErrorInfo error_{1};
};

TEST(FileBuf, WritesAndReadsThroughStandardStreams) {
  TempFolder folder;
  const std::string path = folder.file("data.bin");
  const std::string text = std::string(10000, 'x') + "tail";
  {
    FileBuf buffer(path.c_str(), out | trunc | binary);
    ASSERT_TRUE(buffer.is_open());
    std::ostream(&buffer) << text;
  }  // the destructor writes out and closes
  // The file is read after the block above has closed, since until then its last characters may
  // still be in the buffer.
  EXPECT_EQ(read_file(path), text);

  FileBuf buffer(path.c_str(), in | binary);
  std::stringstream copy;
  copy << std::istream(&buffer).rdbuf();
  EXPECT_EQ(copy.str(), text);
  EXPECT_STREQ(buffer.name(), path.c_str());
}

TEST(FileBuf, AFailedOpenKeepsTheNameAndExplainsItself) {
  TempFolder folder;
  const std::string path = folder.file("missing.bin");
  FileBuf buffer(path.c_str(), in | binary);
  EXPECT_FALSE(buffer.is_open());
  EXPECT_STREQ(buffer.name(), path.c_str());
  char text[256];
  buffer.error_info()->describe(text, sizeof text);
  EXPECT_STREQ(text, "No such file or directory");
  EXPECT_EQ(buffer.sgetc(), EOF);
  EXPECT_EQ(buffer.sputc('a'), EOF);
  EXPECT_EQ(buffer.pubseekoff(0, std::ios::beg), std::streampos(-1));
  EXPECT_EQ(buffer.in_avail(), -1);
  EXPECT_EQ(buffer.close(), nullptr);
  // A failed open leaves the object usable: it opens the same path for writing, which creates the
  // file.
  EXPECT_EQ(buffer.open(path.c_str(), out | binary), &buffer);
}

TEST(FileBuf, ReadingNeedsAReadModeAndWritingAWriteMode) {
  TempFolder folder;
  const std::string path = folder.file("modes.bin");
  write_file(path, "abc");
  FileBuf reader(path.c_str(), in | binary);
  EXPECT_EQ(reader.sputc('x'), EOF);
  EXPECT_EQ(reader.sgetc(), 'a');
  FileBuf writer(path.c_str(), out | binary);
  EXPECT_EQ(writer.sgetc(), EOF);
  EXPECT_EQ(writer.sputc('x'), 'x');
  EXPECT_EQ(writer.sgetc(), EOF);  // not while in output mode
}

TEST(FileBuf, TextModeTellsTheTruePositionOfCarriageReturnPairs) {
  TempFolder folder;
  const std::string path = folder.file("lines.txt");
  // Eight bytes on disk, but a reader in text mode sees six characters. After the first line three
  // characters are consumed and the position must be 4, because the carriage return counts in the
  // file.
  write_file(path, "ab\r\ncd\r\n");
  FileBuf buffer(path.c_str(), in);
  std::istream stream(&buffer);
  std::string line;
  std::getline(stream, line);
  EXPECT_EQ(line, "ab");
  EXPECT_EQ(stream.tellg(), std::streampos(4));
  EXPECT_EQ(buffer.pubseekoff(1, std::ios::cur), std::streampos(-1));  // only binary files move by offsets
  std::getline(stream, line);
  EXPECT_EQ(line, "cd");
  EXPECT_EQ(stream.tellg(), std::streampos(8));
}

TEST(FileBuf, BinarySeeksInsideAndOutsideTheBufferedText) {
  TempFolder folder;
  const std::string path = folder.file("seek.bin");
  write_file(path, "0123456789");
  FileBuf buffer(path.c_str(), in | binary);
  EXPECT_EQ(buffer.sbumpc(), '0');
  EXPECT_EQ(buffer.sbumpc(), '1');
  // An offset of 0 from the current place merely asks for the position.
  EXPECT_EQ(buffer.pubseekoff(0, std::ios::cur), std::streampos(2));
  EXPECT_EQ(buffer.pubseekoff(5, std::ios::cur), std::streampos(7));
  EXPECT_EQ(buffer.sgetc(), '7');
  // Ten bytes less three is position 7, the same place the previous seek reached from the front.
  EXPECT_EQ(buffer.pubseekoff(-3, std::ios::end), std::streampos(7));
  EXPECT_EQ(buffer.sgetc(), '7');
  EXPECT_EQ(buffer.pubseekpos(1), std::streampos(1));
  EXPECT_EQ(buffer.sgetc(), '1');
  EXPECT_EQ(buffer.pubseekoff(-2, std::ios::cur), std::streampos(-1));  // before the start
  // The refused seek left the position at 1, so nine of the ten bytes remain.
  EXPECT_EQ(buffer.in_avail(), 9);
}

// A file longer than the buffer: what is available comes from the buffered
// text and then from the file, and seeks reach past both ends of the text.
TEST(FileBuf, AvailableBytesAndSeeksWhileReadingAFileLongerThanTheBuffer) {
  const int block = static_cast<int>(BasicFileBuf::buffer_size());
  // Two buffers and 1000 bytes more, so that reading has to refill and seeks can leave the
  // buffered text on either side.
  std::string bytes(static_cast<std::size_t>(2 * block + 1000), '\0');
  // The letters repeat after 23 positions, so a place that is wrong by a smaller distance shows a
  // different letter.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 23);
  const int size = static_cast<int>(bytes.size());
  // sgetc() returns the character as an unsigned char widened to int, so the expected value is
  // converted the same way.
  const auto at = [&bytes](int position) { return static_cast<unsigned char>(bytes[static_cast<std::size_t>(position)]); };
  MemoryFile file(in | binary, bytes);
  BasicFileBuf buffer;
  buffer.attach(&file);

  EXPECT_EQ(buffer.in_avail(), size) << "nothing buffered yet: the whole file";
  EXPECT_EQ(buffer.sgetc(), at(0));
  EXPECT_EQ(buffer.in_avail(), block) << "the buffered text";
  EXPECT_EQ(buffer.pubseekoff(block, std::ios::cur), std::streampos(block)) << "to the end of the text";
  // All buffered text is consumed, so the count now comes from the file: block + 1000 bytes.
  EXPECT_EQ(buffer.in_avail(), size - block) << "the rest of the file";

  EXPECT_EQ(buffer.pubseekoff(1000, std::ios::cur), std::streampos(block + 1000)) << "beyond the text";
  EXPECT_EQ(buffer.sgetc(), at(block + 1000));
  // From block + 1000, going back three blocks would lead before the start.
  EXPECT_EQ(buffer.pubseekoff(-3 * block, std::ios::cur), std::streampos(-1)) << "before the start";
  EXPECT_EQ(buffer.sgetc(), at(block + 1000)) << "a failed seek keeps the place";
  // The target 1000 lies in the part of the file that was buffered first and has since been
  // replaced, so it has to be read again.
  EXPECT_EQ(buffer.pubseekoff(-block, std::ios::cur), std::streampos(1000)) << "back before the text";
  EXPECT_EQ(buffer.sbumpc(), at(1000));
  EXPECT_EQ(buffer.sgetc(), at(1001));

  EXPECT_EQ(buffer.pubseekoff(0, std::ios::end), std::streampos(size));
  EXPECT_EQ(buffer.in_avail(), 0);
  EXPECT_EQ(buffer.sgetc(), EOF);
}

TEST(FileBuf, OutputSeeksBackToFillInASize) {
  // What the object streams do: a placeholder, the body, then the size in its place.
  TempFolder folder;
  const std::string path = folder.file("sized.bin");
  FileBuf buffer(path.c_str(), out | trunc | binary);
  std::ostream stream(&buffer);
  // The placeholder must be exactly as wide as the size that replaces it, or the body would be
  // overwritten.
  stream << "????";
  const std::streampos start = stream.tellp();
  stream << "body";
  const std::streampos end = stream.tellp();
  EXPECT_EQ(end - start, 4);
  stream.seekp(0);
  stream << "0004";
  // Without this seek the "!" would land at position 4 and replace the "b" of "body".
  stream.seekp(end);
  stream << "!";
  buffer.close();
  EXPECT_EQ(read_file(path), "0004body!");
}

// A seek back into output that is still buffered writes nothing out; the
// file ends up as if every seek had gone to the file, also when the buffer
// is written out while the position stands before the end of its output.
TEST(FileBuf, SeeksIntoBufferedOutputWriteNothingOut) {
  MemoryFile file(out | binary);
  BasicFileBuf buffer;
  buffer.attach(&file);
  EXPECT_EQ(buffer.sputc('x'), 'x');  // goes out as output mode begins
  // These eight characters take positions 1 to 8 and stay in the buffer, as "x" alone has gone
  // out.
  EXPECT_EQ(buffer.sputn("????body", 8), 8);
  EXPECT_EQ(buffer.pubseekpos(1), std::streampos(1));
  EXPECT_EQ(buffer.sputn("0004", 4), 4);
  EXPECT_EQ(buffer.pubseekoff(0, std::ios::cur), std::streampos(5));
  // Position 9 is the end of the buffered output. It counts as inside, so this seek writes nothing
  // either.
  EXPECT_EQ(buffer.pubseekpos(9), std::streampos(9));
  EXPECT_EQ(file.bytes(), "x");
  EXPECT_EQ(buffer.sputc('!'), '!');
  // The buffer now holds "0004body!" from position 1 on. Writing "11" at 2 and 3 turns it into
  // "0114body!".
  EXPECT_EQ(buffer.pubseekpos(2), std::streampos(2));
  EXPECT_EQ(buffer.sputn("11", 2), 2);
  // The position is 4, but the sync has to write the whole output up to "!", not just the part
  // before the position. Afterwards the position is 4 again.
  EXPECT_EQ(buffer.pubsync(), 0);
  EXPECT_EQ(file.bytes(), "x0114body!");
  EXPECT_EQ(buffer.pubseekoff(0, std::ios::cur), std::streampos(4));
  // "Z" replaces the "4" at position 4. The seek back by two from 5 then puts "Y" at position 3.
  EXPECT_EQ(buffer.sputc('Z'), 'Z');
  EXPECT_EQ(buffer.pubseekoff(-2, std::ios::cur), std::streampos(3));
  EXPECT_EQ(buffer.sputc('Y'), 'Y');
  EXPECT_EQ(buffer.pubseekpos(0), std::streampos(0));  // before the buffered output: written out first
  EXPECT_EQ(file.bytes(), "x01YZbody!");
}

TEST(FileBuf, PositionWhileWritingComesFromTheBuffer) {
  MemoryFile file(out | binary, "0123");
  BasicFileBuf buffer;
  buffer.attach(&file);
  EXPECT_EQ(buffer.sputn("abc", 3), 3);  // the first character goes out as output mode begins
  EXPECT_EQ(file.bytes(), "a123");
  // One character is in the file and two are buffered, which makes 3.
  EXPECT_EQ(buffer.pubseekoff(0, std::ios::cur), std::streampos(3));
  EXPECT_EQ(file.bytes(), "a123");    // nothing more written out for the answer
  EXPECT_EQ(buffer.sputc('d'), 'd');  // still in output mode
  EXPECT_EQ(buffer.pubsync(), 0);
  EXPECT_EQ(file.bytes(), "abcd");

  TempFolder folder;
  const std::string path = folder.file("text.txt");
  FileBuf text(path.c_str(), out | trunc);
  EXPECT_EQ(text.sputn("a\nb", 3), 3);
  EXPECT_EQ(text.pubseekoff(0, std::ios::cur), std::streampos(3));  // writing keeps line ends as they are
}

TEST(FileBuf, PositionWhileAppendingIsTheEndOfTheFile) {
  TempFolder folder;
  const std::string path = folder.file("append.log");
  write_file(path, "xyz");
  FileBuf buffer(path.c_str(), out | app | binary);
  // "a" goes out at once and "b" stays buffered, so the file holds "xyza" at this point.
  EXPECT_EQ(buffer.sputn("ab", 2), 2);
  std::ofstream(path, std::ios::app | std::ios::binary) << "123";  // another writer appends meanwhile
  // The other writer's stream is a temporary, closed at the end of its statement, so the file has
  // seven bytes by now. The waiting "b" will go behind them and the position is 8, not the 5 that
  // counting this buffer's own characters would give.
  EXPECT_EQ(buffer.pubseekoff(0, std::ios::cur), std::streampos(8));
  buffer.close();
  EXPECT_EQ(read_file(path), "xyza123b");
}

TEST(FileBuf, UnbufferedOutputReachesTheFileAtOnce) {
  TempFolder folder;
  const std::string path = folder.file("unbuffered.txt");
  FileBuf buffer;
  // Asking for no buffer works before the buffer is first used; the same call at the end of the
  // test is refused.
  ASSERT_NE(buffer.pubsetbuf(nullptr, 0), nullptr);
  ASSERT_EQ(buffer.open(path.c_str(), out | trunc), &buffer);
  EXPECT_EQ(buffer.sputc('a'), 'a');
  EXPECT_EQ(read_file(path), "a");
  EXPECT_EQ(buffer.sputn("bc", 2), 2);
  EXPECT_EQ(read_file(path), "abc");
  EXPECT_EQ(buffer.pubsetbuf(nullptr, 0), nullptr);  // too late: a buffer exists
}

TEST(FileBuf, CallersBufferIsUsedAndLeftToTheCaller) {
  TempFolder folder;
  const std::string path = folder.file("own.txt");
  write_file(path, "0123456789");
  // Declared before the FileBuf, so the memory still exists when the FileBuf is destroyed.
  char own[4];
  FileBuf buffer;
  ASSERT_NE(buffer.pubsetbuf(own, sizeof own), nullptr);
  buffer.open(path.c_str(), in | binary);
  EXPECT_EQ(buffer.sgetc(), '0');
  EXPECT_EQ(std::string(own, 4), "0123");
  std::stringstream rest;
  // Ten characters pass through four bytes, so this also covers refilling the caller's memory.
  rest << std::istream(&buffer).rdbuf();
  EXPECT_EQ(rest.str(), "0123456789");
}

TEST(FileBuf, PutBackHoldsEightCharactersBeforeTheBuffer) {
  MemoryFile file(in | binary, "abc");
  BasicFileBuf buffer;
  buffer.attach(&file, "memory");
  EXPECT_EQ(buffer.sgetc(), 'a');
  // The position is at the very start of the text, so these characters do not fit in front of it
  // and go to a separate reserve of eight places.
  for (char c = '1'; c <= '8'; ++c) EXPECT_EQ(buffer.sputbackc(c), c);
  EXPECT_EQ(buffer.sputbackc('9'), EOF);
  // While put-back characters wait, they alone are counted; "abc" is left out.
  EXPECT_EQ(buffer.in_avail(), 8);
  std::stringstream all;
  all << std::istream(&buffer).rdbuf();
  // The character put back last is read first.
  EXPECT_EQ(all.str(), "87654321abc");
}

TEST(FileBuf, PutBackInsideTheBufferReplacesTheCharacter) {
  MemoryFile file(in | binary, "abc");
  BasicFileBuf buffer;
  buffer.attach(&file);
  EXPECT_EQ(buffer.sbumpc(), 'a');
  EXPECT_EQ(buffer.sbumpc(), 'b');
  EXPECT_EQ(buffer.sputbackc('b'), 'b');
  // "z" takes the place of the "a" just read, and both the next read and the step back return it.
  EXPECT_EQ(buffer.sputbackc('z'), 'z');
  EXPECT_EQ(buffer.sbumpc(), 'z');
  EXPECT_EQ(buffer.sungetc(), 'z');
}

TEST(FileBuf, AFailedWriteHoldsTheBufferInErrorModeUntilASeek) {
  MemoryFile file(out | binary);
  BasicFileBuf buffer;
  buffer.attach(&file);
  EXPECT_EQ(buffer.sputc('a'), 'a');
  file.fail_writes = true;
  EXPECT_EQ(buffer.sputc('b'), 'b');  // buffered
  // "b" was accepted because it went no further than the buffer. The failure appears when the sync
  // tries to write it.
  EXPECT_EQ(buffer.pubsync(), -1);    // the write fails
  EXPECT_EQ(buffer.sputc('c'), EOF);  // error mode
  EXPECT_EQ(buffer.in_avail(), -1);
  file.fail_writes = false;
  // The file would accept writes again, but the mode does not end by itself.
  EXPECT_EQ(buffer.sputc('c'), EOF);  // still in error mode
  // The seek ends error mode. The position is 1 because "a" alone reached the file; the unwritten
  // "b" is gone, as the final bytes "ad" show.
  EXPECT_EQ(buffer.pubseekoff(0, std::ios::end), std::streampos(1));
  EXPECT_EQ(buffer.sputc('d'), 'd');
  EXPECT_EQ(buffer.pubsync(), 0);
  EXPECT_EQ(file.bytes(), "ad");
}

TEST(FileBuf, CloseReportsAFailedWriteOutAndStillLeavesEveryMode) {
  TempFolder folder;
  const std::string path = folder.file("close.bin");
  FileBuf buffer(path.c_str(), out | trunc | binary);
  buffer.sputn("abc", 3);
  // Success returns the buffer itself, and a close with nothing open returns null.
  EXPECT_EQ(buffer.close(), &buffer);
  EXPECT_EQ(read_file(path), "abc");
  EXPECT_FALSE(buffer.is_open());
  EXPECT_EQ(buffer.close(), nullptr);  // nothing to close
  // The same object now reads what it wrote, which requires that output mode ended with the close.
  ASSERT_EQ(buffer.open(path.c_str(), in | binary), &buffer);
  EXPECT_EQ(buffer.sgetc(), 'a');
}

// A facet that stores every character as two bytes (the character and its complement).
class DoublingFacet : public std::codecvt<char, char, std::mbstate_t> {
 protected:
  // Returning true here would permit the buffer to copy bytes and skip the facet.
  bool do_always_noconv() const noexcept override { return false; }
  // A fixed width lets positions be computed from character counts: three characters are six
  // bytes.
  int do_encoding() const noexcept override { return 2; }
  int do_max_length() const noexcept override { return 2; }
  result do_out(std::mbstate_t&, const char* from, const char* from_end, const char*& from_next, char* to,
                char* to_end, char*& to_next) const override {
    // Writes a pair just when both bytes fit, so a full target stops between characters and the
    // result is "partial".
    for (; from != from_end && to_end - to >= 2; ++from) {
      *to++ = *from;
      *to++ = static_cast<char>(~*from);
    }
    from_next = from;
    to_next = to;
    return from == from_end ? ok : partial;
  }
  result do_in(std::mbstate_t&, const char* from, const char* from_end, const char*& from_next, char* to,
               char* to_end, char*& to_next) const override {
    for (; from_end - from >= 2 && to != to_end; from += 2) {
      // A second byte that is not the complement marks damage. The pointers stay at the damaged
      // pair, so what came before it counts as converted.
      if (from[1] != static_cast<char>(~from[0])) {
        from_next = from;
        to_next = to;
        return error;
      }
      *to++ = from[0];
    }
    from_next = from;
    to_next = to;
    // A single byte left over, or a full target, gives "partial": the caller has to come back with
    // more bytes or more room.
    return from == from_end ? ok : partial;
  }
};

TEST(FileBuf, ConvertsThroughTheImbuedFacet) {
  // The locale takes over the facet and deletes it with its last copy. As DoublingFacet inherits
  // the id of std::codecvt, it replaces the standard conversion.
  const std::locale doubling(std::locale::classic(), new DoublingFacet);
  MemoryFile out_file(out | binary);
  BasicFileBuf writer;
  // The locale is set before the file is attached, so the first byte is already converted.
  writer.pubimbue(doubling);
  writer.attach(&out_file);
  writer.sputn("hi", 2);
  writer.pubsync();
  EXPECT_EQ(out_file.bytes(), std::string("h") + static_cast<char>(~'h') + "i" + static_cast<char>(~'i'));

  MemoryFile in_file(in | binary, out_file.bytes());
  BasicFileBuf reader;
  reader.pubimbue(doubling);
  reader.attach(&in_file);
  EXPECT_EQ(reader.sbumpc(), 'h');
  EXPECT_EQ(reader.pubseekoff(0, std::ios::cur), std::streampos(2));  // two bytes per character
  EXPECT_EQ(reader.sbumpc(), 'i');
  EXPECT_EQ(reader.sgetc(), EOF);

  // "b" is not the complement of "a", so the facet reports an error on the first pair.
  MemoryFile damaged(in | binary, "ab");
  BasicFileBuf failing;
  failing.pubimbue(doubling);
  failing.attach(&damaged);
  EXPECT_EQ(failing.sgetc(), EOF);
  // This tells damage from a normal end of the file, where the count is 0.
  EXPECT_EQ(failing.in_avail(), -1);  // error mode
}

TEST(FileBuf, PositionWhileWritingCountsTheFacetsBytes) {
  MemoryFile file(out | binary);
  BasicFileBuf buffer;
  buffer.pubimbue(std::locale(std::locale::classic(), new DoublingFacet));
  buffer.attach(&file);
  EXPECT_EQ(buffer.sputn("hi!", 3), 3);
  // Taken before the position is asked for; the comparison below shows that the answer, 3
  // characters of 2 bytes each, was found without writing anything out.
  const std::string written = file.bytes();
  EXPECT_EQ(buffer.pubseekoff(0, std::ios::cur), std::streampos(6));
  EXPECT_EQ(file.bytes(), written);
}

}  // namespace
