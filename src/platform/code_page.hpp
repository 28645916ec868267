#pragma once

#include <array>
#include <string>
#include <string_view>

// Code pages: narrow text of the game is bytes in the ANSI code page
// (windows-1251 unless the program chooses its language's); names on the disk
// are UTF-8; wide text is wchar_t. Conversions go through iconv and never stop
// at a character the target lacks: such a character becomes "?" in narrow
// text and U+FFFD in wide text.
namespace platform {

inline constexpr unsigned cp_acp = 0;         // the ANSI code page
inline constexpr unsigned cp_thread_acp = 3;  // the same here: one ANSI code page per process
inline constexpr unsigned cp_utf8 = 65001;
// The ANSI code page until the program chooses another, and the one of the
// documents that declare "windows-1251".
inline constexpr unsigned ansi_code_page = 1251;

// Makes a single-byte code page the process's ANSI code page, as a system of
// that language has it. Called at start, before any other thread converts.
void use_ansi_code_page(unsigned code_page);
unsigned ansi_code_page_in_use();

// Whether the ANSI code page has the character, so that it survives being
// narrowed and widened again (a UTF-16 surrogate never does).
bool ansi_code_page_holds(wchar_t character);

// As MultiByteToWideChar: converts count bytes of the code page. With capacity
// 0 only measures. Returns the number of wide characters needed or written;
// 0 on failure (count 0, an unknown code page, a buffer that is too small).
int multibyte_to_wide_chars(unsigned code_page, const char* text, int count, wchar_t* out, int capacity);

// As WideCharToMultiByte, the other way round, with the same results.
int wide_chars_to_multibyte(unsigned code_page, const wchar_t* text, int count, char* out, int capacity);

// Whole-string forms used for names that cross between the game and the disk.
std::string ansi_to_utf8(std::string_view ansi);
std::string utf8_to_ansi(std::string_view utf8);
// Wide text and UTF-8, for names that the desktop shows or shares.
std::string wide_to_utf8(std::wstring_view wide);
std::wstring utf8_to_wide(std::string_view utf8);

// The lower- and upper-case partner of every byte of a single-byte code page:
// bytes below 0x80 as in the "C" locale, the others as Unicode pairs their
// characters within the code page. A byte without a partner stands for itself.
struct ByteCases {
  std::array<unsigned char, 256> lower;
  std::array<unsigned char, 256> upper;
};
ByteCases byte_cases(unsigned code_page);

// Upper case of an ANSI (windows-1251) character, Latin and Cyrillic letters
// alike, as the original platform compares file names: the upper partners of
// byte_cases(ansi_code_page).
char upper_case_ansi(char c);
std::string upper_case_ansi(std::string_view text);

}  // namespace platform
