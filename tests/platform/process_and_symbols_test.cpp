#include "platform/demangle.hpp"
#include "platform/process.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(Process, ExecutablePathNamesThisProgram) {
  const std::string path = platform::executable_path();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.substr(path.rfind('/') + 1), "platform_tests");
}

TEST(Demangle, GivesReadableNamesAndKeepsOthers) {
  EXPECT_EQ(platform::demangle(typeid(std::runtime_error).name()), "std::runtime_error");
  EXPECT_EQ(platform::demangle("main"), "main");
}

}  // namespace
