#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/DDInterface.hpp"
#include "support/QuietSoundManager.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/StatsOverlay.hpp"
#include "engine/WidgetManager.hpp"
#include "platform/ManualClock.hpp"
#include "platform/message_box.hpp"
#include "platform/window.hpp"
#include "support/TempFolder.hpp"

namespace shell_test {

// A sound manager that only counts.
class FakeSound : public test_support::QuietSoundManager {
 public:
  void SetVolume(double v) override { volume = v; }
  double GetMasterVolume() override { return 0.5; }
  void StopAllSounds() override { ++stops; }
  int GetNumSounds() override { return 3; }
  void GetChannelStats(int& all, int& free, int& playing) override {
    all = 32;
    free = 30;
    playing = 2;
  }
  double volume = -1;
  int stops = 0;
};

// A widget manager that keeps the real one's bookkeeping and writes a journal
// of what reached it, one line per call.
class FakeWidgets : public Kite::WidgetManager {
 public:
  using WidgetManager::WidgetManager;
  bool UpdateFrame() override;
  // Paints with `paint` where it is set.
  bool DrawScreen() override;
  void MarkAllDirty() override { ++dirtyFlags; }
  void AddWidget(Kite::Widget* widget) override;
  void RemoveWidget(Kite::Widget* widget) override;
  bool MouseMove(int x, int y) override;
  bool MouseDown(int x, int y, int code) override;
  bool MouseUp(int x, int y, int code) override;
  bool MouseExit() override;
  void MouseWheel(int steps) override;
  bool KeyDown(int key) override;
  bool KeyUp(int key) override;
  bool KeyChar(wchar_t character) override;

  std::vector<std::string> journal;
  bool drawsSomething = false;
  std::function<void(Kite::Graphics& g)> paint;  // draws the screen, when set
  int dirtyFlags = 0;
  int attached = 0;
  int detached = 0;
};

// An application over the doubles, with its folders in a temporary place
// and its time in a manual clock.
class TestApp : public Kite::KiteAppBase {
 public:
  TestApp();
  ~TestApp() override;

  FakeWidgets& widgets() { return static_cast<FakeWidgets&>(*widgetManager); }
  Kite::DDInterface& display() { return *displayInterface; }

  bool ChangeDirectoryHook(const std::string&) override { return true; }
  // The test's command line instead of the test program's own.
  void ReadCommandLine() override;
  bool UpdateAppStep(bool& updated) override;
  void UpdateFrames() override;
  void OnBeforeDisplayInit() override { initFramed.push_back(framedWindow); }
  // A new image for every name but those with "missing", which cannot be read.
  Kite::MemoryImage* GetImage(const std::string& fileName, bool commitBits) override;
  // Panels that keep what is written into them, or the application's own.
  std::unique_ptr<Kite::PanelCanvas> NewPanelCanvas() override;

  // Milliseconds the clock moves on at every pass of the loop.
  int msPerPass = 0;
  // Start's loop ends after this many updates (0: never by itself).
  int stopAfterUpdates = 0;
  std::vector<std::pair<std::string, std::string>> arguments;
  std::vector<bool> initFramed;         // how each display initialisation was asked for
  std::vector<std::string> panelText;  // every line written into a panel
  bool realPanels = false;             // the overlay draws the application's own panels

 protected:
  std::unique_ptr<Kite::SoundManager> CreateSoundManager(platform::WindowObject*, bool) override;
  // Silent music: a real back end starts an audio thread, and the death
  // tests fork, which is unsafe while other threads run.
  Kite::MusicInterface* CreateMusicInterface(Kite::WindowHandle) override;
};

// The environment of one test: the user's folders in a temporary folder that
// is also the current one, a manual clock, a fresh archive interface, a
// display without faults, and message boxes answered and recorded.
class ShellTest : public testing::Test {
 protected:
  ShellTest();
  ~ShellTest() override;

  // Runs passes of the loop until one finds nothing due; returns "U" for each
  // update and "D" for each present, in order.
  std::string Drain(Kite::KiteAppBase& app, int maxPasses = 2000);

  test_support::TempFolder folder;
  platform::ManualClock clock{1000};
  std::vector<std::string> boxes;  // caption and text of every box shown
  std::string previousDirectory;
  platform::MessageBoxHook previousHook;
};

// A window procedure that handles nothing.
platform::LRESULT Ignore(platform::WindowHandle, std::uint32_t, platform::WPARAM, platform::LPARAM);

}  // namespace shell_test
