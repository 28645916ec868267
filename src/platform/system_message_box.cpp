/*
 * Shows message boxes through SDL and turns the button pressed into an answer code.
 * connect_system_message_boxes installs answer_or_log as the hook; it picks an owner window and
 * calls show_system_message_box, which checks that a box may be shown, wraps the text, converts it
 * to UTF-8 and maps the type bits to buttons and an icon. When that returns false, the text goes
 * to output_debug_string and unattended_answer supplies the result. Calls share the unattended
 * flag and the connected owner.
 */
#include "platform/system_message_box.hpp"

#include <SDL.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/code_page.hpp"
#include "platform/debugger.hpp"
#include "platform/message_box.hpp"
#include "platform/sdl_window.hpp"
#include "platform/termination.hpp"

namespace platform {

namespace {

constexpr unsigned icon_mask = 0xF0;
constexpr unsigned icon_warning = 0x30;
constexpr unsigned icon_information = 0x40;

struct ButtonSet {
  std::vector<std::pair<int, const char*>> buttons;  // answer and label, left to right
  int escape_answer;
};

// The mask drops the icon and default-button bits first, and an unknown type gets a lone OK.
// escape_answer must be one of the listed answers, because show_system_message_box finds the
// Escape button by comparing with it.
ButtonSet buttons_of(unsigned type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{{IDOK, "OK"}, {IDCANCEL, "Cancel"}}, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {{{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}}, IDIGNORE};
    case MB_YESNOCANCEL: return {{{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}}, IDCANCEL};
    case MB_YESNO: return {{{IDYES, "Yes"}, {IDNO, "No"}}, IDNO};
    case MB_RETRYCANCEL: return {{{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}}, IDCANCEL};
    case MB_CANCELTRYCONTINUE:
      return {{{IDCANCEL, "Cancel"}, {IDTRYAGAIN, "Try Again"}, {IDCONTINUE, "Continue"}}, IDCANCEL};
    default: return {{{IDOK, "OK"}}, IDOK};
  }
}

// The icon field is compared as a whole, not bit by bit: type 0x34 gives 0x34 & 0xF0 = 0x30, a
// warning.
std::uint32_t flags_of(unsigned type) {
  switch (type & icon_mask) {
    case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
    case icon_warning: return SDL_MESSAGEBOX_WARNING;
    case icon_information: return SDL_MESSAGEBOX_INFORMATION;
    default: return 0;
  }
}

constexpr std::size_t kept_last_lines = 3;

// Where a line too long for the box is best broken: after its last blank,
// else after its last path separator, else at the box's width.
std::size_t break_point(std::string_view line) {
  // One character more than the width, so that a blank at index 64 still allows a full line of 64.
  const std::string_view head = line.substr(0, box_line_chars + 1);
  const std::size_t blank = head.rfind(' ');
  if (blank != std::string_view::npos && blank > 0) return blank;
  const std::size_t separator = head.substr(0, box_line_chars).find_last_of("/\\");
  // The separator stays on the upper line. The result is between 1 and 64 on every branch, which
  // keeps the loop in append_wrapped advancing.
  if (separator != std::string_view::npos && separator > 0) return separator + 1;
  return box_line_chars;
}

void append_wrapped(std::string_view line, std::vector<std::string>& lines) {
  while (line.size() > box_line_chars) {
    const std::size_t at = break_point(line);
    lines.emplace_back(line.substr(0, at));
    line.remove_prefix(at);
    if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  }
  lines.emplace_back(line);
}

// A display to show a box on before SDL's video has started: the one the
// environment names, unless it asks for a headless driver.
bool display_named_by_environment() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
    return false;
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

std::atomic<bool> unattended{false};

WindowHandle& connected_owner() {
  static WindowHandle owner = nullptr;
  return owner;
}

int answer_or_log(void* owner, const char* text, const char* caption, unsigned type) {
  // An owner that is_window rejects is replaced by the connected window, which is null until one
  // is connected.
  WindowHandle window = is_window(static_cast<WindowHandle>(owner)) ? static_cast<WindowHandle>(owner)
                                                                     : connected_owner();
  int answer = 0;
  if (show_system_message_box(window, text, caption, type, answer)) return answer;
  const std::string shown = std::string("[") + (caption ? caption : "") + "]\n" + (text ? text : "") + "\n";
  output_debug_string(shown.c_str());
  return unattended_answer(type);
}

}  // namespace

bool can_show_system_message_box() {
  if (unattended) return false;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return SDL_ThreadID() == main_thread_sdl_id() && !headless_video_driver();
  // On Linux only a process's initial thread has an id equal to the process id, so this finds the
  // main thread without SDL.
  return ::gettid() == ::getpid() && display_named_by_environment();
}

void set_unattended_run() { unattended = true; }

std::string fit_box_text(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream paragraphs(text);
  for (std::string line; std::getline(paragraphs, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    append_wrapped(line, lines);
  }
  // The first lines say what happened, the last ones often where to look.
  if (lines.size() > box_max_lines) {
    // Leaves room for the "..." line: 30 - 3 - 1 = 26 first lines stay, so 40 lines lose 11 and
    // end as 26 + 1 + 3 = 30.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(box_max_lines - kept_last_lines - 1),
                lines.end() - static_cast<std::ptrdiff_t>(kept_last_lines));
    lines.insert(lines.end() - static_cast<std::ptrdiff_t>(kept_last_lines), "...");
  }
  std::string fitted;
  for (const std::string& line : lines) fitted.append(fitted.empty() ? "" : "\n").append(line);
  return fitted;
}

bool show_system_message_box(WindowHandle owner, const char* text, const char* caption, unsigned type, int& answer) {
  // A headless run has nobody to answer: the caller answers for it. Nor is a
  // box shown to a program asked to stop.
  if (!can_show_system_message_box() || termination_requested()) return false;
  // Wrapped before the conversion, so widths count ANSI characters and no UTF-8 sequence is split.
  // Both strings must outlive the SDL call, which gets pointers into them.
  const std::string utf8_text = ansi_to_utf8(fit_box_text(text != nullptr ? text : ""));
  const std::string utf8_caption = ansi_to_utf8(caption != nullptr ? caption : "");
  const ButtonSet set = buttons_of(type);
  const std::size_t default_index = (type & MB_DEFBUTTON2) != 0 && set.buttons.size() > 1 ? 1 : 0;
  std::vector<SDL_MessageBoxButtonData> buttons;
  for (std::size_t i = 0; i < set.buttons.size(); ++i) {
    std::uint32_t flags = 0;
    if (i == default_index) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (set.buttons[i].first == set.escape_answer) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    // The button id is the answer code itself, so pressed needs no translation back.
    buttons.push_back(SDL_MessageBoxButtonData{flags, set.buttons[i].first, set.buttons[i].second});
  }
  SDL_MessageBoxData data{};
  data.flags = flags_of(type) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  data.window = sdl_window(owner);
  data.title = utf8_caption.c_str();
  data.message = utf8_text.c_str();
  data.numbuttons = static_cast<int>(buttons.size());
  data.buttons = buttons.data();
  int pressed = -1;
  // Must exist before SDL forks the box's process and last until the call returns, or a stop
  // signal would not reach that process.
  const BoxChildWatch watch;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) return false;
  // A negative id means that no button was reported, which counts as Escape.
  answer = pressed < 0 ? set.escape_answer : pressed;
  return true;
}

void connect_system_message_boxes(WindowHandle owner) {
  connected_owner() = owner;
  // Installing is the way to learn of an earlier hook; if there was one, it is put back. The owner
  // is stored either way.
  MessageBoxHook previous = set_message_box_hook(answer_or_log);
  if (previous) set_message_box_hook(std::move(previous));
}

}  // namespace platform
