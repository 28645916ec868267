// What the game costs as a player runs it: the program started from its folder
// in a real window (SDL's x11 driver on an X server of the benchmark's own,
// xvfb-run's Xvfb, no graphics card), the window focused. Each state is a
// child (game_probe watch) that settles first (the loads it started ended),
// then is measured over some seconds: the processor time of the whole process
// per presented frame and as a share of one core, the frames presented and
// the updates a second, the resident memory, and the path by which frames
// reach the window (platform::present_choice). The states: the first start's
// card that asks for a name, over the main menu, left untouched; the main menu
// left untouched after the first player is named (its clouds and surf move);
// driftwood-cove's first level played by the game's automatic play; a level
// paused by its break menu; the night level (driftwood-cove's third, the
// search level) played by the same automatic play's clicks on its finds,
// which end it within some 15 s of its start (its stretch then ends with it,
// and the table says how long it was). Each
// as shipped (the 3-D path, drawn in software by the Direct3D stand-in) and
// with the software display. The reference: the least a program showing the
// same frames can do, a 1024 x 768 frame copied into a focused window's own
// surface and shown, 60 a second, on the same server (no memory figure: it
// runs in the benchmark's own process); each state's time per frame is given
// over it as a ratio.
//
// Options: --seconds=S (each measured stretch, 10 by default),
// --repetitions=N (3 by default; the runs of all states interleave) and
// --states=A,B (the states to run, all by default). The table gives of each
// state the shortest and the median of its runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "game_probe_runner.hpp"
#include "xvfb_session.hpp"

namespace {

using game_probe::WatchReport;

struct Case {
  const char* state;    // as game_probe's watch names it
  const char* display;  // in the table
  std::vector<std::string> options;
  std::vector<WatchReport> runs;
  int failures = 0;
};

// The states named in the list, separated by commas; every one for an empty list.
std::vector<Case> Cases(const std::string& wanted) {
  std::vector<Case> cases;
  for (const char* state : {"card", "menu", "autoplay", "paused", "night"}) {
    if (!wanted.empty() && ("," + wanted + ",").find("," + std::string(state) + ",") == std::string::npos) continue;
    cases.push_back({state, "3-D path", {}, {}, 0});
    cases.push_back({state, "software", {"--software-display"}, {}, 0});
  }
  return cases;
}

// The reference's picture: the game's logical screen.
constexpr int frame_width = 1024;
constexpr int frame_height = 768;
constexpr auto frame_period = std::chrono::microseconds(1'000'000 / 60);

double ProcessorSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// One frame copied into the window's surface and shown; false, having said why, where the surface is
// not the frame's size.
bool ShowFrame(SDL_Window* window, const std::vector<std::uint32_t>& frame) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || surface->w != frame_width || surface->h != frame_height || SDL_LockSurface(surface) != 0) {
    std::fprintf(stderr, "reference: the window's surface is %s\n",
                 surface == nullptr ? SDL_GetError()
                                    : (std::to_string(surface->w) + "x" + std::to_string(surface->h)).c_str());
    return false;
  }
  for (int y = 0; y < frame_height; ++y)
    std::memcpy(static_cast<char*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                frame.data() + static_cast<std::ptrdiff_t>(y) * frame_width, frame_width * sizeof(std::uint32_t));
  SDL_UnlockSurface(surface);
  return SDL_UpdateWindowSurface(window) == 0;
}

// The reference over the seconds: frames shown at the display's pace, the
// window's events read between them as any program's loop reads them. Its
// window is opened at the first run, and tried again at the next where the
// display gave it no focus in time: one miss (a loaded machine) costs one run, not all.
std::optional<WatchReport> PresentReference(double seconds) {
  static SDL_Window* window = nullptr;
  if (window == nullptr) window = xvfb_session::OpenFocusedWindow(frame_width, frame_height);
  if (window == nullptr) {
    std::fprintf(stderr, "reference: the display gave its window no focus\n");
    return std::nullopt;
  }
  std::vector<std::uint32_t> frame(static_cast<std::size_t>(frame_width) * frame_height);
  WatchReport report;
  const auto start = std::chrono::steady_clock::now();
  const auto end = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(seconds));
  const double processor_start = ProcessorSeconds();
  for (auto next = start; next < end; next += frame_period) {
    SDL_PumpEvents();
    std::fill(frame.begin(), frame.end(), static_cast<std::uint32_t>(report.presents));
    if (!ShowFrame(window, frame)) return std::nullopt;
    ++report.presents;
    std::this_thread::sleep_until(next + frame_period);
  }
  report.processor_seconds = ProcessorSeconds() - processor_start;
  report.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  report.updates = report.presents;
  report.present_path = "window surface (SDL_UpdateWindowSurface)";
  return report;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

template <class Measure>
std::vector<double> Each(const std::vector<WatchReport>& runs, Measure measure) {
  std::vector<double> values;
  for (const WatchReport& run : runs) values.push_back(measure(run));
  return values;
}

// A row: shortest / median of each measure over the runs.
void PrintRow(const char* state, const char* display, const std::vector<WatchReport>& runs, int failures,
              double reference_ms) {
  if (runs.empty()) {
    std::printf("%-9s %-9s all %d runs failed\n", state, display, failures);
    return;
  }
  const std::vector<double> ms = Each(runs, [](const WatchReport& r) { return r.MillisecondsPerPresent(); });
  const std::vector<double> share = Each(runs, [](const WatchReport& r) { return 100 * r.CoreShare(); });
  const double shortest_ms = *std::min_element(ms.begin(), ms.end());
  std::printf("%-9s %-9s %6.2f / %6.2f  %5.1f / %5.1f  %6.1f  %6.1f  %6.1f  %5.1f  %7.2f  %s", state, display,
              shortest_ms, Median(ms), *std::min_element(share.begin(), share.end()), Median(share),
              Median(Each(runs, [](const WatchReport& r) { return r.PresentsPerSecond(); })),
              Median(Each(runs, [](const WatchReport& r) { return r.UpdatesPerSecond(); })),
              Median(Each(runs, [](const WatchReport& r) { return r.resident_kilobytes / 1024.0; })),
              Median(Each(runs, [](const WatchReport& r) { return r.wall_seconds; })),
              reference_ms > 0 ? shortest_ms / reference_ms : 0.0, runs.back().present_path.c_str());
  if (failures > 0) std::printf("  (%d runs failed)", failures);
  std::printf("\n");
}

std::string Load() {
  std::string load;
  std::getline(std::ifstream("/proc/loadavg"), load);
  return load;
}

const char* OptionText(int argc, char** argv, const char* name) {
  const std::size_t length = std::strlen(name);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], name, length) == 0) return argv[i] + length;
  return nullptr;
}

double OptionValue(int argc, char** argv, const char* name, double otherwise) {
  const char* text = OptionText(argc, argv, name);
  return text != nullptr ? std::strtod(text, nullptr) : otherwise;
}

}  // namespace

int main(int argc, char** argv) {
  xvfb_session::RunUnderXvfb(argc, argv);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  const double seconds = OptionValue(argc, argv, "--seconds=", 10);
  const int repetitions = std::max(1, static_cast<int>(OptionValue(argc, argv, "--repetitions=", 3)));
  std::printf("load before: %s\n", Load().c_str());
  game_probe::ProgramFolder folder;
  const char* states = OptionText(argc, argv, "--states=");
  std::vector<Case> cases = Cases(states != nullptr ? states : "");
  std::vector<WatchReport> reference;
  int reference_failures = 0;
  for (int repetition = 0; repetition < repetitions; ++repetition) {
    for (Case& run : cases) {
      if (const std::optional<WatchReport> report = folder.Watch(run.options, run.state, seconds))
        run.runs.push_back(*report);
      else
        ++run.failures;
    }
    if (const std::optional<WatchReport> report = PresentReference(seconds))
      reference.push_back(*report);
    else
      ++reference_failures;
  }
  std::printf("load after: %s\n", Load().c_str());
  std::printf(
      "%d runs of %.0f s each (a level the automatic play ends sooner: until its end; measured seconds in \"s\"); "
      "shortest / median of the runs (presents, updates, memory and seconds: median)\n",
      repetitions, seconds);
  std::printf("%-9s %-9s %-15s  %-13s  %6s  %6s  %6s  %5s  %7s  %s\n", "state", "display", "ms/frame", "% of a core",
              "pres/s", "upd/s", "RSS MB", "s", "ratio", "present path");
  double reference_ms = 0;
  if (!reference.empty()) {
    const std::vector<double> ms = Each(reference, [](const WatchReport& r) { return r.MillisecondsPerPresent(); });
    reference_ms = *std::min_element(ms.begin(), ms.end());
  }
  for (const Case& run : cases) PrintRow(run.state, run.display, run.runs, run.failures, reference_ms);
  PrintRow("reference", "present", reference, reference_failures, reference_ms);
  std::printf("ratio: the state's shortest ms/frame over the reference's (a bare present of a %dx%d frame)\n",
              frame_width, frame_height);
  return 0;
}
