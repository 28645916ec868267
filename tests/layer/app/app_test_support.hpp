#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "corva/kite/App.hpp"
#include "corva/kite/screens/KiteScreenSystem.hpp"
#include "platform/ManualClock.hpp"
#include "platform/OfflineAudioDriver.hpp"
#include "platform/message_box.hpp"
#include "support/TempFolder.hpp"

namespace app_test {

// The toolkit's screen system, recording what the application hands it.
class ScreenStackDouble : public corva::kite::ScreenSystem {
 public:
  ScreenStackDouble() : ScreenSystem(nullptr, nullptr) {}
  void update_change_effect() override {
    ScreenSystem::update_change_effect();
    ++steps;
  }
  void on_message(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) override {
    messages.emplace_back(message, static_cast<std::uint32_t>(wparam), static_cast<std::uint32_t>(lparam));
    message_steps.push_back(steps);
  }

  int steps = 0;
  std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> messages;
  std::vector<int> message_steps;  // how many steps had run when each message arrived
};

// The application layer over the engine, headless: the executable's folder
// is the test's folder, the sound manager plays into the offline driver, the
// music is silent and the screen stack records what it gets (or, with
// toolkit_screen_system, is the toolkit's own).
class LayerApp : public corva::kite::App {
 public:
  explicit LayerApp(const std::string& folder);

  bool is_finished() override { return finished; }
  corva::kite::ScreenSystem* create_screen_system() override;
  bool on_close_request() override { return closable; }
  bool ChangeDirectoryHook(const std::string&) override { return true; }
  void ReadCommandLine() override { commandLineParsed = true; }
  // Moves the clock on by ms_per_pass before each pass of the loop.
  bool UpdateAppStep(bool& updated) override;

  // Sends a message through the window's procedure, as dispatching does.
  std::intptr_t Send(std::uint32_t message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0);
  // Runs one update of the engine with the clock moved on by ms first.
  void UpdateAfter(int ms);

  ScreenStackDouble screens;
  bool make_screen_system = true;
  // The toolkit's own screen system over this application's widget manager
  // and resource manager, in place of the double.
  bool toolkit_screen_system = false;
  std::unique_ptr<corva::kite::ScreenSystem> toolkit_screens;
  bool finished = false;
  bool closable = true;
  int ms_per_pass = 0;

 protected:
  Kite::MusicInterface* CreateMusicInterface(Kite::WindowHandle) override;
};

// The world of one test: the user's folders, the cache and the current folder
// in a temporary folder, SDL's dummy drivers, the offline audio driver, a
// manual clock and message boxes answered without a person.
class AppWorld {
 public:
  AppWorld();
  ~AppWorld();
  AppWorld(const AppWorld&) = delete;
  AppWorld& operator=(const AppWorld&) = delete;

  std::string file(const std::string& name) const { return folder.file(name); }
  void write(const std::string& name, const std::string& bytes) const;

  test_support::TempFolder folder;
  platform::ManualClock clock{1000};
  platform::OfflineAudioDriver audio;
  std::vector<std::string> boxes;

 private:
  std::string previous_directory;
  platform::MessageBoxHook previous_hook;
};

// The product folder's postfix of every test application.
inline constexpr const char* product_postfix = "Corvalen07/LayerTest/";

}  // namespace app_test
