#pragma once

// Benchmarks that measure a real window run on an X server of their own:
// xvfb-run starts a virtual one (Xvfb: no graphics card, one 1024 x 768
// screen at 24 bits) and runs the benchmark again under it, so that the
// game's children and the benchmark's own references share one display and
// nothing else draws on it.
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

namespace xvfb_session {

// Set in the run under xvfb-run, so that it does not start another.
inline constexpr const char* under_xvfb = "CORAL_BENCH_UNDER_XVFB";

// Runs this program again under xvfb-run with the same arguments, and ends
// with its status; returns only in the run under xvfb-run.
inline void RunUnderXvfb(int argc, char** argv) {
  if (std::getenv(under_xvfb) != nullptr) return;
  setenv(under_xvfb, "1", 1);
  char self[PATH_MAX] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
    std::fprintf(stderr, "cannot find this program's file to run it under xvfb-run\n");
    std::exit(1);
  }
  std::string program = "xvfb-run", any_server = "-a", server_option = "-s", screen = "-screen 0 1024x768x24";
  std::vector<char*> arguments{program.data(), any_server.data(), server_option.data(), screen.data(), self};
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  arguments.push_back(nullptr);
  std::fflush(stdout);
  execvp(program.c_str(), arguments.data());
  std::fprintf(stderr, "cannot run xvfb-run (package xvfb): the benchmark needs an X server of its own\n");
  std::exit(1);
}

// A window of the size shown on the display and given the keyboard focus, as
// the game's window is while it is measured; null when the display gives it
// no focus within a few seconds. Its surface is the window system's own, as
// the game's windowing asks.
inline SDL_Window* OpenFocusedWindow(int width, int height) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window = SDL_CreateWindow("reference", 0, 0, width, height, SDL_WINDOW_SHOWN);
  if (window == nullptr) return nullptr;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (SDL_GetKeyboardFocus() != window && std::chrono::steady_clock::now() < give_up) {
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
    SDL_PumpEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (SDL_GetKeyboardFocus() == window) return window;
  SDL_DestroyWindow(window);
  return nullptr;
}

}  // namespace xvfb_session
