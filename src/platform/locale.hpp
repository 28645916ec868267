#pragma once

#include <cstdint>
#include <locale>
#include <string>

// The system's locale as the runtime library knows it.
namespace platform {

// GetSystemDefaultLCID: the Windows locale identifier of the language that
// $LANG names (sub-language default, as 0x0419 for "ru_RU.UTF-8"); 0 when
// $LANG is unset, "C", "POSIX" or a language the game has no locale for.
std::uint32_t system_default_lcid();

// The runtime library's locale of a language name ("english", "russian", …):
// character classes and case of the language's ANSI code page. Throws
// std::runtime_error for a name it does not know, as std::locale does.
std::locale runtime_locale(const std::string& name);

// The ANSI code page of a language by its ISO code ("en" 1252, "ru" 1251);
// windows-1251 for a language the game has no locale for.
unsigned language_code_page(const std::string& iso_code);

}  // namespace platform
