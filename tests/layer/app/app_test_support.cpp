/*
 * Sets up a headless application and the world it runs in. AppWorld has to exist before a
 * LayerApp: it redirects the user's folders through the environment, enters a temporary folder and
 * holds the manual clock. LayerApp moves that clock before it runs the engine's updates, so time
 * passes only as a test asks. Message boxes are recorded and answered through a hook, which the
 * destructor puts back along with the current folder.
 */
#include "layer/app/app_test_support.hpp"

#include <cstdlib>
#include <filesystem>

#include "corva/kite/app_paths.hpp"
#include "engine/MusicInterface.hpp"
#include "engine/PakInterface.hpp"
#include "platform/window.hpp"
#include "support/TempFolder.hpp"

namespace app_test {

LayerApp::LayerApp(const std::string& folder) {
  executableFolder = folder;
  waitWhenIdle = false;
  autoStartLoadingThread = false;
  // Tests run side by side in many processes of one product.
  singleInstance = false;
}

corva::kite::ScreenSystem* LayerApp::create_screen_system() {
  if (toolkit_screen_system) {
    // Owned by this object; the application gets a plain pointer.
    toolkit_screens = std::make_unique<corva::kite::ScreenSystem>(widgetManager.get(), &resource_manager());
    return toolkit_screens.get();
  }
  return make_screen_system ? &screens : nullptr;
}

std::intptr_t LayerApp::Send(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  return platform::send_message(mainWindow, message, wparam, lparam);
}

bool LayerApp::UpdateAppStep(bool& updated) {
  // The cast holds only while AppWorld's manual clock is the platform's current one.
  if (ms_per_pass > 0) static_cast<platform::ManualClock&>(platform::clock()).advance_ms(ms_per_pass);
  return App::UpdateAppStep(updated);
}

void LayerApp::UpdateAfter(int ms) {
  static_cast<platform::ManualClock&>(platform::clock()).advance_ms(ms);
  DoUpdateFrames();
}

Kite::MusicInterface* LayerApp::CreateMusicInterface(Kite::WindowHandle) { return new Kite::MusicInterface; }

AppWorld::AppWorld() : previous_directory(std::filesystem::current_path().string()) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("XDG_CONFIG_HOME", folder.file("config-home").c_str(), 1);
  setenv("XDG_DATA_HOME", folder.file("data-home").c_str(), 1);
  setenv("XDG_CACHE_HOME", folder.file("cache-home").c_str(), 1);
  // A tick count of 0 means "never" to the loop: time starts later.
  clock.advance_ms(100000);
  std::filesystem::current_path(folder.path());
  corva::kite::set_path_postfix(product_postfix);
  previous_hook = platform::set_message_box_hook([this](void*, const char* text, const char* caption, unsigned type) {
    boxes.push_back(std::string(caption) + ": " + text);
    return platform::unattended_answer(type);
  });
  // An application takes this process-wide interface with it when it is destroyed, so a later test
  // may find none.
  if (Kite::gPakInterface == nullptr) Kite::gPakInterface = new Kite::PakInterface;
}

AppWorld::~AppWorld() {
  platform::set_message_box_hook(previous_hook);
  // Puts back what the destroyed application took, for tests that follow in the same process.
  if (Kite::gPakInterface == nullptr) Kite::gPakInterface = new Kite::PakInterface;
  std::filesystem::current_path(previous_directory);
}

void AppWorld::write(const std::string& name, const std::string& bytes) const {
  // Names may hold folders, as in "config/a.xml", which must exist before the file is opened.
  std::filesystem::create_directories(std::filesystem::path(folder.file(name)).parent_path());
  test_support::write_file(folder.file(name), bytes);
}

}  // namespace app_test
