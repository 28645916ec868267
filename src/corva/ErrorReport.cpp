#include "corva/ErrorReport.hpp"

#include "corva/LogChannel.hpp"
#include "corva/LogStream.hpp"
#include "platform/message_box.hpp"

#include <array>
#include <fstream>
#include <string>

namespace corva {

namespace {

constexpr int ring_size = 10;
constexpr int line_capacity = 260;

// The last lines of the log file: each line goes into the next entry of a ring
// until a read fails (at the end, or at a line too long for an entry), then the
// ring is written from the entry after the failed one.
std::string recent_log_lines(const std::string& file_name) {
  std::array<std::array<char, line_capacity>, ring_size> ring{};
  std::ifstream log(file_name);
  int entry = 0;
  if (log.is_open()) {
    for (;; entry = (entry + 1) % ring_size) {
      if (!log.getline(ring[entry].data(), line_capacity - 1)) break;
    }
  }
  std::string lines;
  for (int step = 1; step <= ring_size; ++step) {
    const char* line = ring[(entry + step) % ring_size].data();
    if (line[0] != '\0') lines.append(line).append("\n");
  }
  return lines;
}

unsigned box_type(int flags) {
  unsigned buttons = platform::MB_OK;
  if (flags == 3) buttons = platform::MB_RETRYCANCEL;
  if (flags == 7) buttons = platform::MB_ABORTRETRYIGNORE | platform::MB_DEFBUTTON2;
  return buttons | platform::MB_TOPMOST | platform::MB_SETFOREGROUND | platform::MB_ICONERROR;
}

int answer_of(int box_answer) {
  switch (box_answer) {
    case platform::IDCANCEL:
    case platform::IDABORT: return report_abort;
    case platform::IDRETRY:
    case platform::IDTRYAGAIN: return report_retry;
    case platform::IDIGNORE:
    case platform::IDCONTINUE: return report_ignore;
    default: return report_ok;
  }
}

std::string report_text(const char* message, const char* details) {
  std::string text;
  if (message != nullptr) text.append(message).append("\n\n");
  // The log's lines once the log stream exists (its first record passed).
  if (has_default_log_stream()) {
    const std::string file_name = default_log_file_name();
    text.append("Recent log entries (\"").append(file_name).append("\"):\n");
    if (!file_name.empty()) text += recent_log_lines(file_name);
    text += "\n";
  }
  if (details != nullptr) text += details;
  return text;
}

}  // namespace

int report_error(const char* message, const char* caption, int flags, void* window, const char* details) {
  try {
    const std::string text = report_text(message, details);
    return answer_of(platform::message_box(window, text.c_str(), caption, box_type(flags)));
  } catch (const std::exception& failure) {
    error_channel << "corva::report_error() failed with std::exception: " << failure.what() << std::endl;
  } catch (...) {
    error_channel << "corva::report_error() failed" << std::endl;
  }
  return report_abort;
}

}  // namespace corva
