/*
 * Implements the doubles and the fixture that let an application run without real time, sound or
 * message boxes. ShellTest prepares the environment first; a TestApp made after it puts a
 * journalling widget manager in place and overrides the factories for sound, music, images and
 * panels. Drain then drives the loop pass by pass and turns the changes of the application's
 * counters into a string. Most overrides note or adjust something and hand on to the real class,
 * so its behaviour stays part of the test.
 */
#include <gtest/gtest.h>

#include "shell/shell_test_support.hpp"

#include <cstdlib>
#include <filesystem>

#include "engine/Graphics.hpp"
#include "engine/MusicInterface.hpp"
#include "engine/PakInterface.hpp"
#include "platform/direct_draw.hpp"
#include "platform/desktop.hpp"

namespace shell_test {

namespace {

// A panel that keeps what is written into it.
class FakeCanvas : public Kite::PanelCanvas {
 public:
  // Keeps a reference to the application's panelText, where the test can read the lines without
  // reaching the canvas.
  explicit FakeCanvas(std::vector<std::string>& text) : text(text) {}
  void Create(int w, int h) override {
    width = w;
    height = h;
  }
  int Width() const override { return width; }
  int Height() const override { return height; }
  int Ascent() const override { return 10; }
  int LineAdvance() const override { return 13; }
  // Clears the list that all canvases of one application share, so it holds the lines written
  // since the last clearing, whichever panel did it.
  void FillBlack() override { text.clear(); }
  void WriteWhite(const std::string& line, int, int) override { text.push_back(line); }
  void FlagChanged() override {}
  void DrawOnScreen(int, int) override {}

 private:
  std::vector<std::string>& text;
  int width = 0;
  int height = 0;
};

}  // namespace

platform::LRESULT Ignore(platform::WindowHandle, std::uint32_t, platform::WPARAM, platform::LPARAM) { return 0; }

// The journal shows updateCount as it stands when the call arrives. The result is true whatever
// the real manager returns.
bool FakeWidgets::UpdateFrame() {
  journal.push_back("update " + std::to_string(app->updateCount));
  WidgetManager::UpdateFrame();
  return true;
}

// The real manager's drawing is not called. The result comes from drawsSomething alone, so a test
// that sets paint has to set that flag too if the loop is to see a changed screen.
bool FakeWidgets::DrawScreen() {
  if (paint) {
    Kite::Graphics g(screenImage);
    paint(g);
  }
  return drawsSomething;
}

void FakeWidgets::AddWidget(Kite::Widget* widget) {
  ++attached;
  WidgetManager::AddWidget(widget);
}

void FakeWidgets::RemoveWidget(Kite::Widget* widget) {
  ++detached;
  WidgetManager::RemoveWidget(widget);
}

// As in the other input calls, the line is written before the real manager runs, so calls that
// this one sets off appear after it.
bool FakeWidgets::MouseMove(int x, int y) {
  journal.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  return WidgetManager::MouseMove(x, y);
}

bool FakeWidgets::MouseDown(int x, int y, int code) {
  journal.push_back("press " + std::to_string(code));
  return WidgetManager::MouseDown(x, y, code);
}

bool FakeWidgets::MouseUp(int x, int y, int code) {
  journal.push_back("release " + std::to_string(code));
  return WidgetManager::MouseUp(x, y, code);
}

bool FakeWidgets::MouseExit() {
  journal.push_back("left");
  return WidgetManager::MouseExit();
}

void FakeWidgets::MouseWheel(int steps) {
  journal.push_back("wheel " + std::to_string(steps));
  WidgetManager::MouseWheel(steps);
}

bool FakeWidgets::KeyDown(int key) {
  journal.push_back("key down " + std::to_string(key));
  return WidgetManager::KeyDown(key);
}

bool FakeWidgets::KeyUp(int key) {
  journal.push_back("key up " + std::to_string(key));
  return WidgetManager::KeyUp(key);
}

bool FakeWidgets::KeyChar(wchar_t character) {
  // Written as a number, so control characters stay readable: 'A' gives "char 65".
  journal.push_back("char " + std::to_string(static_cast<int>(character)));
  return WidgetManager::KeyChar(character);
}

TestApp::TestApp() {
  // Has to be in place before widgets() is used, since that casts without a check.
  widgetManager = std::make_unique<FakeWidgets>(this);
  // The manual clock does not move during a real wait, so waiting would bring no update closer.
  waitWhenIdle = false;
  autoStartLoadingThread = false;
  // Tests run side by side in many processes of one product.
  singleInstance = false;
}

void TestApp::ReadCommandLine() {
  for (const auto& [name, value] : arguments) ParseCommandLine(name, value);
  commandLineParsed = true;
  // Comes after all arguments are parsed and the command line is marked as read, so a refusal
  // takes the whole line into account.
  EndIfCommandLineRefused();
}

TestApp::~TestApp() = default;

bool TestApp::UpdateAppStep(bool& updated) {
  // Time moves before the step, so the step already sees it. With an update period of 10 ms and
  // msPerPass at 1, about ten passes lead to one update. The cast requires that a ManualClock is
  // the platform's clock, as ShellTest provides.
  if (msPerPass > 0) static_cast<platform::ManualClock&>(platform::clock()).advance_ms(msPerPass);
  return KiteAppBase::UpdateAppStep(updated);
}

void TestApp::UpdateFrames() {
  KiteAppBase::UpdateFrames();
  // Tested after the base has run, so the update that reaches the limit is complete before the
  // shutdown is requested.
  if (stopAfterUpdates > 0 && updateCount >= stopAfterUpdates) RequestShutdown();
}

Kite::MemoryImage* TestApp::GetImage(const std::string& fileName, bool) {
  // Matches anywhere in the name, folders included. The image is made with new and passes to the
  // caller.
  if (fileName.find("missing") != std::string::npos) return nullptr;
  auto* image = new Kite::MemoryImage;
  image->mFilePath = fileName;
  return image;
}

std::unique_ptr<Kite::PanelCanvas> TestApp::NewPanelCanvas() {
  if (realPanels) return KiteAppBase::NewPanelCanvas();
  return std::make_unique<FakeCanvas>(panelText);
}

std::unique_ptr<Kite::SoundManager> TestApp::CreateSoundManager(platform::WindowObject*, bool) {
  return std::make_unique<FakeSound>();
}

Kite::MusicInterface* TestApp::CreateMusicInterface(Kite::WindowHandle) { return new Kite::MusicInterface; }

ShellTest::ShellTest() : previousDirectory(std::filesystem::current_path().string()) {
  // A tick count of 0 means "never" to the loop: time starts later.
  clock.advance_ms(100000);
  // Set before a test can make its application, so that settings and data go into the temporary
  // folder from the first access.
  setenv("XDG_CONFIG_HOME", folder.file("config").c_str(), 1);
  setenv("XDG_DATA_HOME", folder.file("data").c_str(), 1);
  std::filesystem::current_path(folder.path());
  // The hook records the box and answers it at once according to its buttons, so no test stops to
  // wait for a user. It captures this fixture and must not outlive it.
  previousHook = platform::set_message_box_hook([this](void*, const char* text, const char* caption, unsigned type) {
    boxes.push_back(std::string(caption) + ": " + text);
    return platform::unattended_answer(type);
  });
  if (Kite::gPakInterface == nullptr) Kite::gPakInterface = new Kite::PakInterface;
  // Static, and therefore shared by all tests in the process; an earlier test may have left it
  // set.
  Kite::KiteAppBase::idleSuspended = false;
  platform::display_driver() = platform::DisplayDriverSettings{};
}

// The hook goes first because it refers to this object. The old directory is restored here because
// the temporary folder is removed afterwards, when the members are destroyed, and should not be
// the current one by then.
ShellTest::~ShellTest() {
  platform::set_message_box_hook(previousHook);
  platform::set_screen_saver_query(nullptr);
  platform::display_driver() = platform::DisplayDriverSettings{};
  if (Kite::gPakInterface == nullptr) Kite::gPakInterface = new Kite::PakInterface;
  std::filesystem::current_path(previousDirectory);
}

// Each pass adds its updates before its presents, so 30 ms of debt at a period of 10 ms gives
// "UUUD". The limit on passes ends the call where something is due every time, as when stepping by
// refreshes.
std::string ShellTest::Drain(Kite::KiteAppBase& app, int maxPasses) {
  std::string events;
  for (int pass = 0; pass < maxPasses; ++pass) {
    const int updates = app.updateCount;
    const int presents = app.presentCount;
    // Cleared before each pass, so a value above 0 afterwards was set by this very step and means
    // that nothing was due.
    app.idleWaitMs = 0;
    bool updated = false;
    app.UpdateAppStep(updated);
    events.append(static_cast<std::size_t>(app.updateCount - updates), 'U');
    const int presentsNow = app.presentCount;
    events.append(static_cast<std::size_t>(presentsNow - presents), 'D');
    if (app.idleWaitMs > 0) break;
  }
  return events;
}

}  // namespace shell_test
