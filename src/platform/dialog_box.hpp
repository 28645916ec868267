#pragma once

#include <functional>
#include <string>
#include <vector>

// The two small modal dialogs of the developer's demo controls: a list to
// pick from and a line of text to edit. There is no desktop dialog here: a
// dialog is answered by the hook that a test installs; without a hook it is
// closed at once, as by its close box.
namespace platform {

struct DialogBoxRequest {
  std::string caption;
  std::vector<std::string> items;  // a list dialog's items; empty for a text dialog
  std::string text;                // the text dialog's text, in and out
  int chosen = -1;                 // the list item double-clicked, -1 for none
};

// Answers a dialog: true for "Ok" (or a chosen item), false for a close.
using DialogBoxHook = std::function<bool(DialogBoxRequest& request)>;

DialogBoxHook set_dialog_box_hook(DialogBoxHook hook);
bool run_dialog_box(DialogBoxRequest& request);

}  // namespace platform
