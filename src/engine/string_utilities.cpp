/*
 * Converts, parses and formats narrow and wide text. The two integer parsers share one template,
 * and the variadic formatters only gather their arguments for FormatArgs or FormatArgsWide. The
 * functions keep no state of their own, but case conversion and the whitespace test follow the C
 * library's current locale. Parsers report failure as false; narrowing and formatting give an
 * empty string, which a caller cannot tell from a result that really is empty.
 */
#include "engine/string_utilities.hpp"

#include <cctype>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace Kite {
namespace {

// Counted in characters, including the terminating zero.
constexpr int firstFormatBuffer = 160;
// Wide formatting cannot tell the length it needs, so it doubles its buffer up
// to this many characters and gives up beyond.
constexpr int lastFormatBuffer = 1310720;

template <typename Char>
bool IsHexDigit(Char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The character must already have passed a digit test: whatever is neither 0-9 nor a-f is taken as
// A-F.
template <typename Char>
unsigned DigitValue(Char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return static_cast<unsigned>(c - 'A' + 10);
}

// For "0x1F" the 0 leaves the value at 0, the x switches to base 16, and 1 and F give 1 * 16 + 15
// = 31. Overflow is not reported: "4294967295" succeeds with -1.
template <typename String>
bool ParseIntText(const String& text, int* result) {
  *result = 0;
  if (text.empty()) return false;
  std::size_t index = 0;
  const bool negative = text[0] == '-';
  if (negative) index = 1;
  unsigned base = 10;
  unsigned value = 0;  // unsigned so that overflow wraps instead of being undefined
  for (; index < text.size(); ++index) {
    const auto c = text[index];
    // The prefix counts only at index 1 and while the value is zero, so "5x1" fails at its x.
    if ((c == 'x' || c == 'X') && index == 1 && value == 0) {
      base = 16;
      continue;
    }
    const bool digit = base == 10 ? (c >= '0' && c <= '9') : IsHexDigit(c);
    // The result is still 0 here, as the value is stored only after the last character.
    if (!digit) return false;
    value = value * base + DigitValue(c);
  }
  *result = static_cast<int>(negative ? 0u - value : value);
  return true;
}

}  // namespace

std::string UpperCase(const std::string& text) {
  std::string out(text);
  // Passing a negative char to toupper is undefined, hence the step through unsigned char.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::wstring UpperCaseWide(const std::wstring& text) {
  std::wstring out(text);
  for (wchar_t& c : out) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return out;
}

std::string LowerCase(const std::string& text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

void WidenBytes(const std::string& bytes, std::wstring* out) {
  out->clear();
  out->reserve(bytes.size());
  for (char c : bytes) out->push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
}

std::wstring WidenBytes(const std::string& bytes) {
  std::wstring out;
  WidenBytes(bytes, &out);
  return out;
}

void NarrowString(const std::wstring& text, std::string* out) {
  out->clear();
  out->reserve(text.size());
  for (wchar_t c : text) {
    // The sign test matters where wchar_t is signed. One character that does not fit discards the
    // whole text instead of leaving a part of it.
    if (c < 0 || c > 0xFF) {
      out->clear();
      return;
    }
    out->push_back(static_cast<char>(c));
  }
}

std::string NarrowStringCopy(const std::wstring& text) {
  std::string out;
  NarrowString(text, &out);
  return out;
}

std::string TrimSpaces(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  // For text that is all whitespace both ends meet at its size, which substr accepts, giving an
  // empty string.
  return text.substr(first, last - first);
}

std::string TextModeLineEnds(const std::string& text) {
  std::string bytes;
  // Leaves room for one line feed in sixteen characters; with more of them the string simply
  // grows.
  bytes.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') bytes.push_back('\r');
    bytes.push_back(c);
  }
  return bytes;
}

bool ParseInt(const std::string& text, int* result) { return ParseIntText(text, result); }

bool ParseIntWide(const std::wstring& text, int* result) { return ParseIntText(text, result); }

// "1.25" is built as 1, then 1 + 2 * 0.1, then 1.2 + 5 * 0.01. A second point fails like any other
// stray character, and the result then stays 0.
bool ParseDecimalWide(const std::wstring& text, double* result) {
  *result = 0.0;
  if (text.empty()) return false;
  std::size_t index = 0;
  const bool negative = text[0] == L'-';
  if (negative) index = 1;
  double value = 0.0;
  bool inFraction = false;
  double scale = 1.0;
  for (; index < text.size(); ++index) {
    const wchar_t c = text[index];
    if (c == L'.' && !inFraction) {
      inFraction = true;
    } else if (c >= L'0' && c <= L'9') {
      if (inFraction) {
        scale *= 0.1;
        value += (c - L'0') * scale;
      } else {
        value = value * 10.0 + (c - L'0');
      }
    } else {
      return false;
    }
  }
  *result = negative ? -value : value;
  return true;
}

std::wstring GroupThousands(int value) {
  if (value < 0) return std::wstring();
  const std::wstring digits = std::to_wstring(value);
  std::wstring out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits is left: 1234567 gets one before the 2
    // and one before the 5.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(L',');
    out.push_back(digits[i]);
  }
  return out;
}

// Formatting uses up an argument list and may have to run twice, so each pass works on a copy.
// Ending args itself is left to the caller.
std::string FormatArgs(const char* format, va_list args) {
  char small[firstFormatBuffer];
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (length < 0) return std::string();
  // The length leaves out the terminator, so 159 characters are the most that fit the first
  // buffer.
  if (length < firstFormatBuffer) return std::string(small, static_cast<std::size_t>(length));
  // The narrow formatter reports the length it needs, so one exact retry suffices.
  std::vector<char> large(static_cast<std::size_t>(length) + 1);
  va_copy(copy, args);
  std::vsnprintf(large.data(), large.size(), format, copy);
  va_end(copy);
  return std::string(large.data(), static_cast<std::size_t>(length));
}

std::string FormatString(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = FormatArgs(format, args);
  va_end(args);
  return out;
}

// Tries 160, 320, 640 characters and so on, with a fresh copy of the arguments each time. A format
// that fails for another reason than space also runs through all the sizes before the empty string
// is returned.
std::wstring FormatArgsWide(const wchar_t* format, va_list args) {
  for (int limit = firstFormatBuffer; limit <= lastFormatBuffer; limit *= 2) {
    std::vector<wchar_t> buffer(static_cast<std::size_t>(limit));
    va_list copy;
    va_copy(copy, args);
    const int length = std::vswprintf(buffer.data(), buffer.size(), format, copy);
    va_end(copy);
    if (length >= 0 && length < limit) return std::wstring(buffer.data(), static_cast<std::size_t>(length));
  }
  return std::wstring();
}

std::wstring FormatStringWide(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  std::wstring out = FormatArgsWide(format, args);
  va_end(args);
  return out;
}

std::wstring DecodeXMLEntities(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size());
  std::size_t semicolon = 0;  // the next ";" at or after the current "&", or npos
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != L'&') {
      out.push_back(text[i]);
      continue;
    }
    // Once a search has found no semicolon, npos is kept, so later ampersands do not scan the rest
    // of the text again.
    if (semicolon != std::wstring::npos && semicolon <= i) semicolon = text.find(L';', i + 1);
    if (semicolon == std::wstring::npos) {
      out.push_back(L'&');
      continue;
    }
    const std::wstring name = text.substr(i + 1, semicolon - i - 1);
    if (name == L"lt") out.push_back(L'<');
    else if (name == L"amp") out.push_back(L'&');
    else if (name == L"gt") out.push_back(L'>');
    else if (name == L"quot") out.push_back(L'"');
    else if (name == L"apos") out.push_back(L'\'');
    else if (name == L"nbsp") out.push_back(L' ');
    else if (name == L"cr") out.push_back(L'\n');
    else out.push_back(L'&');
    // Resumes after the semicolon, so decoded output is not decoded again: "&amp;lt;" gives
    // "&lt;".
    i = semicolon;
  }
  return out;
}

}  // namespace Kite
