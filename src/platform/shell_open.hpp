#pragma once

#include <string>

namespace platform {

// As ShellExecuteA with "open" for a web page: opens an "http" or "https"
// address with the desktop's opener (xdg-open), started without a shell.
// False for any other address or when the opener cannot be started.
bool open_url(const std::string& url);

// Whether open_url takes the address: http or https, no blanks or control characters.
bool is_web_address(const std::string& url);

}  // namespace platform
