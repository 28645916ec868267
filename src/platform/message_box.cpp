/*
 * Shows a message box through an installed hook or, without one, writes its text to the debug
 * output and picks an answer itself. The hook is shared by all threads and is read and replaced
 * under one mutex.
 */
#include "platform/message_box.hpp"

#include "platform/debugger.hpp"

#include <mutex>
#include <string>

namespace platform {

namespace {

std::mutex& hook_mutex() {
  static std::mutex mutex;
  return mutex;
}

MessageBoxHook& installed_hook() {
  static MessageBoxHook hook;
  return hook;
}

}  // namespace

MessageBoxHook set_message_box_hook(MessageBoxHook hook) {
  std::lock_guard<std::mutex> lock(hook_mutex());
  // After the swap the parameter holds the previous hook, returned so that the caller can put it
  // back.
  installed_hook().swap(hook);
  return hook;
}

int unattended_answer(unsigned type) {
  // The mask drops icon and button flags: MB_YESNO with an error icon still answers IDNO.
  switch (type & MB_TYPEMASK) {
    case MB_ABORTRETRYIGNORE: return IDIGNORE;
    case MB_CANCELTRYCONTINUE: return IDCONTINUE;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    default: return IDOK;
  }
}

int message_box(void* owner, const char* text, const char* caption, unsigned type) {
  MessageBoxHook hook;
  {
    std::lock_guard<std::mutex> lock(hook_mutex());
    // Copied so that the hook runs without the lock and may itself open a box or change the hook.
    hook = installed_hook();
  }
  if (hook) return hook(owner, text, caption, type);
  // Nobody can answer: leave the box's text where a person will find it later.
  const std::string shown = std::string("[") + (caption ? caption : "") + "]\n" + (text ? text : "") + "\n";
  output_debug_string(shown.c_str());
  return unattended_answer(type);
}

}  // namespace platform
