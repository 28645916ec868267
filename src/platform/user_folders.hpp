#pragma once

#include <string>

// The folders that belong to the user running the program, where the user's
// own files go (saved games, settings, caches, logs). None of them is ever
// the root folder "/": a process without a home of its own has no such
// folders, and whatever would be kept there is not kept.
namespace platform {

// $HOME, else the home of the process's user in the password database; each
// only when it is an existing folder other than the root. ANSI text without
// a trailing separator; empty when there is none.
std::string home_folder();

// The folder an XDG variable names when its value is absolute and not the
// root, else the home folder joined with under_home (".local/share",
// ".config", ...); empty without either. ANSI text. Not created.
std::string user_folder(const char* variable, const char* under_home);

}  // namespace platform
