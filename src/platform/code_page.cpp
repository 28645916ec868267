#include "platform/code_page.hpp"

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {
namespace {

constexpr const char* wide_encoding = "WCHAR_T";

std::atomic<unsigned> chosen_ansi_code_page{ansi_code_page};

std::string iconv_name(unsigned code_page) {
  if (code_page == cp_acp || code_page == cp_thread_acp) code_page = chosen_ansi_code_page;
  if (code_page == cp_utf8) return "UTF-8";
  return "CP" + std::to_string(code_page);
}

// One iconv descriptor per direction and thread, opened on first use.
iconv_t descriptor(const std::string& from, const std::string& to) {
  struct Cache {
    std::map<std::pair<std::string, std::string>, iconv_t> open;
    ~Cache() {
      for (auto& entry : open)
        if (entry.second != reinterpret_cast<iconv_t>(-1)) iconv_close(entry.second);
    }
  };
  thread_local Cache cache;
  auto key = std::make_pair(from, to);
  auto found = cache.open.find(key);
  if (found == cache.open.end()) found = cache.open.emplace(key, iconv_open(to.c_str(), from.c_str())).first;
  return found->second;
}

// The bytes of the input character at text that a conversion could not take:
// a whole UTF-8 sequence when it is a valid one, else one unit.
std::size_t failed_character_size(const std::string& from, const char* text, std::size_t left, std::size_t unit) {
  if (from != "UTF-8") return unit < left ? unit : left;
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length > left) return 1;
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
  return length;
}

// Converts bytes between two encodings; an input character that cannot be
// converted is skipped and the replacement (already in the target encoding)
// written in its place. False when the encodings are unknown.
bool convert(const std::string& from, const std::string& to, const char* input, std::size_t size, std::size_t unit,
             std::string_view replacement, std::string& output) {
  iconv_t cd = descriptor(from, to);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  output.clear();
  char* in = const_cast<char*>(input);
  std::size_t in_left = size;
  std::array<char, 1024> chunk;
  while (in_left > 0) {
    char* out = chunk.data();
    std::size_t out_left = chunk.size();
    std::size_t result = iconv(cd, &in, &in_left, &out, &out_left);
    output.append(chunk.data(), chunk.size() - out_left);
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // EILSEQ or EINVAL: an input character the target cannot take.
    const std::size_t skip = failed_character_size(from, in, in_left, unit);
    in += skip;
    in_left -= skip;
    output.append(replacement);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  char* out = chunk.data();
  std::size_t out_left = chunk.size();
  iconv(cd, nullptr, nullptr, &out, &out_left);
  output.append(chunk.data(), chunk.size() - out_left);
  return true;
}

std::string_view wide_replacement() {
  static const wchar_t replacement = L'\xFFFD';
  return {reinterpret_cast<const char*>(&replacement), sizeof replacement};
}

// Copies a converted text of n units into a caller's buffer the Windows way.
template <class Char>
int deliver(const std::string& bytes, Char* out, int capacity) {
  int units = static_cast<int>(bytes.size() / sizeof(Char));
  if (capacity == 0) return units;
  if (out == nullptr || capacity < units) return 0;
  std::memcpy(out, bytes.data(), bytes.size());
  return units;
}

bool is_ascii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

// iconv drops the Unicode tag characters (U+E0000 to U+E007F) instead of
// converting them: a text that has one is left to iconv.
bool has_tag_character(const wchar_t* text, int count) {
  for (int i = 0; i < count; ++i)
    if ((static_cast<std::uint32_t>(text[i]) >> 7) == (0xE0000u >> 7)) return true;
  return false;
}

template <class Char>
bool all_ascii(const Char* text, int count) {
  for (int i = 0; i < count; ++i)
    if (static_cast<std::make_unsigned_t<Char>>(text[i]) >= 0x80) return false;
  return true;
}

bool is_ansi(unsigned code_page) {
  return code_page == cp_acp || code_page == cp_thread_acp || code_page == chosen_ansi_code_page;
}

// An ANSI code page has one byte per character, so a text converts character
// by character: one table per direction, filled once with iconv's own answer
// for each character, takes the place of an iconv call per text.
class AnsiTables {
 public:
  explicit AnsiTables(unsigned code_page) {
    std::string wide;
    for (int byte = 0; byte < 256; ++byte) {
      const char narrow = static_cast<char>(byte);
      if (!convert(iconv_name(code_page), wide_encoding, &narrow, 1, 1, wide_replacement(), wide) ||
          wide.size() != sizeof(wchar_t))
        return;
      std::memcpy(&to_wide_[byte], wide.data(), sizeof(wchar_t));
      if (to_wide_[byte] != L'\xFFFD') from_wide_.emplace_back(to_wide_[byte], narrow);
    }
    std::sort(from_wide_.begin(), from_wide_.end());
    complete_ = true;
  }

  // False when iconv lacks the code page: the conversions fail as iconv does.
  bool complete() const { return complete_; }
  wchar_t to_wide(char byte) const { return to_wide_[static_cast<unsigned char>(byte)]; }
  char from_wide(wchar_t c) const {
    const std::optional<char> held = holds(c);
    return held ? *held : '?';
  }
  std::optional<char> holds(wchar_t c) const {
    if (c >= 0 && c < 0x80) return static_cast<char>(c);  // ASCII is itself in every ANSI code page
    const auto found = std::lower_bound(from_wide_.begin(), from_wide_.end(), c,
                                        [](const auto& entry, wchar_t key) { return entry.first < key; });
    if (found == from_wide_.end() || found->first != c) return std::nullopt;
    return found->second;
  }

 private:
  std::array<wchar_t, 256> to_wide_{};
  std::vector<std::pair<wchar_t, char>> from_wide_;  // by wide character
  bool complete_ = false;
};

// The tables of the code page in use. Tables of a code page given up stay,
// so that a conversion running meanwhile never loses them.
std::atomic<const AnsiTables*> chosen_tables{nullptr};

const AnsiTables* tables_in_use() {
  if (const AnsiTables* chosen = chosen_tables.load()) return chosen;
  static const AnsiTables standard(ansi_code_page);
  return &standard;
}

const AnsiTables* ansi_tables(unsigned code_page) {
  if (!is_ansi(code_page)) return nullptr;
  const AnsiTables* tables = tables_in_use();
  return tables->complete() ? tables : nullptr;
}

// Delivers a conversion of one unit per unit the Windows way, as deliver does.
template <class From, class To, class Convert>
int convert_each(const From* text, int count, To* out, int capacity, Convert convert_unit) {
  if (capacity == 0) return count;
  if (out == nullptr || capacity < count) return 0;
  for (int i = 0; i < count; ++i) out[i] = convert_unit(text[i]);
  return count;
}

}  // namespace

int multibyte_to_wide_chars(unsigned code_page, const char* text, int count, wchar_t* out, int capacity) {
  if (text == nullptr || count <= 0 || capacity < 0) return 0;
  if (const AnsiTables* tables = ansi_tables(code_page))
    return convert_each(text, count, out, capacity, [tables](char c) { return tables->to_wide(c); });
  if (code_page == cp_utf8 && all_ascii(text, count))
    return convert_each(text, count, out, capacity, [](char c) { return static_cast<wchar_t>(c); });
  std::string bytes;
  if (!convert(iconv_name(code_page), wide_encoding, text, count, 1, wide_replacement(), bytes)) return 0;
  return deliver(bytes, out, capacity);
}

int wide_chars_to_multibyte(unsigned code_page, const wchar_t* text, int count, char* out, int capacity) {
  if (text == nullptr || count <= 0 || capacity < 0) return 0;
  const AnsiTables* tables = ansi_tables(code_page);
  if (tables && !has_tag_character(text, count))
    return convert_each(text, count, out, capacity, [tables](wchar_t c) { return tables->from_wide(c); });
  if (code_page == cp_utf8 && all_ascii(text, count))
    return convert_each(text, count, out, capacity, [](wchar_t c) { return static_cast<char>(c); });
  std::string bytes;
  if (!convert(wide_encoding, iconv_name(code_page), reinterpret_cast<const char*>(text), count * sizeof(wchar_t),
               sizeof(wchar_t), "?", bytes))
    return 0;
  return deliver(bytes, out, capacity);
}

void use_ansi_code_page(unsigned code_page) {
  static std::mutex guard;
  static std::deque<AnsiTables> made;
  const std::lock_guard<std::mutex> lock(guard);
  if (code_page == chosen_ansi_code_page) return;
  chosen_tables = &made.emplace_back(code_page);
  chosen_ansi_code_page = code_page;
}

unsigned ansi_code_page_in_use() { return chosen_ansi_code_page; }

bool ansi_code_page_holds(wchar_t character) {
  if (const AnsiTables* tables = ansi_tables(cp_acp)) return tables->holds(character).has_value();
  std::string narrow;
  return convert(wide_encoding, iconv_name(cp_acp), reinterpret_cast<const char*>(&character), sizeof character,
                 sizeof character, "", narrow) &&
         !narrow.empty();
}

std::string ansi_to_utf8(std::string_view ansi) {
  if (is_ascii(ansi)) return std::string(ansi);
  std::string utf8;
  convert(iconv_name(cp_acp), "UTF-8", ansi.data(), ansi.size(), 1, "\xEF\xBF\xBD", utf8);
  return utf8;
}

std::string utf8_to_ansi(std::string_view utf8) {
  if (is_ascii(utf8)) return std::string(utf8);
  std::string ansi;
  convert("UTF-8", iconv_name(cp_acp), utf8.data(), utf8.size(), 1, "?", ansi);
  return ansi;
}

ByteCases byte_cases(unsigned code_page) {
  ByteCases cases{};
  for (int byte = 0; byte < 256; ++byte) cases.lower[byte] = cases.upper[byte] = static_cast<unsigned char>(byte);
  for (int byte = 'A'; byte <= 'Z'; ++byte) {
    cases.lower[byte] = static_cast<unsigned char>(byte - 'A' + 'a');
    cases.upper[byte - 'A' + 'a'] = static_cast<unsigned char>(byte);
  }
  // The upper half: each byte's character, and the byte of its Unicode
  // partner when the code page has one.
  std::array<wchar_t, 256> characters{};
  for (int byte = 0x80; byte < 256; ++byte) {
    const char narrow = static_cast<char>(byte);
    if (multibyte_to_wide_chars(code_page, &narrow, 1, &characters[byte], 1) != 1) characters[byte] = L'\xFFFD';
  }
  const auto byte_of = [&characters](wint_t character) {
    for (int byte = 0x80; byte < 256; ++byte) {
      if (static_cast<wint_t>(characters[byte]) == character) return byte;
    }
    return -1;
  };
  const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  if (unicode == locale_t{}) return cases;
  for (int byte = 0x80; byte < 256; ++byte) {
    const wint_t character = static_cast<wint_t>(characters[byte]);
    if (character == 0xFFFD) continue;
    if (const int lower = byte_of(towlower_l(character, unicode)); lower >= 0) cases.lower[byte] = static_cast<unsigned char>(lower);
    if (const int upper = byte_of(towupper_l(character, unicode)); upper >= 0) cases.upper[byte] = static_cast<unsigned char>(upper);
  }
  freelocale(unicode);
  return cases;
}

char upper_case_ansi(char c) {
  static const ByteCases ansi = byte_cases(ansi_code_page);
  return static_cast<char>(ansi.upper[static_cast<unsigned char>(c)]);
}

std::string upper_case_ansi(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = upper_case_ansi(c);
  return upper;
}

std::string wide_to_utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int count = static_cast<int>(wide.size());
  const int size = wide_chars_to_multibyte(cp_utf8, wide.data(), count, nullptr, 0);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  wide_chars_to_multibyte(cp_utf8, wide.data(), count, utf8.data(), size);
  return utf8;
}

std::wstring utf8_to_wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int count = static_cast<int>(utf8.size());
  const int size = multibyte_to_wide_chars(cp_utf8, utf8.data(), count, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  multibyte_to_wide_chars(cp_utf8, utf8.data(), count, wide.data(), size);
  return wide;
}

}  // namespace platform
