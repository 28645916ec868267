#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "corva/kite/app_paths.hpp"
#include "corva/kite/gui/skin_settings.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace corva::kite;

std::string executable_folder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
}

// The paths are made once per process, so each case that makes them runs in
// a fresh process of its own and reports what it saw on stderr.
class AppPathsProcess : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

[[noreturn]] void report(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::exit(0);
}

// The child re-runs the test from its start, with a temporary folder of its
// own: it compares against the folder it sees.
void expect_product_path(const std::string& postfix, const std::string& rel, const std::string& expected_below_user) {
  set_path_postfix(postfix);
  const std::string user = std::getenv("XDG_DATA_HOME");
  const std::string path = product_path(rel);
  const bool made = std::filesystem::is_directory(user + "/" + postfix);
  // The folder is this child's own, and exit skips its removal.
  std::filesystem::remove_all(user);
  report(path == user + expected_below_user && made ? "product path as expected" : "got " + path);
}

TEST_F(AppPathsProcess, ProductPathIsTheUserFolderAndThePostfix) {
  test_support::TempFolder user;
  setenv("XDG_DATA_HOME", user.path().c_str(), 1);
  EXPECT_EXIT(expect_product_path("A/B/", "config/x.xml", "/A/B/config/x.xml"), ::testing::ExitedWithCode(0),
              "product path as expected");
  EXPECT_EXIT(expect_product_path("Company/Product", "", "/Company/Product/"), ::testing::ExitedWithCode(0),
              "product path as expected");
  unsetenv("XDG_DATA_HOME");
}

TEST_F(AppPathsProcess, WithoutPostfixTheProcessFolderIsUsed) {
  EXPECT_EXIT(report(product_path("saves/profiles.dat")), ::testing::ExitedWithCode(0),
              executable_folder() + "saves/profiles.dat");
}

TEST_F(AppPathsProcess, PostfixSetAfterThePathsWereMadeChangesNothing) {
  EXPECT_EXIT(
      {
        const std::string before = product_path("x");
        set_path_postfix("Late/Postfix");
        report(before == product_path("x") ? "unchanged" : "changed");
      },
      ::testing::ExitedWithCode(0), "unchanged");
}

TEST(ResourceLocalPath, MapsTheDataFolderToTheLanguageVariant) {
  set_skin_language("en");
  set_resource_local_root("");
  EXPECT_EQ(resource_local_path("Data/Images/Tree.png"), "data/en/images/tree.png");

  set_resource_local_root("Data-en");
  EXPECT_EQ(resource_local_path("Data/Images/Tree.png"), "Data-en/images/tree.png");
  set_resource_local_root("");
}

TEST(ResourceLocalPath, RootLosesOneTrailingSeparator) {
  for (const char* root : {"Data-en/", "Data-en\\", "Data-en"}) {
    set_resource_local_root(root);
    EXPECT_EQ(resource_local_root(), "Data-en") << root;
  }
  set_resource_local_root("Data-en//");
  EXPECT_EQ(resource_local_root(), "Data-en/");
  set_resource_local_root("");
}

TEST(ResourceLocalPath, SkipsTheDataOfTheProcessFolder) {
  set_skin_language("de");
  set_resource_local_root("");
  // Whatever "data" the process folder's own name holds, the one after it counts.
  const std::string process = product_path("");
  EXPECT_EQ(resource_local_path(process + "data\\a.png"), "data/de\\a.png");
  set_skin_language("");
}

TEST(ResourceLocalPath, PathWithoutDataFolderIsKept) {
  set_resource_local_root("");
  EXPECT_EQ(resource_local_path("Images/Tree.png"), "Images/Tree.png");
}

}  // namespace
