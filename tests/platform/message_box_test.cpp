/*
 * Drives the message box through a replaceable hook, so no window is needed. Setting a hook hands
 * back the previous one, which both tests put back at their end; the first hook captures a local
 * by reference and must not outlive it.
 */
#include "platform/message_box.hpp"

#include <gtest/gtest.h>

namespace {

TEST(MessageBox, HookAnswersAndIsReplaced) {
  std::string seen;
  platform::MessageBoxHook previous =
      platform::set_message_box_hook([&](void* owner, const char* text, const char* caption, unsigned type) {
        seen = std::string(caption) + "|" + text + "|" + std::to_string(type) + (owner ? "|owner" : "");
        return platform::IDRETRY;
      });
  EXPECT_EQ(platform::message_box(nullptr, "text", "caption", platform::MB_RETRYCANCEL), platform::IDRETRY);
  // MB_RETRYCANCEL arrives as the number 5, and the null owner adds no suffix.
  EXPECT_EQ(seen, "caption|text|5");
  platform::MessageBoxHook mine = platform::set_message_box_hook(previous);
  EXPECT_TRUE(static_cast<bool>(mine));
}

TEST(MessageBox, WithoutHookTheAnswerLetsTheProgramGoOn) {
  platform::MessageBoxHook previous = platform::set_message_box_hook({});
  // The answer is Ignore although the flags make the second button the default, so the default
  // button does not decide it.
  EXPECT_EQ(platform::message_box(nullptr, "t", "c", platform::MB_ABORTRETRYIGNORE | platform::MB_DEFBUTTON2),
            platform::IDIGNORE);
  EXPECT_EQ(platform::message_box(nullptr, "t", "c", platform::MB_RETRYCANCEL), platform::IDCANCEL);
  EXPECT_EQ(platform::message_box(nullptr, "t", "c", platform::MB_OK | platform::MB_ICONERROR), platform::IDOK);
  EXPECT_EQ(platform::unattended_answer(platform::MB_YESNO), platform::IDNO);
  platform::set_message_box_hook(previous);
}

}  // namespace
