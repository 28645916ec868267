/*
 * Tests the pak interface from name lookup through reading, seeking and finding to the mounting of
 * damaged archives. Most tests encode an archive in memory, write it to the current folder, mount
 * it and then use it through the fixture's helpers. Entries come from the mounted archives, while
 * loose files on the disk serve write modes, existence tests and the tail of find results. Later
 * tests patch or cut encoded archives to check that mounting rejects what does not fit the file.
 * The last one covers which interface is the shared one.
 */
#include "engine/PakInterface.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/pak_format.hpp"
#include "engine_test_support.hpp"
#include "pakbuild/PakBuilder.hpp"
#include "platform/file_system.hpp"
#include "platform/find_files.hpp"

namespace {

using test_support::write_file;
using Kite::PakFileHandle;
using pakbuild::SourceFile;

// Gives each test a current folder and an interface of its own, with helpers that reduce mounting,
// reading and finding to one call. The helpers report a missing entry or an empty find as a plain
// value, so tests can compare results directly.
class PakTest : public ::testing::Test {
 protected:
  Kite::PakInterface& pak() { return interface_.pak(); }

  // Each source file is a name, its bytes and a time. The archive is written under the current
  // folder first because AddPakFile takes a file name, not bytes.
  bool Mount(const std::string& archive, const std::vector<SourceFile>& files) {
    write_file(archive, pakbuild::EncodeArchive(files));
    return pak().AddPakFile(archive);
  }

  // The whole entry, read through the interface.
  std::string Read(const char* name) {
    PakFileHandle* handle = pak().FOpen(name, "rb");
    if (!handle) return "<missing>";
    std::string bytes;
    // The odd, small size makes entries longer than 7 bytes take several reads, so the position
    // kept in the handle is tested as well.
    char chunk[7];
    for (int n; (n = pak().FRead(chunk, 1, sizeof chunk, handle)) > 0;) bytes.append(chunk, n);
    pak().FClose(handle);
    return bytes;
  }

  // Every name a find for the pattern delivers, folders marked with a trailing "/".
  std::vector<std::string> Find(const char* pattern) {
    std::vector<std::string> names;
    platform::FindData data;
    Kite::PakFindData* find = pak().FindFirst(pattern, &data);
    // No match gives a null handle, so there is nothing to close.
    if (!find) return names;
    // FindFirst has already filled in the first result, so it is stored before FindNext is asked
    // for another.
    do names.push_back(std::string(data.name) + ((data.attributes & platform::file_attribute_directory) ? "/" : ""));
    while (pak().FindNext(find, &data));
    EXPECT_TRUE(pak().FindClose(find));
    return names;
  }

  // Members are destroyed in reverse order, so the interface goes before the folder its archives
  // lie in.
  engine_test::CurrentFolder folder_;
  engine_test::ScopedPakInterface interface_;
};

TEST_F(PakTest, NameSpellingsOpenTheSameEntry) {
  ASSERT_TRUE(Mount("data.pak", {{"images\\Foo.png", "png!", 0}}));
  // A full path that starts with the current folder must lead to the same entry as the relative
  // name.
  const std::string absolute = folder_.path() + "/Images/foo.PNG";
  // A step back removes the folder before it by text alone: neither sub nor x exists, yet both
  // spellings reach the entry.
  for (const char* name : {"images/Foo.png", "IMAGES\\FOO.PNG", "images\\\\foo.png", "images//foo.png",
                           "sub\\..\\images\\foo.png", "x\\..\\images\\foo.png", "a/b/../../images/foo.png",
                           absolute.c_str()})
    EXPECT_EQ(Read(name), "png!") << name;
  // A leading "..", a "." step and a trailing separator all stay part of the name, so none of
  // these matches; the bare file name fails because the folder is part of the key.
  for (const char* name : {"..\\images\\foo.png", "images\\.\\foo.png", "images\\foo.png\\", "foo.png"})
    EXPECT_EQ(Read(name), "<missing>") << name;
}

TEST(PakKey, FoldsSeparatorsStepsBackAndUpperCasesAsciiOnly) {
  // Runs of separators become one backslash, and ".." counts as a step back only as a whole part,
  // so "a..b" is kept. A leading ".." with nothing to remove stays, while "\..\x" loses both and
  // gives "X". Bytes above ASCII, such as 0xE9, keep their value.
  const struct {
    const char* name;
    const char* key;
  } cases[] = {
      {"a/b\\c", "A\\B\\C"},         {"a\\\\//b", "A\\B"},      {"a\\b\\..\\c", "A\\C"},
      {"..\\x", "..\\X"},            {"a..b\\c", "A..B\\C"},   {"\\..\\x", "X"},
      {"a\\.\\b", "A\\.\\B"},        {"d\xe9j\xe0", "D\xe9J\xe0"},
  };
  for (const auto& c : cases) {
    std::string key;
    EXPECT_TRUE(Kite::MakePakKey(c.name, &key)) << c.name;
    EXPECT_EQ(key, c.key) << c.name;
  }
  std::string key;
  EXPECT_TRUE(Kite::MakePakKey(std::string(259, 'a').c_str(), &key));
  // 259 characters are the most a key can hold. The string still has the previous key in it, so
  // finding it empty shows that a failure clears it.
  EXPECT_FALSE(Kite::MakePakKey(std::string(260, 'a').c_str(), &key));
  EXPECT_TRUE(key.empty());
}

TEST_F(PakTest, WriteModesNeverOpenTheEntry) {
  ASSERT_TRUE(Mount("data.pak", {{"images\\foo.png", "entry", 0}}));
  EXPECT_EQ(pak().FOpen("images\\foo.png", "r+"), nullptr);  // no such disk file yet
  ASSERT_TRUE(platform::create_directory("images"));
  PakFileHandle* written = pak().FOpen("Images\\foo.png", "wb");
  ASSERT_NE(written, nullptr);
  // A null record marks a handle on a disk file; a handle on an archive entry has one.
  EXPECT_EQ(written->record, nullptr);
  pak().FClose(written);
  EXPECT_TRUE(std::filesystem::exists("images/foo.png"));
  // The same mode failed above; it succeeds now because the "wb" open has created the file, and it
  // still passes over the entry.
  PakFileHandle* updated = pak().FOpen("images/foo.png", "r+");
  ASSERT_NE(updated, nullptr);
  EXPECT_EQ(updated->record, nullptr);
  pak().FClose(updated);
  // A read mode still finds the entry, never the disk file of the same name.
  for (const char* mode : {"r", "rb", "rt", "RB"}) {
    PakFileHandle* handle = pak().FOpen("images/foo.png", mode);
    ASSERT_NE(handle, nullptr) << mode;
    EXPECT_NE(handle->record, nullptr) << mode;
    pak().FClose(handle);
  }
}

TEST_F(PakTest, LaterArchiveOverridesEarlierAndFailedMountsAreSkipped) {
  ASSERT_TRUE(Mount("xml.pak", {{"config.xml", "base", 0}, {"only-base.xml", "kept", 0}}));
  write_file("broken.pak", "not an archive at all");
  EXPECT_FALSE(pak().AddPakFile("broken.pak"));
  EXPECT_FALSE(pak().AddPakFile("missing.pak"));
  // Mounted after two failures, this archive shows that they leave the interface usable. Its
  // differently cased name still replaces the base entry.
  ASSERT_TRUE(Mount("xml-en.pak", {{"CONFIG.XML", "english", 0}}));
  EXPECT_EQ(Read("config.xml"), "english");
  EXPECT_EQ(Read("only-base.xml"), "kept");
  // The archive's own name is no entry.
  EXPECT_FALSE(pak().IsInPak("xml.pak"));
}

TEST_F(PakTest, EmptyEntryIsAtItsEndAtOnce) {
  ASSERT_TRUE(Mount("data.pak", {{"empty.txt", "", 0}}));
  PakFileHandle* handle = pak().FOpen("empty.txt", "r");
  ASSERT_NE(handle, nullptr);
  char buffer[8];
  // Unlike feof in the C library, the end is reported before a read has failed.
  EXPECT_NE(pak().FEof(handle), 0);
  EXPECT_EQ(pak().FGetC(handle), -1);
  EXPECT_EQ(pak().FGets(buffer, sizeof buffer, handle), nullptr);
  EXPECT_EQ(pak().FRead(buffer, 1, 8, handle), 0);
  // 0xFFFF is the end marker for wide reads, as -1 is for FGetC.
  EXPECT_EQ(pak().FGetWC(handle), 0xFFFF);
  EXPECT_EQ(pak().FClose(handle), 0);
}

TEST_F(PakTest, SeeksAreClampedIntoTheEntry) {
  ASSERT_TRUE(Mount("data.pak", {{"ten.bin", "0123456789", 0}}));
  PakFileHandle* handle = pak().FOpen("ten.bin", "rb");
  ASSERT_NE(handle, nullptr);
  // The last argument follows fseek: 0 counts from the start, 1 from the current position and 2
  // from the end.
  EXPECT_EQ(pak().FSeek(handle, 0, 2), 0);
  EXPECT_EQ(pak().FTell(handle), 10);
  EXPECT_EQ(pak().FSeek(handle, 100, 0), 0);
  EXPECT_EQ(pak().FTell(handle), 10);
  EXPECT_NE(pak().FEof(handle), 0);
  pak().FSeek(handle, 2, 0);
  // 2 - 5 would be -3, so the position stops at 0, and the call still reports success.
  EXPECT_EQ(pak().FSeek(handle, -5, 1), 0);
  EXPECT_EQ(pak().FTell(handle), 0);
  // 10 - 3 = 7, the position of the character '7'.
  pak().FSeek(handle, -3, 2);
  EXPECT_EQ(pak().FGetC(handle), '7');
  // Only the position moves back by one, so the next read gives the entry's '7' and not 'x'.
  EXPECT_EQ(pak().UnGetC('x', handle), 'x');  // the value is not stored
  EXPECT_EQ(pak().FGetC(handle), '7');
  pak().FSeek(handle, 0, 0);
  // At the start there is nothing to step back over: the position stays 0 although the character
  // is returned as usual.
  EXPECT_EQ(pak().UnGetC('x', handle), 'x');
  EXPECT_EQ(pak().FTell(handle), 0);
  pak().FClose(handle);
}

TEST_F(PakTest, ReadsCountWholeElementsAndStopAtTheEnd) {
  ASSERT_TRUE(Mount("data.pak", {{"ten.bin", "0123456789", 0}}));
  PakFileHandle* handle = pak().FOpen("ten.bin", "rb");
  char buffer[16] = {};
  EXPECT_EQ(pak().FRead(buffer, 4, 0, handle), 0);
  EXPECT_EQ(pak().FRead(buffer, 0, 4, handle), 0);
  // 12 bytes are asked for and 10 are left: 10 / 4 = 2 whole elements.
  EXPECT_EQ(pak().FRead(buffer, 4, 3, handle), 2);  // the last 2 bytes are consumed, not counted
  EXPECT_EQ(std::string(buffer, 10), "0123456789");
  EXPECT_EQ(pak().FTell(handle), 10);
  EXPECT_EQ(pak().FRead(buffer, 1, 1, handle), 0);
  pak().FClose(handle);
}

// Reads unscramble whole blocks of bytes and then the rest one by one: reads
// of every length from 0 to 70, from every offset the lengths lead to, give
// the entry's bytes.
TEST_F(PakTest, ReadsOfAnyLengthAndOffsetGiveTheEntrysBytes) {
  std::string data(3000, '\0');
  // The step of 7 runs through all 256 byte values, and i / 256 shifts each further run by one, so
  // a read that is off by 256 bytes shows up too.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 256);
  ASSERT_TRUE(Mount("data.pak", {{"bytes.bin", data, 0}}));
  PakFileHandle* handle = pak().FOpen("bytes.bin", "rb");
  std::string read;
  char buffer[70];
  // One round of lengths 0 to 70 reads 2485 bytes. The second round has read 496 more after length
  // 31, so the last read asks for 32 bytes and gets the remaining 19. The loop tests the size
  // reached because a read of length 0 returns 0 without being at the end.
  for (int length = 0; read.size() < data.size(); length = (length + 1) % 71)
    read.append(buffer, static_cast<std::size_t>(pak().FRead(buffer, 1, length, handle)));
  EXPECT_EQ(read, data);
  pak().FClose(handle);
}

TEST_F(PakTest, TextReadsDropCarriageReturns) {
  ASSERT_TRUE(Mount("data.pak", {{"crlf.txt", "a\r\nb", 0}, {"long.txt", "0123456789", 0}}));
  PakFileHandle* handle = pak().FOpen("crlf.txt", "rt");
  EXPECT_EQ(pak().FGetC(handle), 'a');
  EXPECT_EQ(pak().FGetC(handle), '\n');
  EXPECT_EQ(pak().FGetC(handle), 'b');
  EXPECT_EQ(pak().FGetC(handle), -1);
  pak().FSeek(handle, 0, 0);
  char line[64];
  // A line ends after its newline, which is kept, while the carriage return before it is dropped.
  ASSERT_NE(pak().FGets(line, sizeof line, handle), nullptr);
  EXPECT_STREQ(line, "a\n");
  ASSERT_NE(pak().FGets(line, sizeof line, handle), nullptr);
  EXPECT_STREQ(line, "b");
  EXPECT_EQ(pak().FGets(line, sizeof line, handle), nullptr);
  pak().FClose(handle);

  handle = pak().FOpen("long.txt", "r");
  // A size of 4 leaves room for three characters and the terminator.
  ASSERT_NE(pak().FGets(line, 4, handle), nullptr);
  EXPECT_STREQ(line, "012");
  pak().FClose(handle);
}

TEST_F(PakTest, WideReadsTakeLittleEndianUnitsAndSkipCarriageReturns) {
  // The length of 7 is given because the text holds zero bytes, at which a plain literal would
  // end. The bytes 0x10 0x04 form the unit 0x0410, and carriage returns are skipped even though
  // the file is opened as "rb".
  ASSERT_TRUE(Mount("data.pak", {{"wide.txt", std::string("A\0\r\0\x10\x04z", 7), 0}}));
  PakFileHandle* handle = pak().FOpen("wide.txt", "rb");
  EXPECT_EQ(pak().FGetWC(handle), u'A');
  EXPECT_EQ(pak().FGetWC(handle), 0x0410);
  EXPECT_EQ(pak().FGetWC(handle), 0xFFFF);  // one odd byte left: not a unit
  // The odd byte is not consumed: three units of two bytes put the position at 6.
  EXPECT_EQ(pak().FTell(handle), 6);
  pak().FClose(handle);
}

TEST_F(PakTest, ExistenceTests) {
  ASSERT_TRUE(Mount("data.pak", {{"images\\foo.png", "x", 0}}));
  write_file("Loose/File.txt", "y");
  EXPECT_TRUE(pak().IsInPak("IMAGES/foo.png"));
  // IsInPak looks at archives alone, whereas FileExists below also accepts what is on the disk.
  EXPECT_FALSE(pak().IsInPak("loose/file.txt"));
  EXPECT_TRUE(pak().FileExists("images\\foo.png"));
  EXPECT_TRUE(pak().FileExists("loose\\FILE.TXT"));
  EXPECT_TRUE(pak().FileExists("LOOSE"));  // folders count
  EXPECT_FALSE(pak().FileExists("nothing.txt"));
  // Another extension or none at all matches, but the rest of the name must agree in full: neither
  // "fo" nor "foox" finds "foo".
  EXPECT_TRUE(pak().HasEntryIgnoringExtension("images/foo.jpg"));
  EXPECT_TRUE(pak().HasEntryIgnoringExtension("images/foo"));
  EXPECT_FALSE(pak().HasEntryIgnoringExtension("images/fo.png"));
  EXPECT_FALSE(pak().HasEntryIgnoringExtension("images/foox.png"));
}

// Mounts one archive whose folders exist only as parts of entry names. A file sub.png stands
// beside a folder sub, and sizes and times differ where a test needs to tell which entry a result
// came from.
class PakFindTest : public PakTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Mount("data.pak", {{"images\\a.png", "1", 0x0102030405060708ull},
                                   {"images\\b.jpg", "22", 0},
                                   {"images\\sub\\d.png", "333", 0x1111},
                                   {"images\\sub\\e.png", "4444", 0},
                                   {"images\\sub.png", "5", 0},
                                   {"images\\zz\\f.txt", "6", 0},
                                   {"other\\x.png", "7", 0}}));
  }
};

TEST_F(PakFindTest, PatternsOverTheArchives) {
  // Results come in table order, where '.' sorts before '\', so SUB.PNG precedes the folder SUB. A
  // folder is listed once however many entries lie in it, and "*.*" acts like "*", since it also
  // gives SUB and ZZ, which have no dot.
  const struct {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      // The folder SUB fails the suffix test and is never reported.
      {"IMAGES\\*.PNG", {"A.PNG", "SUB.PNG"}},
      {"images/*", {"A.PNG", "B.JPG", "SUB.PNG", "SUB/", "ZZ/"}},
      {"Images\\*.*", {"A.PNG", "B.JPG", "SUB.PNG", "SUB/", "ZZ/"}},
      // The suffix may stand anywhere in the rest; names keep the pattern's text before the star.
      {"images\\*U", {"SUB.PNG", "SUB/"}},
      {"images\\S*", {"SUB.PNG", "SUB/"}},
      {"images\\sub\\*", {"D.PNG", "E.PNG"}},
      // After the archives, the disk: the archive itself and the folder's own entries.
      {"*", {"IMAGES/", "OTHER/", "./", "../", "data.pak"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Find(c.pattern), c.names) << c.pattern;
}

TEST_F(PakFindTest, FindRecordsCarryTheEntry) {
  platform::FindData data;
  Kite::PakFindData* find = pak().FindFirst("images\\sub\\*", &data);
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(data.size, 3u);
  EXPECT_EQ(data.attributes, 0u);
  // The archive keeps one time for an entry, and it fills all three fields.
  EXPECT_EQ(data.creation_time, 0x1111u);
  EXPECT_EQ(data.last_access_time, 0x1111u);
  EXPECT_EQ(data.last_write_time, 0x1111u);
  pak().FindClose(find);
  // A folder takes the size and time of the entry that first revealed it.
  find = pak().FindFirst("images\\su*", &data);
  ASSERT_NE(find, nullptr);
  EXPECT_STREQ(data.name, "SUB.PNG");
  ASSERT_TRUE(pak().FindNext(find, &data));
  EXPECT_STREQ(data.name, "SUB");
  EXPECT_EQ(data.attributes, platform::file_attribute_directory);
  // SUB is first revealed by SUB\D.PNG with 3 bytes, ahead of E.PNG with 4.
  EXPECT_EQ(data.size, 3u);
  pak().FindClose(find);
}

TEST_F(PakFindTest, DiskResultsFollowTheArchives) {
  write_file("images/a.png", "disk");
  // A pattern without a star finds only disk files.
  EXPECT_EQ(Find("IMAGES\\A.PNG"), std::vector<std::string>{"a.png"});
  EXPECT_TRUE(Find("IMAGES\\B.JPG").empty());
  // A file both in an archive and on the disk comes twice.
  EXPECT_EQ(Find("images\\*.png"), (std::vector<std::string>{"A.PNG", "SUB.PNG", "a.png"}));
  EXPECT_TRUE(Find("nowhere\\*").empty());
}

// Archives built by hand: the header and table as the builder writes them,
// then cut or patched.
std::string Archive(const std::vector<SourceFile>& files) { return pakbuild::EncodeArchive(files); }

// Overwrites four bytes in place, low byte first, scrambled as the archive stores them, so the
// reader sees exactly this number after unscrambling. The length of the archive does not change.
void PatchU32(std::string& archive, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    archive[offset + i] = static_cast<char>(Kite::ScramblePakByte(static_cast<std::uint8_t>(value >> (8 * i))));
}

// An archive cut short or with a table that does not fit its file is found
// damaged when it is mounted, and none of it is used.
TEST_F(PakTest, DamagedArchivesAreFoundWhenMountedAndNotUsed) {
  const std::vector<SourceFile> files = {{"first.txt", "first", 0}, {"second.txt", "second", 0}};
  const std::string good = Archive(files);
  const std::size_t table = 8;
  // The first entry starts after 8 header bytes and takes 2 + 9 + 12 = 23, so the second starts at
  // 31.
  const std::size_t secondEntry = table + 2 + 9 + 12;  // flags, length, name, size, time
  // 31 + 2 + 10 + 12 = 55, and one closing byte puts the data at 56. first.txt then ends at 61 and
  // second.txt at 67, the numbers expected in the messages below.
  const std::size_t dataStart = secondEntry + 2 + 10 + 12 + 1;
  // The offsets patched below depend on this layout, so a change in the encoder stops the test
  // here.
  ASSERT_EQ(good.size(), dataStart + 11);

  std::string badMagic = good;
  PatchU32(badMagic, 0, 0xBAC04AC1);
  std::string badVersion = good;
  PatchU32(badVersion, 4, 1);
  std::string hugeSecond = good;
  // The data starts at 61, and in 32 bits 61 + 0xFFFFFFFF would wrap to 60, inside the file. The
  // end has to be computed in a wider type for this to be noticed.
  PatchU32(hugeSecond, secondEntry + 2 + 10, 0xFFFFFFFFu);
  std::string hugeFirst = good;
  // This size is positive as a signed 32-bit number, but 56 added to it passes the signed limit.
  PatchU32(hugeFirst, table + 2 + 9, 0x7FFFFFF0u);
  std::string unclosed = good.substr(0, dataStart - 1);  // the table never ends

  using Kite::PakMountResult;
  const struct {
    const char* what;
    std::string bytes;
    PakMountResult::Kind kind;
    const char* problem;  // a part of the problem's words
  } cases[] = {
      {"bad magic", badMagic, PakMountResult::damaged, "header"},
      {"bad version", badVersion, PakMountResult::damaged, "header"},
      {"empty file", "", PakMountResult::damaged, "(0 bytes)"},
      {"header cut", good.substr(0, 6), PakMountResult::damaged, "header"},
      {"data cut short", good.substr(0, good.size() - 1), PakMountResult::damaged,
       "second.txt ends at byte 67, past the end of the file (66 bytes)"},
      {"no data", good.substr(0, dataStart), PakMountResult::damaged, "first.txt ends at byte 61"},
      {"second size too large", hugeSecond, PakMountResult::damaged, "second.txt"},
      {"first size too large", hugeFirst, PakMountResult::damaged, "first.txt"},
      {"table cut inside an entry", good.substr(0, secondEntry + 5), PakMountResult::damaged, "table of contents"},
      {"table never closed", unclosed, PakMountResult::damaged, "table of contents"},
  };
  for (const auto& c : cases) {
    engine_test::ScopedPakInterface fresh;
    write_file("damaged.pak", c.bytes);
    const PakMountResult mount = pak().MountPakFile("damaged.pak");
    EXPECT_EQ(mount.kind, c.kind) << c.what;
    EXPECT_NE(mount.problem.find(c.problem), std::string::npos) << c.what << ": " << mount.problem;
    // Nothing of a damaged archive is mounted, not even the entries that fit.
    EXPECT_EQ(Read("first.txt"), "<missing>") << c.what;
    EXPECT_EQ(Read("second.txt"), "<missing>") << c.what;
  }
  engine_test::ScopedPakInterface fresh;
  write_file("intact.pak", good);
  // The same bytes without a patch mount, so the refusals above come from the damage alone.
  EXPECT_EQ(pak().MountPakFile("intact.pak").kind, PakMountResult::mounted);
  EXPECT_EQ(Read("second.txt"), "second");
  // A file that is not there is reported apart from a damaged one.
  EXPECT_EQ(pak().MountPakFile("absent.pak").kind, PakMountResult::missing);
}

TEST_F(PakTest, TableReachesOnlyAsFarAsItsEntriesLet) {
  // An entry of size 0 at the very end of the file is still inside it.
  const std::string archive = Archive({{"data.bin", "abc", 0}, {"empty.bin", "", 0}});
  // empty.bin starts where the file ends, so the bounds check must accept a start equal to the
  // file size.
  write_file("ends.pak", archive);
  ASSERT_TRUE(pak().AddPakFile("ends.pak"));
  EXPECT_EQ(Read("data.bin"), "abc");
  EXPECT_EQ(Read("empty.bin"), "");
}

TEST_F(PakTest, EntriesWhoseNameHoldsANulCharacterAreLeftOut) {
  const std::string hidden = std::string("data\\") + '\0' + "hidden\\a.txt";
  ASSERT_TRUE(Mount("nul.pak", {{hidden, "x", 0}, {"data\\b.txt", "bee", 0}}));
  EXPECT_EQ(Find("data\\*.*"), std::vector<std::string>{"B.TXT"});
  // The entry left out still owns one byte of data, which must be counted for "bee" to be read
  // from the right place.
  EXPECT_EQ(Read("data\\b.txt"), "bee");
}

// Archives damaged at random (bytes changed, files cut) mount or not, but every
// read of every name they yield stays inside the file.
TEST_F(PakTest, RandomlyDamagedArchivesNeverReadOutsideTheirFile) {
  const std::vector<SourceFile> files = {
      {"a.txt", "alpha", 1}, {"dir\\b.bin", std::string(300, 'b'), 2}, {"dir\\sub\\c", "", 3}, {"z", "zeta", 4}};
  const std::string good = Archive(files);
  // A fixed seed gives the same damage on each run, so a failing round can be repeated.
  std::uint32_t seed = 12345;
  // The low bits of such a generator repeat after short cycles, so they are shifted out before
  // use.
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  for (int round = 0; round < 200; ++round) {
    std::string damaged = good;
    // One to four bytes are replaced, anywhere in the header, table or data.
    for (int changes = 1 + next() % 4; changes > 0; --changes) damaged[next() % damaged.size()] = static_cast<char>(next());
    // Every third round also cuts the file, to between 0 bytes and one less than its full size.
    if (round % 3 == 0) damaged.resize(next() % damaged.size());
    engine_test::ScopedPakInterface fresh;
    write_file("random.pak", damaged);
    pak().AddPakFile("random.pak");
    for (const char* pattern : {"*", "dir\\*", "dir\\sub\\*"})
      for (const std::string& name : Find(pattern)) {
        // The pattern without its star is the folder part that a find leaves out of its names.
        const std::string entry = std::string(pattern, std::strlen(pattern) - 1) + name;
        // Drops what is not an archive entry: results from the disk, and folders, whose added "/"
        // keeps them from matching.
        if (pak().IsInPak(entry.c_str())) {
          // An entry lies within its archive, so a read longer than the whole file must have left
          // it.
          EXPECT_LE(Read(entry.c_str()).size(), damaged.size());
        }
      }
  }
}

TEST(PakShared, FirstInterfaceIsSharedUntilItIsDeleted) {
  engine_test::ScopedPakInterface scoped;
  EXPECT_EQ(Kite::GetSharedPakInterface(), Kite::gPakInterface);
  {
    // Neither creating a second interface nor destroying it at the end of the block may change the
    // shared pointer.
    Kite::PakInterface second;
    EXPECT_EQ(Kite::GetSharedPakInterface(), Kite::gPakInterface);
  }
  EXPECT_EQ(Kite::GetSharedPakInterface(), Kite::gPakInterface);
  engine_test::ScopedPakInterface none(false);
  EXPECT_EQ(Kite::GetSharedPakInterface(), nullptr);
  // With no shared interface set, the next one created takes the place.
  Kite::PakInterface later;
  EXPECT_EQ(Kite::GetSharedPakInterface(), &later);
}

}  // namespace
