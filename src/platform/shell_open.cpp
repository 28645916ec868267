/*
 * Checks that a string is an http or https address and starts the desktop's opener on it as a
 * child process.
 */
#include "platform/shell_open.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

extern char** environ;

namespace platform {

namespace {

// Only the text is lowered, so the prefix must be given in lower case.
bool starts_with_ignoring_case(const std::string& text, const char* prefix) {
  for (std::size_t i = 0; prefix[i] != '\0'; ++i) {
    if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool is_web_address(const std::string& url) {
  if (!starts_with_ignoring_case(url, "http://") && !starts_with_ignoring_case(url, "https://")) return false;
  // As unsigned, bytes from 0x80 up pass; as negative chars they would count as below a blank.
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7F) return false;
  return true;
}

bool open_url(const std::string& url) {
  if (!is_web_address(url)) return false;
  char program[] = "xdg-open";
  std::string address = url;
  char* arguments[] = {program, address.data(), nullptr};
  pid_t child = 0;
  // This reports only whether the opener started, not whether it showed the page.
  if (posix_spawnp(&child, program, nullptr, nullptr, arguments, environ) != 0) return false;
  // The opener ends once it has handed the address on; collect it without waiting here.
  std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
  return true;
}

}  // namespace platform
