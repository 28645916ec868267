#pragma once

#include <cstdlib>
#include <memory>

#include "engine/KiteAppBase.hpp"
#include "platform/window.hpp"
#include "support/TempFolder.hpp"

// An application with a window on SDL's dummy video driver, its settings and
// data in a folder of its own, for benchmarks that draw and present frames.
class HeadlessWindow {
 public:
  HeadlessWindow(const char* className, const wchar_t* title, int width, int height) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("XDG_CONFIG_HOME", folder_.file("config").c_str(), 1);
    setenv("XDG_DATA_HOME", folder_.file("data").c_str(), 1);
    app = std::make_unique<Kite::KiteAppBase>();
    app->logicalWidth = width;
    app->logicalHeight = height;
    platform::register_window_class(className, 0, platform::default_window_procedure);
    window = platform::create_window(0, className, title, platform::WS_POPUP | platform::WS_CAPTION, 0, 0, width,
                                     height);
  }
  ~HeadlessWindow() {
    app.reset();
    platform::destroy_window(window);
  }
  HeadlessWindow(const HeadlessWindow&) = delete;
  HeadlessWindow& operator=(const HeadlessWindow&) = delete;

 private:
  test_support::TempFolder folder_;

 public:
  std::unique_ptr<Kite::KiteAppBase> app;
  platform::WindowHandle window = nullptr;
};
