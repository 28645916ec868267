// Frames drawn and presented through the 3-D path (the Direct3D interface on
// the Direct3D stand-in, which rasterises in software) against the same
// frames through the software DirectDraw display.
//
// A typical 640 × 480 frame: a background, opaque, translucent and additive
// sprites, a rotated and a stretched image, a few lines, then the present.
//
// A crowded 1024 × 768 frame of the game's kind: a beach background, 40
// opaque and translucent sprites of 48 to 128 pixels, 10 rotated and 5
// stretched images, 60 additive particles, text, fills and lines, then the
// present.
//
// The shipped game's own frames: the real application headless on the packed
// program folder, a fresh profile, driftwood-cove's first level with its
// customers (the automatic player seats and serves them) and its third, the
// search level played by torchlight; and its main menu (a player named, the
// menu's background animation playing), reached by the program's own start,
// and the same menu under the first start's card that asks for a name.
// Each level plays a while, then each timed frame is drawn whole as the
// widget manager draws it and presented, one step of the game apart (the step
// is left out of the timing), on either display in turn: five seconds of play
// a run, the same moments on both. Run under callgrind (--collect-atstart=no),
// the instructions of the measured steps and frames alone are collected: the
// game's start and loading are left out.
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "corva/kite/ConfigDocument.hpp"
#include "engine/DDImage.hpp"
#include "engine/DDInterface.hpp"
#include "engine/Graphics.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/SysFont.hpp"
#include "engine/WidgetManager.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "headless_window.hpp"
#include "logic/game_config_keys.hpp"
#include "platform/crt_random.hpp"
#include "platform/direct3d.hpp"
#include "ratio_reporter.hpp"
#include "screens/search_desktop_fixture.hpp"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kBeachWidth = 1024;
constexpr int kBeachHeight = 768;

std::unique_ptr<Kite::MemoryImage> Sprite(Kite::KiteAppBase& app, int size, std::uint32_t a, std::uint32_t b) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) pixels.push_back(((x / 8 + y / 8) % 2) != 0 ? a : b);
  auto image = std::make_unique<Kite::MemoryImage>(&app);
  image->SetBits(pixels.data(), size, size, true);
  return image;
}

void DrawFrame(Kite::Image* screen, Kite::MemoryImage& opaque, Kite::MemoryImage& translucent) {
  Kite::Graphics g(screen);
  g.SetColor(Kite::Color(20, 60, 90));
  g.FillRect(0, 0, kWidth, kHeight);
  for (int i = 0; i < 20; ++i) g.DrawImage(&opaque, 20 + (i % 10) * 60, 20 + (i / 10) * 70);
  for (int i = 0; i < 10; ++i) g.DrawImage(&translucent, 30 + i * 60, 180);
  g.SetDrawMode(1);
  for (int i = 0; i < 5; ++i) g.DrawImage(&translucent, 60 + i * 110, 250);
  g.SetDrawMode(0);
  g.DrawImageRotated(&opaque, 100, 340, 0.4, 24, 24, nullptr);
  g.DrawImage(&opaque, Kite::Rect(300, 320, 150, 120), Kite::Rect(0, 0, 48, 48));
  g.SetColor(Kite::Color(255, 255, 255, 160));
  g.FillRect(480, 320, 120, 100);
  for (int i = 0; i < 10; ++i) g.DrawLine(10, 450 + i * 2, 630, 440 + i * 3);
}

// The pictures of the crowded frame: sand and sea, sprites of every size, a soft particle.
struct BeachArt {
  explicit BeachArt(Kite::KiteAppBase& app) : font("DejaVu Sans", 12, false, false, false) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < kBeachHeight; ++y)
      for (int x = 0; x < kBeachWidth; ++x) {
        const bool sea = y < 260 + (x / 40) % 3 * 4;
        const auto grain = static_cast<std::uint32_t>((x * 7 + y * 13) % 16);
        pixels.push_back(sea ? 0xFF1060A0u + (grain << 8) : 0xFFE0C080u - (grain << 16) - grain);
      }
    background = std::make_unique<Kite::MemoryImage>(&app);
    background->SetBits(pixels.data(), kBeachWidth, kBeachHeight, true);
    for (int size = 48; size <= 128; size += 16) {
      opaque.push_back(Sprite(app, size, 0xFF2060A0u, 0xFFE0C040u));
      translucent.push_back(Sprite(app, size, 0x80FF2020u, 0x4020FF20u));
    }
    std::vector<std::uint32_t> glow;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const int d = std::abs(2 * x - 15) + std::abs(2 * y - 15);
        glow.push_back(static_cast<std::uint32_t>(std::max(0, 255 - d * 8)) << 24 | 0xFFD040u);
      }
    particle = std::make_unique<Kite::MemoryImage>(&app);
    particle->SetBits(glow.data(), 16, 16, true);
  }

  std::unique_ptr<Kite::MemoryImage> background;
  std::vector<std::unique_ptr<Kite::MemoryImage>> opaque, translucent;
  std::unique_ptr<Kite::MemoryImage> particle;
  Kite::SysFont font;
};

void DrawBeachFrame(Kite::Image* screen, BeachArt& art) {
  Kite::Graphics g(screen);
  g.DrawImage(art.background.get(), 0, 0);
  const int kinds = static_cast<int>(art.opaque.size());
  for (int i = 0; i < 40; ++i) {
    auto& images = i % 2 == 0 ? art.opaque : art.translucent;
    g.DrawImage(images[static_cast<std::size_t>(i % kinds)].get(), 20 + (i * 131) % 880, 280 + (i * 67) % 360);
  }
  for (int i = 0; i < 10; ++i) {
    Kite::MemoryImage* image = art.opaque[static_cast<std::size_t>(i % kinds)].get();
    g.DrawImageRotated(image, 40 + i * 95, 120 + (i % 3) * 40, 0.3 + i * 0.25, image->mWidth / 2, image->mHeight / 2,
                       nullptr);
  }
  for (int i = 0; i < 5; ++i)
    g.DrawImage(art.translucent[static_cast<std::size_t>(i)].get(), Kite::Rect(60 + i * 190, 20, 150, 90),
                Kite::Rect(0, 0, 48, 48));
  g.SetDrawMode(1);
  for (int i = 0; i < 60; ++i) g.DrawImage(art.particle.get(), (i * 173) % 1000, 100 + (i * 97) % 600);
  g.SetDrawMode(0);
  g.SetColor(Kite::Color(255, 255, 255, 160));
  g.FillRect(700, 640, 300, 110);
  g.SetColor(Kite::Color(30, 90, 40));
  g.FillRect(20, 700, 240, 50);
  g.SetColor(Kite::Color(250, 214, 96));
  for (int i = 0; i < 10; ++i) g.DrawLine(10, 660 + i * 3, 600, 650 + i * 5);
  g.SetFont(&art.font);
  g.SetColor(Kite::Color(255, 255, 255));
  for (int i = 0; i < 6; ++i) g.DrawString(L"Sunny beach resort: 42 guests, coins and cool drinks", 720, 660 + i * 15);
}

// Makes the display, runs the frame and presents it, and lets the display go
// before the images the frame drew.
template <class Draw>
void RunFrames(benchmark::State& state, Kite::KiteAppBase& app, platform::WindowHandle window, bool threeD,
               Draw draw) {
  app.displayInterface = std::make_unique<Kite::DDInterface>(&app);
  Kite::DDInterface& display = *app.displayInterface;
  display.mIs3D = threeD;
  if (window == nullptr || display.Init(window, true) != Kite::DDInterface::RESULT_OK) {
    state.SkipWithError("no display");
  } else {
    // The first frame makes the textures and tables the images keep; it is
    // left out of the timing, as a game draws many frames of the same pictures.
    draw(display.GetScreenImage());
    display.Redraw(nullptr);
    for (auto _ : state) {
      draw(display.GetScreenImage());
      benchmark::DoNotOptimize(display.Redraw(nullptr));
    }
  }
}

enum class Level { day, night, menu, menu_card };

// Game time played before the frames are drawn (the day level's customers
// have come and lie in their lounges, the night's lights have settled), and
// the game's step between two frames, five seconds of play a run.
constexpr float kDaySeconds = 40.0f, kNightSeconds = 10.0f, kStepSeconds = 0.02f;
constexpr int kFramesPerRun = 250;

// The shipped game on a fixture of the screens tests, its frames drawn whole and presented.
template <class Fixture>
class RealGame : public Fixture {
 public:
  RealGame() {
    this->UsePackedGameWithoutThreads();
  }
  ~RealGame() override { this->TearDown(); }
  RealGame(const RealGame&) = delete;
  RealGame& operator=(const RealGame&) = delete;
  void TestBody() override {}

  // One step of the game.
  virtual void Step() = 0;
  // Whether the game is still in the state measured.
  virtual bool Running() const = 0;

  // The display asked for, its textures and tables made by a first few frames; false where it cannot be had.
  bool Show(bool threeD) {
    if (this->app->Is3DAccelerated() != threeD) this->app->ChangeScreenMode(true, threeD, false);
    for (int i = 0; i < 3; ++i) Frame();
    return this->app->Is3DAccelerated() == threeD;
  }
  // Every widget drawn and the frame presented; false where nothing was presented.
  bool Frame() {
    const int presented = this->app->presentCount;
    this->app->widgetManager->MarkAllDirty();
    this->PresentFrame();
    return this->app->presentCount != presented;
  }
};

// The game with one level of driftwood-cove running on a desktop over the whole screen.
class RealLevel : public RealGame<screens_test::SearchDesktopFixture> {
 public:
  explicit RealLevel(Level level) {
    StartGame();
    // The game keeps no copy of what it presents; the screens tests do.
    platform::direct3d_driver().keep_presented_pictures = false;
    const bool day = level == Level::day;
    corva::kite::application_config().set<bool>("game/@user_emulator_enabled", day);
    corva::tidewell::logic::config_keys::game_user_emulator_enabled.sync();
    ChooseLevel(day ? screens_test::LevelId{"driftwood-cove", 0} : screens_test::night_level);
    AwaitLevelPictures();
    platform::crt_srand(1);  // the same frame at every run
    if (day) {
      MakeDesktop();
      root.set_dimensions({1024, 768});
      desktop->set_position({0, 0});
      desktop->set_dimensions(root.dimensions());
      desktop->start_level();
    } else {
      MakeSearchDesktop();
      searching->start_level();
      searching->start_search_level();
    }
    app->widgetManager->AddWidget(&root.widget());
    for (float played = 0; played < (day ? kDaySeconds : kNightSeconds); played += kStepSeconds) Step();
  }

  void Step() override {
    if (desktop)
      desktop->do_update(kStepSeconds);
    else
      searching->do_update(kStepSeconds);
  }
  bool Running() const override { return completed == 0 && failed == 0; }

 private:
  // The level's pictures loaded as the game screen awaits them, by the loads' own updates: the
  // application's updates would end this game, which shows no screen.
  void AwaitLevelPictures() {
    corva::tidewell::core::SessionStateControllerBase& loads = *session().state_controller();
    loads.load_static_obstacles_map_image();
    for (int i = 0; i < 10000 && !loads.is_ready(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      loads.update(0.001f);
    }
  }
};

// The game started as the program starts it, run to its main menu (whose background animation plays:
// clouds and surf) and left there, with a player named or under the first start's card that asks for a
// name; a step is the application's update.
class RealMenu : public RealGame<screens_test::OwnScreenTest> {
 public:
  explicit RealMenu(bool named) : named_(named) {
    Start();
    platform::direct3d_driver().keep_presented_pictures = false;  // as the level's
    if (named) {
      app->profiles()->add(std::make_shared<corva::tidewell::core::Profile>("Marina"));
      corva::tidewell::core::Session& session = screens().session_controller()->session();
      session.set_current_profile(app->profiles()->find("Marina"));
      session.reset_current_profile();
    }
    // The loading screen loads a slice at every drawn frame.
    RunUntil([this] { return Running(); }, 20000, true);
    Settle();
  }

  void Step() override { Tick(); }
  bool Running() const override {
    const auto& stack = screens().stack();
    if (stack.empty() || dynamic_cast<corva::tidewell::gui::MainMenuScreen*>(stack.front()) == nullptr) return false;
    return named_ || dynamic_cast<corva::tidewell::gui::NewPlayerScreen*>(stack.back()) != nullptr;
  }

 private:
  bool named_;
};

// One game at a time lives in the process, and none beside the synthetic frames' application.
std::unique_ptr<::testing::Test> current_game;

// Each run starts its game afresh, so that both displays draw the same moments.
template <class Game>
void RunRealFrames(benchmark::State& state, std::unique_ptr<Game> made, bool threeD) {
  Game& game = *made;
  current_game = std::move(made);
  if (!game.Show(threeD)) {
    state.SkipWithError("the display could not be made");
    return;
  }
  for (auto _ : state) {
    CALLGRIND_TOGGLE_COLLECT;
    state.PauseTiming();
    game.Step();
    state.ResumeTiming();
    const bool presented = game.Frame();
    CALLGRIND_TOGGLE_COLLECT;
    if (!presented) state.SkipWithError("the frame was not presented");
  }
  if (!game.Running()) state.SkipWithError("the game left the state measured while it was measured");
}

void BM_RealFrame(benchmark::State& state, Level level, bool threeD) {
  current_game.reset();
  if (level == Level::menu || level == Level::menu_card)
    RunRealFrames(state, std::make_unique<RealMenu>(level == Level::menu), threeD);
  else
    RunRealFrames(state, std::make_unique<RealLevel>(level), threeD);
}

void BM_Frame(benchmark::State& state, bool threeD) {
  current_game.reset();
  HeadlessWindow headless("D3DBench", L"Frame", kWidth, kHeight);
  Kite::KiteAppBase& app = *headless.app;
  auto opaque = Sprite(app, 48, 0xFF2060A0u, 0xFFE0C040u);
  auto translucent = Sprite(app, 40, 0x80FF2020u, 0x4020FF20u);
  RunFrames(state, app, headless.window, threeD,
            [&](Kite::Image* screen) { DrawFrame(screen, *opaque, *translucent); });
  opaque.reset();
  translucent.reset();
  app.displayInterface.reset();
}

void BM_BeachFrame(benchmark::State& state, bool threeD) {
  current_game.reset();
  HeadlessWindow headless("D3DBench", L"Beach", kBeachWidth, kBeachHeight);
  Kite::KiteAppBase& app = *headless.app;
  auto art = std::make_unique<BeachArt>(app);
  RunFrames(state, app, headless.window, threeD, [&](Kite::Image* screen) { DrawBeachFrame(screen, *art); });
  art.reset();
  app.displayInterface.reset();
}

BENCHMARK_CAPTURE(BM_Frame, direct3d, true)->Name("Ours/Frame3D")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, software, false)->Name("Software/Frame")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BeachFrame, direct3d, true)->Name("Ours/Beach3D_1024")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BeachFrame, software, false)->Name("Software/Beach_1024")->Unit(benchmark::kMillisecond);

// A real level's run of frames on one display, under its name.
void RegisterRealFrames(const char* name, Level level, bool threeD) {
  benchmark::RegisterBenchmark(name, BM_RealFrame, level, threeD)
      ->Iterations(kFramesPerRun)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  RegisterRealFrames("Ours/DayLevel3D", Level::day, true);
  RegisterRealFrames("Software/DayLevel", Level::day, false);
  RegisterRealFrames("Ours/NightLevel3D", Level::night, true);
  RegisterRealFrames("Software/NightLevel", Level::night, false);
  RegisterRealFrames("Ours/MainMenu3D", Level::menu, true);
  RegisterRealFrames("Software/MainMenu", Level::menu, false);
  RegisterRealFrames("Ours/MainMenuCard3D", Level::menu_card, true);
  RegisterRealFrames("Software/MainMenuCard", Level::menu_card, false);
  const std::string frames = "/iterations:" + std::to_string(kFramesPerRun);
  const int result = RunWithRatios(argc, argv,
                                   {{"Ours/Frame3D", "Software/Frame"},
                                    {"Ours/Beach3D_1024", "Software/Beach_1024"},
                                    {"Ours/DayLevel3D" + frames, "Software/DayLevel" + frames},
                                    {"Ours/NightLevel3D" + frames, "Software/NightLevel" + frames},
                                    {"Ours/MainMenu3D" + frames, "Software/MainMenu" + frames},
                                    {"Ours/MainMenuCard3D" + frames, "Software/MainMenuCard" + frames}});
  // The game ends while the engine's statics still live.
  current_game.reset();
  return result;
}
