/*
 * Cuts a descriptor file into commands and gives command handlers typed access to their
 * parameters. ReadDescriptorFile loads the text, ReadCommands collects one command at a time, and
 * ParseCommand tokenizes it and passes the list to HandleCommand, whose overrides can use the Get
 * methods and Define. Names are looked up in mDefineMap, where list values are stored already
 * resolved, so one lookup is enough. Failure travels up as false and the first failed command ends
 * the file.
 */
#include "engine/DescParserW.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/pak_file.hpp"
#include "engine/string_utilities.hpp"

namespace Kite {

namespace {

constexpr wchar_t kLineFeed = L'\n';
constexpr wchar_t kCarriageReturn = L'\r';
// Lists inside lists deeper than this are refused, so that no file can make
// the recursive reading and copying of values exhaust the stack.
constexpr int kMaxListDepth = 64;
// The most values one resolved parameter or definition may hold: names that
// stand for lists of names would otherwise multiply with every definition.
constexpr std::size_t kMaxValueCount = 1 << 16;

bool IsQuote(wchar_t c) { return c == L'\'' || c == L'"'; }

// A comma counts as a blank, and line feeds stay in the command text so that the end of a line
// also ends a token.
bool IsSeparator(wchar_t c) { return c == L' ' || c == L'\t' || c == kLineFeed || c == L','; }

// The whole file: a byte-order mark FF FE or FE FF makes it 16-bit units
// (little- or big-endian) after the mark; otherwise every byte is a unit.
// A 16-bit file's odd last byte is no unit.
bool ReadUnits(const std::string& path, std::vector<std::uint16_t>& units) {
  PakFileHandle* file = PakFOpen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[4096];
  for (int got; (got = PakFRead(chunk, 1, sizeof chunk, file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + got);
  PakFClose(file);

  const bool little = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
  const bool big = bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
  if (!little && !big) {
    units.assign(bytes.begin(), bytes.end());
    return true;
  }
  for (std::size_t at = 2; at + 1 < bytes.size(); at += 2) {
    const auto first = static_cast<std::uint16_t>(bytes[at]);
    const auto second = static_cast<std::uint16_t>(bytes[at + 1]);
    // The bytes 41 00 after a little-endian mark and 00 41 after a big-endian one both give the
    // unit 0x0041.
    units.push_back(little ? static_cast<std::uint16_t>(first | second << 8)
                           : static_cast<std::uint16_t>(first << 8 | second));
  }
  return true;
}

}  // namespace

bool DescParserW::ReportError(const std::wstring& message) {
  mError = message;
  return false;
}

// Upper-cases the name as Define does for its keys. The pointer holds until the name is defined
// again, since Define erases the old entry.
DataElement* DescParserW::LookupDefine(const std::wstring& name) {
  const auto found = mDefineMap.find(UpperCaseWide(name));
  return found == mDefineMap.end() ? nullptr : found->second.get();
}

bool DescParserW::ReadDescriptorFile(const std::string& path) {
  mCurrentLineNum = 0;
  mError.clear();
  std::vector<std::uint16_t> units;
  if (!ReadUnits(path, units)) return false;
  const bool ok = ReadCommands(units);
  // A failed command leaves ReadCommands before the text is cleared there, so both fields are
  // reset here for either outcome. mDefineMap is left alone: definitions carry over to the next
  // file read.
  mCurrentCommand.clear();
  mCurrentLineNum = 0;
  return ok;
}

// Commands end at a semicolon outside quotes or at the end of the text. Blanks
// that open a line are dropped (inside quotes too), a line whose first other
// character is '#' is a comment, and carriage returns are dropped everywhere.
// Inside quotes a backslash keeps the next character from acting; both stay in
// the command for the tokenizer.
bool DescParserW::ReadCommands(const std::vector<std::uint16_t>& units) {
  int lineCounter = 0;
  std::size_t at = 0;
  while (at < units.size()) {
    // The flags start afresh for each command, and lineStart is true straight after a semicolon,
    // so blanks there are dropped and a '#' opens a comment even in the middle of a line.
    bool lineStart = true, comment = false, inSingle = false, inDouble = false, escape = false;
    for (; at < units.size(); ++at) {
      const auto unit = static_cast<wchar_t>(units[at]);
      if (unit == kCarriageReturn) continue;
      if (unit == kLineFeed) ++lineCounter;
      if (lineStart) {
        if (unit == L' ' || unit == L'\t' || unit == kLineFeed) continue;
        lineStart = false;
        if (unit == L'#') comment = true;
      }
      if (unit == kLineFeed) lineStart = true;
      if (comment) {
        if (unit == kLineFeed) comment = false;
        continue;
      }
      // The backslash is held back until the next unit is known. In 'it\'s' the second quote
      // therefore does not close the text, and the backslash is put back in front of it below.
      if ((inSingle || inDouble) && unit == L'\\' && !escape) {
        escape = true;
        continue;
      }
      if (unit == L'\'' && !inDouble && !escape) {
        inSingle = !inSingle;
      } else if (unit == L'"' && !inSingle && !escape) {
        inDouble = !inDouble;
      } else if (unit == L';' && !inSingle && !inDouble) {
        // break skips the loop's own increment. Without this step the next pass would meet the
        // same semicolon again and never move on.
        ++at;
        break;
      }
      if (escape) {
        mCurrentCommand.push_back(L'\\');
        escape = false;
      }
      if (mCurrentCommand.empty()) mCurrentLineNum = lineCounter + 1;
      mCurrentCommand.push_back(unit);
    }
    // Reached after a semicolon and at the end of the text alike, so a last command without a
    // semicolon still runs. An empty one, as between two semicolons, is skipped.
    if (!mCurrentCommand.empty() && !ParseCommand(mCurrentCommand)) return false;
    mCurrentCommand.clear();
  }
  return true;
}

bool DescParserW::ParseCommand(const std::wstring& command) {
  ListDataElement parameters;
  if (!Tokenize(command, parameters, false, nullptr)) return false;
  if (parameters.mElements.empty()) return true;
  // Handlers may therefore read element 0 as a token without checking its kind.
  if (parameters.mElements[0]->mIsList) return ReportError(L"Missing Command");
  return HandleCommand(parameters);
}

bool DescParserW::Tokenize(const std::wstring& text, ListDataElement& target, bool listEndExpected,
                           std::size_t* position) {
  std::size_t start = 0;
  // Both choices are lvalues, so the reference binds to the caller's own variable, which moves on
  // past the text that was read.
  return TokenizeList(text, target, listEndExpected, position != nullptr ? *position : start, 0);
}

// Quote characters belong to their token; outside quotes a separator ends a
// token, '(' opens a nested list (never straight after a token's text) and ')'
// closes the list being read.
bool DescParserW::TokenizeList(const std::wstring& text, ListDataElement& target, bool listEndExpected,
                               std::size_t& position, int depth) {
  bool inSingle = false, inDouble = false, escape = false;
  // The token being collected, owned by target; null means that the next ordinary unit begins a
  // new one. Creating it on its first unit is what keeps tokens from being empty.
  SingleDataElementW* token = nullptr;
  const auto add = [&](wchar_t unit) {
    if (token == nullptr) {
      auto fresh = std::make_unique<SingleDataElementW>();
      token = fresh.get();
      target.mElements.push_back(std::move(fresh));
    }
    token->mText.push_back(unit);
  };
  while (position < text.size()) {
    const wchar_t unit = text[position++];
    // The backslash is dropped and the unit after it loses its special meaning, so a\,b is the
    // single token a,b.
    if (escape) {
      add(unit);
      escape = false;
      continue;
    }
    // Quotes switch the state but also fall through to add, both when opening and when closing. In
    // 'it''s' the middle pair closes and reopens the quotes without ending the token, which leaves
    // the doubled quote for Unquote.
    if (unit == L'\'' && !inDouble) {
      inSingle = !inSingle;
    } else if (unit == L'"' && !inSingle) {
      inDouble = !inDouble;
    }
    if (unit == L'\\') {
      escape = true;
    } else if (inSingle || inDouble) {
      add(unit);
    } else if (unit == L')') {
      return listEndExpected || ReportError(L"Unexpected List End");
    } else if (unit == L'(') {
      if (token != nullptr) return ReportError(L"Unexpected List Start");
      if (depth >= kMaxListDepth) return ReportError(L"Lists Nested Too Deeply");
      auto list = std::make_unique<ListDataElement>();
      // The nested call advances the shared position past its ')', so this loop goes on right
      // behind the list.
      if (!TokenizeList(text, *list, true, position, depth + 1)) return false;
      target.mElements.push_back(std::move(list));
    } else if (IsSeparator(unit)) {
      // Forgetting the token is enough: a run of separators adds nothing to target.
      token = nullptr;
    } else {
      add(unit);
    }
  }
  // Quotes are checked before the list because an open quote swallows the ')' that would have
  // closed it; the quote is then the real cause to report.
  if (inSingle) return ReportError(L"Unterminated Single Quotes");
  if (inDouble) return ReportError(L"Unterminated Double Quotes");
  if (listEndExpected) return ReportError(L"Unterminated List");
  return true;
}

// The first character alone decides: -abc is a literal, while .5 is taken for a name.
bool DescParserW::IsLiteral(const std::wstring& text) {
  if (text.empty()) return false;
  const wchar_t first = text[0];
  return (first >= L'0' && first <= L'9') || first == L'-' || first == L'+' || IsQuote(first);
}

// A doubled quote character stands for one: a quote is dropped unless the unit
// before it was the quote too.
std::wstring DescParserW::Unquote(const std::wstring& text) {
  if (text.empty() || !IsQuote(text[0])) return text;
  const wchar_t quote = text[0];
  std::wstring result;
  // For 'it''s' the first quote, the third and the last are dropped and the second of the inner
  // pair is kept, giving it's. The other kind of quote is copied as plain text.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != quote || (i > 0 && text[i - 1] == quote)) result.push_back(text[i]);
  }
  return result;
}

bool DescParserW::ReportUndefined(const std::wstring& name) {
  return ReportError(L"Unable to Dereference \"" + name + L"\"");
}

bool DescParserW::ResolveValues(const ListDataElement& source, ListDataElement& destination) {
  std::size_t count = 0;
  return ResolveInto(source, destination, 1, count);
}

// depth is that of the destination list; count the values made so far. Names
// can stand for lists that hold names, so both are held to the limits that
// tokenizing keeps.
bool DescParserW::ResolveInto(const ListDataElement& source, ListDataElement& destination, int depth,
                              std::size_t& count) {
  for (const auto& element : source.mElements) {
    if (++count > kMaxValueCount) return ReportError(L"Value Too Large");
    if (element->mIsList) {
      if (depth >= kMaxListDepth) return ReportError(L"Lists Nested Too Deeply");
      auto list = std::make_unique<ListDataElement>();
      ListDataElement& filled = *list;
      // Attached before it is filled; the reference stays good because moving the pointer does not
      // move the list. After a failure destination holds the values made so far.
      destination.mElements.push_back(std::move(list));
      if (!ResolveInto(static_cast<const ListDataElement&>(*element), filled, depth + 1, count)) return false;
      continue;
    }
    const std::wstring& text = static_cast<const SingleDataElementW&>(*element).mText;
    if (IsLiteral(text)) {
      destination.mElements.push_back(std::make_unique<SingleDataElementW>(Unquote(text)));
      continue;
    }
    const DataElement* defined = LookupDefine(text);
    if (defined == nullptr) return ReportUndefined(text);
    int definedDepth = 0;
    std::size_t definedCount = 0;
    Measure(*defined, 0, definedDepth, definedCount);
    // The loop has already counted the name's own place, hence the minus one. A name for (a, b)
    // measures as 3 values, so 2 more are added. Both limits are tested before Clone, so an
    // oversized value is never copied.
    count += definedCount - 1;
    if (count > kMaxValueCount) return ReportError(L"Value Too Large");
    // A destination at depth 60 can take a definition 4 lists deep, which makes 64, but not one of
    // 5. A token has depth 0 and always fits.
    if (depth + definedDepth > kMaxListDepth) return ReportError(L"Lists Nested Too Deeply");
    destination.mElements.push_back(defined->Clone());
  }
  return true;
}

// depth is the number of lists around the value, and deepest and count build up across the calls,
// so the caller starts both at 0.
void DescParserW::Measure(const DataElement& value, int depth, int& deepest, std::size_t& count) {
  ++count;
  if (!value.mIsList) return;
  deepest = std::max(deepest, depth + 1);
  for (const auto& element : static_cast<const ListDataElement&>(value).mElements)
    Measure(*element, depth + 1, deepest, count);
}

bool DescParserW::GetString(const DataElement& parameter, std::wstring& out) {
  out.clear();
  if (parameter.mIsList) return false;
  const std::wstring& text = static_cast<const SingleDataElementW&>(parameter).mText;
  const DataElement* defined = LookupDefine(text);
  // An undefined name stands for its own text here, whereas GetStringList reports it as an error.
  if (defined == nullptr) {
    out = Unquote(text);
    return true;
  }
  if (defined->mIsList) return false;
  // Define clones a single token as written, so its quotes are still in the table and come off
  // here.
  out = Unquote(static_cast<const SingleDataElementW&>(*defined).mText);
  return true;
}

bool DescParserW::GetStringList(const DataElement& parameter, std::vector<std::wstring>& out) {
  out.clear();
  ListDataElement resolved;
  // Points at the local copy for a list written in the command, or straight at the table's list
  // for a name, whose values need no further resolving.
  const ListDataElement* list = &resolved;
  if (parameter.mIsList) {
    if (!ResolveValues(static_cast<const ListDataElement&>(parameter), resolved)) return false;
  } else {
    const std::wstring& name = static_cast<const SingleDataElementW&>(parameter).mText;
    const DataElement* defined = LookupDefine(name);
    if (defined == nullptr) return ReportUndefined(name);
    if (!defined->mIsList) return false;
    list = static_cast<const ListDataElement*>(defined);
  }
  for (const auto& element : list->mElements) {
    if (element->mIsList) {
      // Strings already gathered are discarded, so a nested list leaves out empty.
      out.clear();
      return false;
    }
    out.push_back(static_cast<const SingleDataElementW&>(*element).mText);
  }
  return true;
}

// A list parameter is appended to what out holds, while a named list replaces it, so pass an empty
// list. Either way out owns copies, and changing them does not touch the table.
bool DescParserW::GetList(const DataElement& parameter, ListDataElement& out) {
  if (parameter.mIsList) return ResolveValues(static_cast<const ListDataElement&>(parameter), out);
  const DataElement* defined = LookupDefine(static_cast<const SingleDataElementW&>(parameter).mText);
  if (defined == nullptr || !defined->mIsList) return false;
  out = static_cast<const ListDataElement&>(*defined);
  return true;
}

bool DescParserW::GetIntList(const DataElement& parameter, std::vector<int>& out) {
  out.clear();
  std::vector<std::wstring> strings;
  if (!GetStringList(parameter, strings)) return false;
  for (const std::wstring& text : strings) {
    int value = 0;
    // The numbers before a bad one stay in out, so its contents count only when the result is
    // true.
    if (!ParseIntWide(text, &value)) return false;
    out.push_back(value);
  }
  return true;
}

bool DescParserW::GetDoubleList(const DataElement& parameter, std::vector<double>& out) {
  out.clear();
  std::vector<std::wstring> strings;
  if (!GetStringList(parameter, strings)) return false;
  for (const std::wstring& text : strings) {
    double value = 0;
    if (!ParseDecimalWide(text, &value)) return false;
    out.push_back(value);
  }
  return true;
}

// A list of a and a nested list of b and c becomes (a, (b, c)); an empty list becomes ().
std::wstring DescParserW::ValueToText(const DataElement& value) {
  if (!value.mIsList) return static_cast<const SingleDataElementW&>(value).mText;
  std::wstring text = L"(";
  const auto& elements = static_cast<const ListDataElement&>(value).mElements;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) text += L", ";
    text += ValueToText(*elements[i]);
  }
  return text + L")";
}

bool DescParserW::Define(const std::wstring& name, const DataElement& value) {
  const std::wstring key = UpperCaseWide(name);
  // The old value goes first, so a value that mentions its own name does not find it: a list then
  // fails and leaves the name undefined, while a token is stored as written.
  mDefineMap.erase(key);
  if (value.mIsList) {
    auto list = std::make_unique<ListDataElement>();
    if (!ResolveValues(static_cast<const ListDataElement&>(value), *list)) return false;
    mDefineMap[key] = std::move(list);
    return true;
  }
  const DataElement* defined = LookupDefine(static_cast<const SingleDataElementW&>(value).mText);
  // The named value is copied now, so redefining that other name later does not change this one.
  mDefineMap[key] = defined != nullptr ? defined->Clone() : value.Clone();
  return true;
}

}  // namespace Kite
