/*
 * Feeds linker map text to a parser, line by line or from a file, and checks how section:offset
 * addresses inside a report turn into symbol names and source lines. The helpers print entries in
 * the fixed columns the parser reads, and SampleMap loads them with the source file heading ahead
 * of its line numbers, since numbers without a heading are dropped. Annotate then runs on the
 * filled map and must leave text that fits no symbol as it was.
 */
#include "engine/CrashMapFile.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/TempFolder.hpp"

namespace {

using Kite::CrashMapFile;

// A public symbol line as linkers write them: the name starts at column 21.
std::string SymbolLine(unsigned section, unsigned offset, const std::string& name) {
  // One blank, 4 digits, a colon, 8 digits and 7 blanks make 21 characters, so the 32 bytes hold
  // them with the terminator.
  char head[32];
  std::snprintf(head, sizeof head, " %04X:%08X       ", section, offset);
  return head + name + "       00401000 f   main.obj";
}

// Four line-number entries of 20 characters: "%6d %04X:%08X".
std::string LineNumbersLine(const unsigned (&entries)[4][3]) {
  std::string line;
  for (const auto& entry : entries) {
    char text[32];
    // Entries follow each other without a separator, so the width of 6 + 1 + 4 + 1 + 8 = 20 must
    // hold for each number.
    std::snprintf(text, sizeof text, "%6u %04X:%08X", entry[0], entry[1], entry[2]);
    line += text;
  }
  return line;
}

CrashMapFile SampleMap() {
  CrashMapFile map;
  map.ReadLine(" Address         Publics by Value              Rva+Base       Lib:Object");
  map.ReadLine(SymbolLine(1, 0x1000, "?Update@Game@@QAEXM@Z"));
  map.ReadLine(SymbolLine(1, 0x2000, "_ZN4Kite12CrashHandler6FilterERKN8platform9CrashInfoE"));
  map.ReadLine(SymbolLine(3, 0x0, "_data_start"));
  map.ReadLine("Line numbers for .\\Release\\Game.obj(c:\\src\\logic\\Game.cpp) segment .text");
  map.ReadLine(LineNumbersLine({{40, 1, 0x1000}, {41, 1, 0x1008}, {42, 1, 0x1010}, {50, 1, 0x1030}}));
  return map;
}

TEST(CrashMapFile, AnnotatesAddressesItsSymbolsCover) {
  const CrashMapFile map = SampleMap();
  const struct {
    const char* text;
    const char* annotated;
  } cases[] = {
      {"at 0001:00001000.", "at ?Update@Game@@QAEXM@Z\r\n    c:\\src\\logic\\Game.cpp line 40 +0x0."},
      {"0001:00001014", "?Update@Game@@QAEXM@Z+0x14\r\n    c:\\src\\logic\\Game.cpp line 42 +0x4"},
      {"0001:00002004 x",
       "Kite::CrashHandler::Filter(platform::CrashInfo const&)+0x4\r\n    "
       "c:\\src\\logic\\Game.cpp line 50 +0xFD4 x"},
      {"0003:00000010", "_data_start+0x10"},
      {"0001:00000FFF and 0002:00001000 stay", "0001:00000FFF and 0002:00001000 stay"},
      {"0001:0000100 is short, 0001:0000100G is no number", "0001:0000100 is short, 0001:0000100G is no number"},
      {"Logical Address: 0003:00000000\r\n", "Logical Address: _data_start\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(map.Annotate(c.text), c.annotated) << c.text;
}

TEST(CrashMapFile, AnAddressInsideANameIsNotReplacedAgain) {
  CrashMapFile map;
  // The name contains its own address, so scanning the inserted text again would replace it a
  // second time.
  map.ReadLine(SymbolLine(1, 0x10, "x0001:00000010"));
  EXPECT_EQ(map.Annotate("0001:00000010 0001:00000010"), "x0001:00000010 x0001:00000010");
}

TEST(CrashMapFile, LinesThatFitNoPatternAreSkipped) {
  CrashMapFile map;
  map.ReadLine(" 0001:00001000      xname-without-blank-at-20 y");
  map.ReadLine(" 0001:0000100G       badoffset f");
  map.ReadLine(" 0001:00001000       name-without-end");
  // Line numbers before any source file is named.
  map.ReadLine(LineNumbersLine({{1, 1, 0x1000}, {2, 1, 0x1001}, {3, 1, 0x1002}, {4, 1, 0x1003}}));
  EXPECT_EQ(map.Annotate("0001:00001000"), "0001:00001000");
}

TEST(CrashMapFile, ReadsAFileWithEitherLineEnd) {
  test_support::TempFolder folder;
  const std::string path = folder.file("game.map");
  test_support::write_file(path, "\r\n" + SymbolLine(2, 0x400, "main") + "\r\n" + SymbolLine(2, 0x500, "exit") + "\n");
  CrashMapFile map;
  ASSERT_TRUE(map.Read(path));
  EXPECT_EQ(map.Annotate("0002:00000410 0002:00000500"), "main+0x10 exit");
  EXPECT_FALSE(CrashMapFile().Read(folder.file("missing.map")));
}

TEST(CrashMapFile, ParseHexDigits) {
  // Starting from 7 shows that an empty string succeeds and stores 0 instead of leaving the value
  // alone.
  std::uint32_t value = 7;
  EXPECT_TRUE(CrashMapFile::ParseHexDigits("", &value));
  EXPECT_EQ(value, 0u);
  EXPECT_TRUE(CrashMapFile::ParseHexDigits("00aF19", &value));
  EXPECT_EQ(value, 0xAF19u);
  EXPECT_FALSE(CrashMapFile::ParseHexDigits("12g4", &value));
  EXPECT_FALSE(CrashMapFile::ParseHexDigits(" 124", &value));
}

}  // namespace
