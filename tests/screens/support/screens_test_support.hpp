#pragma once

// Fixtures of the game's screen tests: the real game application, headless
// (SDL's dummy drivers, a manual clock, the offline audio driver, message
// boxes answered without a person), started in a temporary program folder
// whose content the test writes as real files: "app.xml", the application
// configuration, the skins, the texts and the resource lists.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/MemoryImage.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "layer/app/app_test_support.hpp"
#include "main/GameApp.hpp"
#include "screens/support/play_watchdog.hpp"
#include "support/GoldenPicture.hpp"

namespace screens_test {

// The centre of the packed main menu's play button (300 x 76 at 362, 300).
inline constexpr int packed_play_x = 512;
inline constexpr int packed_play_y = 338;

// The game application without a person or a device: it never changes the
// current folder, reads no command line, plays silent music and lets several
// test processes run side by side.
class TestGameApp : public corva::tidewell::GameApp {
 public:
  explicit TestGameApp(const std::string& folder);

  bool ChangeDirectoryHook(const std::string&) override { return true; }
  void ReadCommandLine() override {}

  // Sends a message through the window's procedure, as dispatching does.
  std::intptr_t Send(std::uint32_t message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0);
  // Moves the clock on by ms, hands the engine's widgets their deferred
  // messages, then runs one update of the engine. A resort level being
  // played is watched after each update.
  void UpdateAfter(int ms);

 protected:
  Kite::MusicInterface* CreateMusicInterface(Kite::WindowHandle) override;

 private:
  LevelWatch level_watch_;
};

// The content of a program folder. Each body is the XML below the document's
// root element; the files are written by `write`.
struct Content {
  // Attributes of the application configuration, as "element" -> attributes
  // text, e.g. {"screen", "show_logo=\"false\""}.
  std::string config = "<screen show_logo=\"false\" lx=\"1024\" ly=\"768\" full_screen=\"false\" "
                       "acceleration_3d=\"false\"/><debug threads_enabled=\"false\"/>";
  std::string app = "<app log_enabled=\"true\"/>";
  std::string common_properties;    // xml/properties.xml
  std::string language_properties;  // xml-en/properties_en.xml
  std::string texts;                // xml-en/en.xml
  std::string resources;            // xml/resources.xml
  std::string language_resources;   // xml-en/resources_en.xml
};

class GameTest : public ::testing::Test {
 protected:
  GameTest();
  ~GameTest() override;

  // Writes the program folder's files (also the game data documents the
  // session loads, copied from the project's sample content).
  void Write(const Content& content);
  // Copies the built program folder (its settings and archives) into the
  // test's folder and mounts its archives, as the program does at its start;
  // the test may then change the copy's settings before Start.
  void UsePackedGame();
  // Replaces the attributes of one element of the application configuration.
  void Configure(const std::string& element, const std::string& attributes);
  // Writes the user's document beside the program (read when the user has
  // none of their own) with one element of the given attributes text.
  void ConfigureUser(const std::string& element, const std::string& attributes);
  // Makes the application and initialises it (the window, the skins, the
  // game data, the screen system).
  void Start();
  // Closes the application (which saves the players) and starts the packed
  // game again as a new run of the program would: the closed application
  // took the mounted archives with it. `while_closed` may change the files
  // the next run finds.
  void RestartPackedGame(const std::function<void()>& while_closed = {});
  // Runs updates of step_ms until the time has passed.
  void Run(int total_ms, int step_ms = 20);

  void Key(int virtual_key);
  void Click(int x, int y);
  void MoveMouse(int x, int y);
  // Draws every visible widget onto a black picture of the screen's size.
  Kite::MemoryImage& DrawFrame();

  // Draws the changed widgets onto the display's own screen and presents
  // it, as the main loop does after its updates.
  void PresentFrame();
  // The frame the display presented last: the window's client area on the
  // software display's primary surface, or the 3-D path's presented picture.
  test_support::RgbaPicture PresentedFrame();

  corva::tidewell::gui::ScreenSystem& screens() const;
  // The top screen of the stack, or null.
  template <class Screen>
  Screen* top() const {
    return dynamic_cast<Screen*>(screens().top_screen());
  }

  app_test::AppWorld world;
  std::unique_ptr<TestGameApp> app;
  std::unique_ptr<Kite::MemoryImage> frame;
};

}  // namespace screens_test
