/*
 * Packs small folder trees with BuildArchive and checks the result by mounting it and reading it
 * back through the pak functions. Each test works on relative paths in its own CurrentFolder, and
 * those that mount an archive also hold a ScopedPakInterface. The usual order is to write the
 * source files, build, mount, then read or find. The last test covers sources that must be refused
 * with a message saying why.
 */
#include "pakbuild/PakBuilder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <sys/stat.h>

#include "engine/PakInterface.hpp"
#include "engine/pak_file.hpp"
#include "engine_test_support.hpp"
#include "platform/find_files.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::write_file;

// A name that does not open gives "<missing>", which keeps it apart from an empty entry, whose
// result is "".
std::string ReadThroughPak(const std::string& name, const char* mode = "rb") {
  Kite::PakFileHandle* handle = Kite::PakFOpen(name.c_str(), mode);
  if (!handle) return "<missing>";
  std::string bytes;
  char chunk[4096];
  // With an element size of 1 the count returned is a count of bytes, and 0 ends the loop.
  for (int n; (n = Kite::PakFRead(chunk, 1, sizeof chunk, handle)) > 0;) bytes.append(chunk, n);
  Kite::PakFClose(handle);
  return bytes;
}

std::string AllByteValues(int repeats) {
  std::string bytes;
  // Each run of 256 holds all byte values once, in an order changed by the XOR with r. 300 runs
  // make 76800 bytes, so ReadThroughPak needs 19 chunks of 4096 for them.
  for (int r = 0; r < repeats; ++r)
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b ^ r));
  return bytes;
}

// A generated content tree packed by the builder and read back whole through
// the pak-aware functions, with a language archive over it and loose files on
// the disk beside them.
TEST(PakBuilder, PackedTreeReadsBackByteForByte) {
  engine_test::CurrentFolder folder;
  engine_test::ScopedPakInterface interface;
  const std::map<std::string, std::string> base = {
      {"text/readme.txt", "first line\r\nsecond line\r\n"},
      {"empty.bin", ""},
      {"deep/a/b/c/binary.dat", AllByteValues(300)},
      {"Mixed/Case.XML", "<root/>"},
      {"shared.xml", "base version"},
      {"\xD0\x9F\xD0\xBB\xD1\x8F\xD0\xB6.txt", "beach"},  // UTF-8 on the disk
  };
  const std::map<std::string, std::string> language = {{"SHARED.xml", "language version"}, {"lang/only.txt", "x"}};
  for (const auto& [name, bytes] : base) write_file("src-base/" + name, bytes);
  for (const auto& [name, bytes] : language) write_file("src-lang/" + name, bytes);

  fs::create_directory("packages");
  std::string error;
  ASSERT_TRUE(pakbuild::BuildArchive("src-base", "packages/data.pak", &error)) << error;
  ASSERT_TRUE(pakbuild::BuildArchive("src-lang", "packages/data-en.pak", &error)) << error;
  // Nothing but the two archives: no temporary file is left beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator("packages"), fs::directory_iterator()), 2);
  // With the sources gone, the packed bytes can come only from the archives.
  fs::remove_all("src-base");
  fs::remove_all("src-lang");
  write_file("loose/disk-only.txt", "on the disk");

  ASSERT_TRUE(interface.pak().AddPakFile("packages\\data.pak"));
  // Mounted second, so its SHARED.xml hides the shared.xml of the first archive although the case
  // differs.
  ASSERT_TRUE(interface.pak().AddPakFile("PACKAGES\\DATA-EN.PAK"));

  for (const auto& [name, bytes] : base) {
    // Two names are left to the checks below: shared.xml, which the language archive overrides,
    // and the UTF-8 name, which the archive holds in another encoding.
    if (name != "shared.xml" && name[0] != '\xD0') {
      EXPECT_EQ(ReadThroughPak(name), bytes) << name;
    }
  }
  EXPECT_EQ(ReadThroughPak("\xCF\xEB\xFF\xE6.TXT"), "beach");  // the game's windows-1251 name
  EXPECT_EQ(ReadThroughPak("text\\readme.txt", "r"), "first line\r\nsecond line\r\n");
  EXPECT_EQ(ReadThroughPak("shared.xml"), "language version");
  EXPECT_EQ(ReadThroughPak("lang\\only.txt"), "x");
  EXPECT_EQ(ReadThroughPak("LOOSE\\disk-only.txt"), "on the disk");

  // The table holds every file under its backslash name, in upper-cased order.
  platform::FindData data;
  Kite::PakFindData* find = interface.pak().FindFirst("deep\\a\\b\\c\\*", &data);
  ASSERT_NE(find, nullptr);
  EXPECT_STREQ(data.name, "BINARY.DAT");
  EXPECT_EQ(data.size, 256u * 300u);
  interface.pak().FindClose(find);
}

TEST(PakBuilder, EntriesCarryTheFilesTimes) {
  engine_test::CurrentFolder folder;
  engine_test::ScopedPakInterface interface;
  write_file("src/file.txt", "abc");
  struct stat status;
  ASSERT_EQ(::stat("src/file.txt", &status), 0);
  std::string error;
  ASSERT_TRUE(pakbuild::BuildArchive("src", "out.pak", &error)) << error;
  ASSERT_TRUE(interface.pak().AddPakFile("out.pak"));
  platform::FindData data;
  Kite::PakFindData* find = interface.pak().FindFirst("*.TXT", &data);
  ASSERT_NE(find, nullptr);
  // The seconds and nanoseconds of the source's modification time go through the builder's own
  // conversion, so the entry must match to the precision that conversion keeps.
  EXPECT_EQ(data.last_write_time,
            pakbuild::FileTimeFromUnix(status.st_mtim.tv_sec, static_cast<std::uint32_t>(status.st_mtim.tv_nsec)));
  interface.pak().FindClose(find);
}

TEST(PakBuilder, LinksAreNotFollowed) {
  engine_test::CurrentFolder folder;
  engine_test::ScopedPakInterface interface;
  write_file("outside/secret.txt", "secret");
  write_file("src/real.txt", "real");
  // A relative target is resolved from the link's own folder, so this one reaches
  // outside/secret.txt beside src.
  fs::create_symlink("../outside/secret.txt", "src/link.txt");
  // This link leads back to the folder that holds src; following it would descend through
  // src/loop/src/loop without end.
  fs::create_directory_symlink("..", "src/loop");
  std::string error;
  ASSERT_TRUE(pakbuild::BuildArchive("src", "out.pak", &error)) << error;
  ASSERT_TRUE(interface.pak().AddPakFile("out.pak"));
  EXPECT_TRUE(interface.pak().IsInPak("real.txt"));
  EXPECT_FALSE(interface.pak().IsInPak("link.txt"));
  EXPECT_FALSE(interface.pak().IsInPak("loop\\src\\real.txt"));
}

TEST(PakBuilder, RefusesWhatTheFormatCannotHold) {
  engine_test::CurrentFolder folder;
  std::string error;
  EXPECT_FALSE(pakbuild::BuildArchive("no-such-folder", "out.pak", &error));
  EXPECT_NE(error.find("no-such-folder"), std::string::npos);
  // Either part alone is a valid file name, but the joined name has 200 + 1 + 60 = 261 characters,
  // over the limit of 255.
  write_file("src/" + std::string(200, 'a') + "/" + std::string(60, 'b'), "x");
  EXPECT_FALSE(pakbuild::BuildArchive("src", "out.pak", &error));
  EXPECT_NE(error.find("255"), std::string::npos);
  // A refused build must not leave an output file behind.
  EXPECT_FALSE(fs::exists("out.pak"));
  // The overlong name has to go first, or it could cause the next refusal in place of the
  // character under test.
  fs::remove_all("src");
  write_file("src/\xE6\x97\xA5.txt", "x");  // no windows-1251 spelling
  EXPECT_FALSE(pakbuild::BuildArchive("src", "out.pak", &error));
  EXPECT_NE(error.find("ANSI"), std::string::npos);
}

}  // namespace
