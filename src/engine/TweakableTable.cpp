/*
 * Re-reads the values of tweakable constants from their source files while the program runs. A
 * constant's first use goes through RegisterTweakable, which marks its source file as used and
 * gives the constant an empty record. The first reparse searches the linker section for the sites
 * and sorts them by file and key. Each reparse then reads the marked files line by line, pairs the
 * tag calls it sees with the sites of that line, and stores the parsed arguments in the records.
 * The constants read their records directly, so a stored value counts from the next evaluation on.
 */
#include "engine/TweakableTable.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <deque>
#include <fstream>

#include "engine/path_utilities.hpp"
#include "engine/string_utilities.hpp"
#include "platform/file_system.hpp"
#include "platform/message_box.hpp"
#include "platform/process.hpp"

// The linker marks the start and end of the section that holds the sites;
// without any site there is no section and both are null.
extern "C" {
// Weak, so that a program without a single tag call still links.
extern char __start_kite_tweakables[] __attribute__((weak));
extern char __stop_kite_tweakables[] __attribute__((weak));
}

namespace Kite {

namespace {

constexpr const char tagPattern[] = "KITEMODVAL";
constexpr std::size_t tagPatternLength = sizeof tagPattern - 1;
// Text past this length is cut off before a line is scanned, so a tag call out there is not seen.
constexpr std::size_t longestSourceLine = 8191;

// Built on the first call, so names can be defined even from static initializers in other source
// files.
std::map<std::string, std::int32_t>& NamedConstants() {
  static std::map<std::string, std::int32_t> names;
  return names;
}

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentifierStart(char c) { return IsLetter(c) || c == '_'; }

int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void ShowBox(const std::string& text, const char* caption, unsigned icon) {
  platform::message_box(nullptr, text.c_str(), caption, platform::MB_OK | icon);
}

// Whether the "(" at index opens a tag call: "M(" with no letter before the
// "M" (which is not the line's first character), or "M1(" to "M9(" with no
// letter before the "M".
bool IsTagCall(const std::string& line, std::size_t index) {
  // In "x = M3(5)" the index is 6: a '3' and an 'M' stand before it and a space before those, so
  // it is a call. "DM(5)" is refused because of the D. At index 2 nothing stands three places
  // back, hence the test ahead of line[index - 3].
  if (index < 2) return false;
  const char before = line[index - 1];
  if (before == 'M') return !IsLetter(line[index - 2]);
  return before >= '1' && before <= '9' && line[index - 2] == 'M' && (index == 2 || !IsLetter(line[index - 3]));
}

// Follows strings and comments through a source file, line by line, so that
// tag calls inside them are not seen.
class SourceScanner {
 public:
  enum Failure { None, Quotes, CppComment, CComment };

  // Calls onTagCall(index after the "(") for each tag call of the line.
  template <typename OnTagCall>
  Failure ScanLine(const std::string& line, OnTagCall onTagCall) {
    // A backslash at the end carries a string or a "//" comment on to the next line.
    const bool continued = !line.empty() && line.back() == '\\';
    // Inside a carried-over "//" comment only the line's last character matters: without a
    // backslash there, the comment ends with this line.
    if (inLineComment) {
      inLineComment = continued;
      return None;
    }
    for (std::size_t i = 0; i < line.size();) {
      const char c = line[i];
      const char next = i + 1 < line.size() ? line[i + 1] : '\0';
      if (inBlockComment) {
        if (c == '*' && next == '/') {
          inBlockComment = false;
          ++i;
        }
      } else if (inString) {
        if (c == '"') inString = false;
        if (c == '\\') ++i;  // an escaped character
      } else if (c == '/' && next == '/') {
        inLineComment = continued;
        return None;
      } else if (c == '/' && next == '*') {
        inBlockComment = true;
        ++i;
      } else if (c == '"') {
        inString = true;
      } else if (c == '(' && IsTagCall(line, i)) {
        // Scanning goes on inside the argument, so a string given there is followed like any other
        // and a "//" within it starts no comment.
        onTagCall(i + 1);
      }
      ++i;
    }
    // An open string is an error unless a backslash carries it on. An open block comment is normal
    // at this point; only AtEnd reports it.
    return inString && !continued ? Quotes : None;
  }

  // Call after the last line. A "//" comment can still be open here only when that line ended in a
  // backslash.
  Failure AtEnd() const {
    if (inString) return Quotes;
    if (inLineComment) return CppComment;
    return inBlockComment ? CComment : None;
  }

 private:
  bool inString = false;
  bool inLineComment = false;
  bool inBlockComment = false;
};

std::string FailureText(SourceScanner::Failure failure, const std::string& file, int line) {
  const char* what = failure == SourceScanner::Quotes       ? "quotes"
                     : failure == SourceScanner::CppComment ? "c++ comment"
                                                            : "c comment";
  return FormatString("ERROR in %s on line %d: Error parsing %s", file.c_str(), line, what);
}

// Stores the argument of a tag call in the constant's record.
bool StoreArgument(const std::string& argument, TweakablePrefix* prefix) {
  std::string text;
  int whole = 0;
  double real = 0.0;
  // Each parser empties its output when it refuses, so at most one of the three values is set.
  // "3)" stores whole 3 and real 0, and TweakableValue then uses the whole number for a floating
  // constant. "2.5f)" is refused as an int at the "." and stores real 2.5.
  if (!ParseTweakableString(argument, &text) && !ParseTweakableInt(argument, &whole) &&
      !ParseTweakableDouble(argument, &real)) {
    return false;
  }
  // A constant can be parsed before its first use, because another constant of the same file was
  // used. It gets its record here, and its first use then skips registration, which loses nothing
  // as the file is already marked.
  TweakableRecord* record = prefix->unregistered ? CreateTweakableRecord(prefix) : RecordOfTweakable(*prefix);
  record->intValue = whole;
  record->doubleValue = real;
  // A string constant hands out a pointer into stringValue, so a pointer taken earlier must not be
  // used after this assignment.
  record->stringValue = text;
  record->valid = 1;
  return true;
}

}  // namespace

bool ReparseTweakables() { return TweakableTable::Instance().Reparse(); }

TweakableRecord* RegisterTweakable(TweakablePrefix* prefix) { return TweakableTable::Instance().Register(prefix); }

TweakableRecord* CreateTweakableRecord(TweakablePrefix* prefix) {
  // Records live as long as the program, as the sites that point to them;
  // they are also held here, where a leak checker finds them.
  static auto* records = new std::deque<TweakableRecord>;
  // A deque growing at its end does not move its elements, so the addresses kept in the prefixes
  // stay good; a vector would break them. The new record has valid 0, which keeps the compiled
  // value in force until an argument is stored.
  TweakableRecord* record = &records->emplace_back();
  // Sites are writable data: the prefix is written in place.
  std::memcpy(prefix->record, &record, sizeof record);
  prefix->unregistered = 0;
  return record;
}

void DefineTweakableName(const std::string& name, std::int32_t value) { NamedConstants()[name] = value; }

bool SplitTagText(const std::string& text, std::string* file, int* key, int* line) {
  std::size_t stop = text.size();
  bool passedComma = false;
  while (stop > 0) {
    const char c = text[stop - 1];
    if (c == ',' && !passedComma) {
      passedComma = true;
    } else if (!IsDigit(c)) {
      break;
    }
    --stop;
  }
  if (stop == text.size() || stop == 0) return false;
  if (std::sscanf(text.c_str() + stop, "%d,%d", key, line) != 2) return false;
  *file = text.substr(0, stop);
  return true;
}

// The output is filled only at the closing quote, so a refused string leaves it empty. An escape
// outside the four known ones refuses the whole argument, and the number parsers then refuse it
// too because of its leading quote.
bool ParseTweakableString(const std::string& text, std::string* value) {
  value->clear();
  if (text.empty() || text[0] != '"') return false;
  std::string decoded;
  for (std::size_t i = 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      *value = decoded;
      return true;
    }
    if (c == '\\') {
      if (++i == text.size()) return false;
      switch (text[i]) {
        case '"': c = '"'; break;
        case '\\': c = '\\'; break;
        case 'n': c = '\n'; break;
        case 't': c = '\t'; break;
        default: return false;
      }
    }
    decoded.push_back(c);
  }
  return false;  // no closing quote
}

bool ParseTweakableInt(const std::string& text, int* value) {
  *value = 0;
  if (!text.empty() && IsIdentifierStart(text[0])) {
    const auto end =
        std::find_if_not(text.begin(), text.end(), [](char c) { return IsIdentifierStart(c) || IsDigit(c); });
    const auto named = NamedConstants().find(std::string(text.begin(), end));
    if (named == NamedConstants().end()) return false;
    *value = named->second;
    return true;
  }
  const bool hexadecimal = text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  // A minus sign goes with decimal digits only: "-0x10)" stops at the "x" and is refused.
  const bool negative = !hexadecimal && !text.empty() && text[0] == '-';
  std::size_t i = hexadecimal ? 2 : negative ? 1 : 0;
  const std::size_t digitsStart = i;
  unsigned number = 0;  // wraps as the runtime's conversion did
  for (; i < text.size(); ++i) {
    const int digit = hexadecimal ? HexDigit(text[i]) : IsDigit(text[i]) ? text[i] - '0' : -1;
    if (digit < 0) break;
    // Unsigned arithmetic keeps overflow defined: "4294967295)" becomes -1 as an int. "0x1F)"
    // gives 1 * 16 + 15 = 31.
    number = number * (hexadecimal ? 16u : 10u) + static_cast<unsigned>(digit);
  }
  // At least one digit and a ")" right behind the digits are needed, which refuses "-)" and leaves
  // "2.5)" to ParseTweakableDouble.
  if (i == digitsStart || i == text.size() || text[i] != ')') return false;
  *value = static_cast<int>(negative ? 0u - number : number);
  return true;
}

bool ParseTweakableDouble(const std::string& text, double* value) {
  *value = 0.0;
  std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  std::size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  }
  // The number ends before the "f", which from_chars must not be relied on to skip: for "2.5f)" it
  // is given three characters. Digits count on both sides of the point, so ".5)" and "5.)" pass
  // and "-.)" does not.
  const std::size_t numberEnd = i;
  if (i < text.size() && text[i] == 'f') ++i;
  if (digits == 0 || i == text.size() || text[i] != ')') return false;
  double number = 0.0;
  // from_chars reads the number the same way whatever locale is set.
  if (std::from_chars(text.data(), text.data() + numberEnd, number).ec != std::errc()) return false;
  *value = number;
  return true;
}

TweakableTable& TweakableTable::Instance() {
  static TweakableTable table;
  return table;
}

TweakableRecord* TweakableTable::Register(TweakablePrefix* prefix) {
  // Prefix and tag are both made of single bytes, so no padding lies between them.
  const char* tag = reinterpret_cast<const char*>(prefix) + sizeof(TweakablePrefix);
  std::string file;
  int key = 0;
  int line = 0;
  // Uses the same file part, trailing comma included, as ScanBlockForTags, so both fill one entry
  // whichever runs first.
  if (SplitTagText(tag + tagPatternLength, &file, &key, &line)) files[file].registered = true;
  return CreateTweakableRecord(prefix);
}

void TweakableTable::FindTags() {
  if (__start_kite_tweakables != nullptr && __stop_kite_tweakables != nullptr) {
    ScanBlockForTags(__start_kite_tweakables, __stop_kite_tweakables);
  }
}

void TweakableTable::ScanBlockForTags(char* begin, char* end) {
  for (char* at = std::search(begin, end, tagPattern, tagPattern + tagPatternLength); at != end;
       at = std::search(at + tagPatternLength, end, tagPattern, tagPattern + tagPatternLength)) {
    // A match this near the start has no room for a prefix before it, so it cannot be a site.
    if (static_cast<std::size_t>(at - begin) < sizeof(TweakablePrefix)) continue;
    char* textStart = at + tagPatternLength;
    std::string file;
    int key = 0;
    int line = 0;
    if (!SplitTagText(std::string(textStart, std::find(textStart, end, '\0')), &file, &key, &line)) continue;
    files[file].tags[key] = {reinterpret_cast<TweakablePrefix*>(at - sizeof(TweakablePrefix)), line};
  }
}

bool TweakableTable::Reparse() {
  // Sources no newer than the executable count as unchanged. The search also takes in the sites of
  // constants not used yet, so files marked later need no second search.
  if (newestTime == 0) {
    newestTime = FileModifiedTime(platform::executable_path());
    FindTags();
  }
  bool changed = false;
  std::string parsed;
  for (auto& [filePart, file] : files) {
    if (!file.registered) continue;
    const std::string name = filePart.substr(0, filePart.size() - 1);  // without the tag's ","
    // newestTime can rise within the loop. A later file may then fail this test although it
    // changed too, but by then changed is already true.
    if (const std::int64_t modified = FileModifiedTime(name); modified > newestTime) {
      newestTime = modified;
      changed = true;
    }
    parsed += (parsed.empty() ? "" : "\r\n  ") + name;
    if (!ParseFile(name, file)) return false;
  }
  if (changed) return true;
  ShowBox("WARNING: No file changes detected.  Files parsed: \r\n  " + (parsed.empty() ? "none" : parsed),
          "MODVAL WARNING!", platform::MB_ICONWARNING);
  return false;
}

bool TweakableTable::ParseFile(const std::string& name, File& file) {
  std::ifstream source(platform::disk_path(name.c_str()), std::ios::binary);
  if (!source) {
    ShowBox("ERROR: Unable to open " + name + " for reparsing.", "MODVAL ERROR!", platform::MB_ICONERROR);
    return false;
  }
  SourceScanner scanner;
  auto nextTag = file.tags.begin();
  int lineNumber = 0;
  std::string line;
  while (std::getline(source, line)) {
    ++lineNumber;
    // The file is read in binary mode, and a "\r" left at the end would hide a trailing backslash
    // from the scanner.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > longestSourceLine) line.resize(longestSourceLine);
    bool argumentFailed = false;
    const SourceScanner::Failure failure = scanner.ScanLine(line, [&](std::size_t argument) {
      while (nextTag != file.tags.end() && nextTag->second.line < lineNumber) ++nextTag;
      if (argumentFailed || nextTag == file.tags.end() || nextTag->second.line != lineNumber) return;
      argumentFailed = !StoreArgument(line.substr(argument), (nextTag++)->second.prefix);
    });
    if (argumentFailed) {
      ShowBox(FormatString("ERROR in %s on line %d.  Parsing Error.", name.c_str(), lineNumber), "MODVAL ERROR",
              platform::MB_ICONERROR);
      return false;
    }
    if (failure != SourceScanner::None) {
      ShowBox(FailureText(failure, name, lineNumber), "MODVAL ERROR", platform::MB_ICONERROR);
      return false;
    }
  }
  if (const SourceScanner::Failure failure = scanner.AtEnd(); failure != SourceScanner::None) {
    ShowBox(FailureText(failure, name, lineNumber), "MODVAL ERROR", platform::MB_ICONERROR);
    return false;
  }
  return true;
}

}  // namespace Kite
