/*
 * Fills two ordered tables from a linker map, one of symbols and one of source lines, both keyed
 * by section and offset, and then uses them to rewrite the addresses found in a text. Read feeds
 * ReadLine, which remembers the current source file between lines, so the lines must arrive in
 * file order. Annotate looks up both tables through Describe and changes nothing while no symbol
 * has been read.
 */
#include "engine/CrashMapFile.hpp"

#include <cstdlib>
#include <fstream>

#include "engine/string_utilities.hpp"
#include "platform/demangle.hpp"
#include "platform/file_system.hpp"

namespace Kite {

namespace {

// Characters past this length are cut off before a line is parsed.
constexpr std::size_t longestLine = 4095;
constexpr std::size_t lineEntryWidth = 20;
constexpr std::size_t lineEntriesWidth = 4 * lineEntryWidth;

bool ParseAddress(std::string_view section, std::string_view offset, std::pair<std::uint32_t, std::uint32_t>* address) {
  return CrashMapFile::ParseHexDigits(section, &address->first) &&
         CrashMapFile::ParseHexDigits(offset, &address->second);
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool CrashMapFile::ParseHexDigits(std::string_view digits, std::uint32_t* value) {
  *value = 0;
  for (char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return false;
    *value = *value * 16 + static_cast<std::uint32_t>(digit);
  }
  return true;
}

bool CrashMapFile::Read(const std::string& path) {
  std::ifstream file(platform::disk_path(path.c_str()), std::ios::binary);
  if (!file) return false;
  std::string line;
  while (std::getline(file, line)) {
    // The file is opened in binary, so a CRLF line still ends in "\r" here; left in place, it
    // would make an 80-character line of entries 81 long and unrecognised.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ReadLine(std::string_view(line).substr(0, longestLine));
  }
  return true;
}

void CrashMapFile::ReadLine(std::string_view line) {
  if (line.size() > 22 && line[5] == ':') {
    Address address;
    const std::size_t nameEnd = line.find(' ', 21);
    // The length check above keeps these fixed columns inside the line. A name that runs to the
    // line's end without a blank is not taken, and a repeated address keeps the last name read.
    if (ParseAddress(line.substr(1, 4), line.substr(6, 8), &address) && line[20] == ' ' &&
        nameEnd != std::string_view::npos) {
      symbols[address] = std::string(line.substr(21, nameEnd - 21));
    }
  } else if (line.substr(0, 12) == "Line numbers") {
    const std::size_t open = line.find('(');
    const std::size_t close = line.rfind(')');
    if (open != std::string_view::npos) {
      const std::size_t start = open + 1;
      // Without a ")" after the "(", the file name is the rest of the line.
      const std::size_t length =
          close == std::string_view::npos || close < start ? std::string_view::npos : close - start;
      currentSource = std::string(line.substr(start, length));
    }
  } else if (!currentSource.empty() && line.size() == lineEntriesWidth) {
    for (std::size_t entry = 0; entry < lineEntriesWidth; entry += lineEntryWidth) {
      Address address;
      // An entry whose address is not hexadecimal is skipped alone; the others on the line still
      // count.
      if (!ParseAddress(line.substr(entry + 7, 4), line.substr(entry + 12, 8), &address)) continue;
      lines[address] = {currentSource, std::atoi(std::string(line.substr(entry, 6)).c_str())};
    }
  }
}

template <typename Table>
const typename Table::value_type* CrashMapFile::Covering(const Table& table, const Address& address) {
  // The first entry above the address is found, then one step back gives the greatest not above
  // it. At the beginning, or in an empty table, there is none to step back to. The section test
  // stops 0002:00000010 from taking the last symbol of section 0001.
  auto above = table.upper_bound(address);
  if (above == table.begin()) return nullptr;
  --above;
  return above->first.first == address.first ? &*above : nullptr;
}

std::string CrashMapFile::Describe(const Address& address) const {
  const auto* symbol = Covering(symbols, address);
  if (!symbol) return {};
  std::string text = platform::demangle(symbol->second.c_str());
  // A symbol at 0001:00001000 and the address 0001:00001234 give "+0x234".
  if (const std::uint32_t distance = address.second - symbol->first.second; distance != 0) {
    text += FormatString("+0x%X", distance);
  }
  if (const auto* line = Covering(lines, address)) {
    text += FormatString("\r\n    %s line %d +0x%X", line->second.file.c_str(), line->second.line,
                         address.second - line->first.second);
  }
  return text;
}

std::string CrashMapFile::Annotate(const std::string& text) const {
  constexpr std::size_t sectionDigits = 4;
  constexpr std::size_t offsetDigits = 8;
  std::string annotated = text;
  std::size_t colon = annotated.find(':');
  while (colon != std::string::npos) {
    std::size_t next = colon + 1;
    Address address;
    // Four characters must stand before the colon and eight after it, so neither piece reaches
    // outside the text.
    if (colon >= sectionDigits && colon + offsetDigits < annotated.size() &&
        ParseAddress(std::string_view(annotated).substr(colon - sectionDigits, sectionDigits),
                     std::string_view(annotated).substr(colon + 1, offsetDigits), &address)) {
      if (const std::string description = Describe(address); !description.empty()) {
        const std::size_t start = colon - sectionDigits;
        annotated.replace(start, sectionDigits + 1 + offsetDigits, description);
        // Go on after the name: an address inside it would be replaced again and again.
        next = start + description.size();
      }
    }
    colon = annotated.find(':', next);
  }
  return annotated;
}

}  // namespace Kite
