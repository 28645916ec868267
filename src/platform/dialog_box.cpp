/*
 * Keeps one process-wide dialog hook behind a mutex and swaps it or runs it.
 */
#include "platform/dialog_box.hpp"

#include <mutex>

namespace platform {

namespace {

std::mutex hook_mutex;

DialogBoxHook& installed_hook() {
  static DialogBoxHook hook;
  return hook;
}

}  // namespace

DialogBoxHook set_dialog_box_hook(DialogBoxHook hook) {
  std::lock_guard<std::mutex> lock(hook_mutex);
  installed_hook().swap(hook);
  return hook;
}

bool run_dialog_box(DialogBoxRequest& request) {
  DialogBoxHook hook;
  {
    std::lock_guard<std::mutex> lock(hook_mutex);
    // Runs a copy outside the lock, so the hook may itself install another.
    hook = installed_hook();
  }
  return hook ? hook(request) : false;
}

}  // namespace platform
