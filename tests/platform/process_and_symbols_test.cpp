/*
 * Checks the process, call stack and demangling helpers against facts that hold for the running
 * test program itself, such as its own file name.
 */
#include "platform/call_stack.hpp"
#include "platform/demangle.hpp"
#include "platform/process.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <stdexcept>

namespace {

TEST(Process, ExecutablePathNamesThisProgram) {
  const std::string path = platform::executable_path();
  ASSERT_FALSE(path.empty());
  // Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole path would be
  // compared.
  EXPECT_EQ(path.substr(path.rfind('/') + 1), "platform_tests");
}

TEST(Process, PageSizeIsAPowerOfTwo) {
  const std::size_t size = platform::page_size();
  EXPECT_GE(size, 4096u);
  // A power of two shares no bit with its predecessor: 4096 & 4095 is 0, while 6144 & 6143 leaves
  // 4096.
  EXPECT_EQ(size & (size - 1), 0u);
}

TEST(CallStack, CapturesFramesAndNamesExportedFunctions) {
  void* frames[8] = {};
  EXPECT_GT(platform::capture_call_stack(frames, 8), 0);
  EXPECT_EQ(platform::capture_call_stack(frames, 0), 0);
  EXPECT_EQ(platform::symbol_name(reinterpret_cast<const void*>(&std::terminate)), "std::terminate()");
  EXPECT_EQ(platform::symbol_name(nullptr), "");
  // An address that belongs to no loaded module gives an empty name, just as null does.
  EXPECT_EQ(platform::symbol_name(reinterpret_cast<const void*>(std::uintptr_t{0x10})), "");
}

TEST(Demangle, GivesReadableNamesAndKeepsOthers) {
  // typeid gives the mangled name here, while plain "main" below comes back unchanged.
  EXPECT_EQ(platform::demangle(typeid(std::runtime_error).name()), "std::runtime_error");
  EXPECT_EQ(platform::demangle("main"), "main");
}

}  // namespace
