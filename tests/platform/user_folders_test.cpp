#include "platform/cache_folder.hpp"
#include "platform/file_system.hpp"
#include "platform/user_folders.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace {

// The variables a test changes, put back as they were afterwards.
class UserFolders : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }
  void Set(const std::string& name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) ::setenv(name.c_str(), value, 1);
    else ::unsetenv(name.c_str());
  }
  // The account's home as the password database gives it, when it is one.
  static std::string AccountHome() {
    const passwd* entry = ::getpwuid(::getuid());
    if (entry == nullptr || entry->pw_dir == nullptr) return {};
    const std::string home = entry->pw_dir;
    return home != "/" && std::filesystem::is_directory(home) ? home : std::string();
  }

  test_support::TempFolder folder;

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// HOME names the home when it is an existing folder other than the root;
// else the account's home stands in; the root is never a home.
TEST_F(UserFolders, TheHomeIsHomeElseTheAccountsNeverTheRoot) {
  const std::string account = AccountHome();
  const struct {
    std::optional<std::string> home;
    std::string expected;
  } cases[] = {
      {folder.path(), folder.path()},
      {folder.path() + "/", folder.path()},
      {std::nullopt, account},
      {"", account},
      {"/", account},
      {"//", account},
      {folder.file("missing"), account},
      {"relative/home", account},
  };
  for (const auto& c : cases) {
    Set("HOME", c.home ? c.home->c_str() : nullptr);
    EXPECT_EQ(platform::home_folder(), c.expected) << "HOME=" << c.home.value_or("(unset)");
  }
}

// Each user folder: its XDG variable when absolute and not the root, else
// below the home; none at all without a home.
TEST_F(UserFolders, XdgVariablesElseBelowTheHome) {
  Set("HOME", folder.path().c_str());
  const struct {
    const char* variable;
    std::string (*folder)();
    const char* under_home;
  } kinds[] = {
      {"XDG_DATA_HOME", [] { return platform::special_folder_path(platform::csidl_appdata); }, "/.local/share"},
      {"XDG_CACHE_HOME", platform::user_cache_folder, "/.cache"},
      {"XDG_STATE_HOME", [] { return platform::user_folder("XDG_STATE_HOME", ".local/state"); }, "/.local/state"},
  };
  for (const auto& kind : kinds) {
    Set(kind.variable, "/srv/elsewhere");
    EXPECT_EQ(kind.folder(), "/srv/elsewhere") << kind.variable;
    for (const char* ignored : {"/", "relative", ""}) {
      Set(kind.variable, ignored);
      EXPECT_EQ(kind.folder(), folder.path() + kind.under_home) << kind.variable << "=" << ignored;
    }
  }
}

}  // namespace
