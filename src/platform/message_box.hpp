#pragma once

#include <functional>

// Message boxes. There is no desktop dialog here: a box is answered by the hook
// that the application or a test installs; without a hook the box is written to
// standard error and answered at once with the answer that lets the program go
// on without a person (see message_box).
namespace platform {

// Button sets and options (the low nibble chooses the buttons).
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_CANCELTRYCONTINUE = 0x6;
inline constexpr unsigned MB_TYPEMASK = 0xF;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_SETFOREGROUND = 0x10000;
inline constexpr unsigned MB_TOPMOST = 0x40000;

// Answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDTRYAGAIN = 10;
inline constexpr int IDCONTINUE = 11;

// Answers one box: owner window (may be null), text, caption and type flags.
using MessageBoxHook = std::function<int(void* owner, const char* text, const char* caption, unsigned type)>;

// Installs the hook that answers every box from now on (an empty hook removes
// it) and returns the one it replaces.
MessageBoxHook set_message_box_hook(MessageBoxHook hook);

// Shows a box through the hook. Without a hook: Ignore where it is offered,
// else Cancel where it is offered, else No, else OK.
int message_box(void* owner, const char* text, const char* caption, unsigned type);

// The answer a box of this type gets when nobody is there to answer it.
int unattended_answer(unsigned type);

}  // namespace platform
