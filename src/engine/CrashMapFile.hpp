#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace Kite {

// The public symbols and source lines of a linker map file, read for one
// crash. They put names on the "SSSS:OOOOOOOO" addresses (section and offset
// in hexadecimal) of a crash report.
//
// A symbol line is longer than 22 characters and holds the section at 1 (4
// digits), a ":" at 5, the offset at 6 (8 digits), a blank at 20 and the
// decorated name from 21 to the next blank. A line beginning "Line numbers"
// names the source file between its first "(" and its last ")"; after it,
// each line of exactly 80 characters holds 4 entries of 20: the line number
// (6 decimal characters), then the section at 7 and the offset at 12.
class CrashMapFile {
 public:
  // False when the file cannot be opened; lines that fit no pattern are skipped.
  bool Read(const std::string& path);
  void ReadLine(std::string_view line);

  // Replaces every section:offset address that a symbol of the same section
  // covers by the symbol's readable name, "+0x" and the distance when it is
  // not 0, and, when a line entry covers it, "\r\n    " + file + " line " + n
  // + " +0x" + the distance from that entry.
  std::string Annotate(const std::string& text) const;

  // Hexadecimal digits only (0-9, A-F, a-f); the empty text is 0.
  static bool ParseHexDigits(std::string_view digits, std::uint32_t* value);

 private:
  using Address = std::pair<std::uint32_t, std::uint32_t>;  // section, offset
  struct SourceLine {
    std::string file;
    int line = 0;
  };

  // The entry with the greatest address not above this one, in its section.
  template <typename Table>
  static const typename Table::value_type* Covering(const Table& table, const Address& address);
  std::string Describe(const Address& address) const;

  std::map<Address, std::string> symbols;
  std::map<Address, SourceLine> lines;
  std::string currentSource;
};

}  // namespace Kite
