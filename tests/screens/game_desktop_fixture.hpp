// A resort level's desktop on the packed sample content, made as the game
// screen makes it: a fresh profile, the chosen level opened, the desktop
// built over a bare root control and started.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/CampaignPlayer.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/LevelInfo.hpp"
#include "core/SessionStateControllerBase.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "gui/renderers/BasicRenderer.hpp"
#include "gui/renderers/RendererManager.hpp"
#include "screens/own_screen_fixture.hpp"

namespace screens_test {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;

// The step of the desktop tests' frames, in seconds.
constexpr float frame_time = 0.05f;

// How far a point of the desktop lies from a pixel.
inline float Distance(const corva::math::Point2<float>& a, const corva::math::Point2<int>& b) {
  return std::hypot(a.x - static_cast<float>(b.x), a.y - static_cast<float>(b.y));
}

struct LevelId {
  std::string beach;
  unsigned index;
};

// How a test's parameter shows in its report: "driftwood-cove level 1".
inline void PrintTo(const LevelId& level, std::ostream* out) { *out << level.beach << " level " << level.index + 1; }

class GameDesktopFixture : public OwnScreenTest {
 protected:
  void SetUp() override { UsePackedGameWithoutThreads(); }
  void TearDown() override { desktop.reset(); }

  // With what the loading screen loads before any level (the texts' fonts).
  void StartGame() {
    StartQuietly();
    corva::kite::skin()->load_resources("Common");
    profile = std::make_shared<core::Profile>("Tester");
    profiles().add(profile);
    session().set_current_profile(profile);
    session().init_new_profile(profile);
  }

  std::shared_ptr<core::CampaignPlayer> campaign() const { return profile->find_property<core::CampaignPlayer>(); }

  // The level becomes the current one: the levels before it passed.
  void ChooseLevel(const LevelId& level) {
    session().start_beach(level.beach);
    for (unsigned i = 0; i < level.index; ++i)
      campaign()->set_level_state(level.beach, session().level(level.beach, i).level_id(), core::level_state_passed);
    campaign()->set_level_state(level.beach, session().level(level.beach, level.index).level_id(), core::level_state_open);
    session().set_current_beach(level.beach);
  }

  // The desktop as the game screen makes it, with its obstacles picture asked for.
  void MakeDesktop() {
    session().state_controller()->load_static_obstacles_map_image();
    for (int tick = 0; tick < 500 && !session().state_controller()->is_ready(); ++tick) Tick();
    ASSERT_TRUE(session().state_controller()->is_ready());
    desktop = std::make_unique<gui::GameDesktop>(root, screens().session_controller());
    desktop->set_level_complete_handler([this] { ++completed; });
    desktop->set_level_failed_handler([this] { ++failed; });
  }

  void StartLevel(const LevelId& level) {
    ChooseLevel(level);
    MakeDesktop();
    desktop->start_level();
  }

  // The desktop takes the whole screen, as the game screen gives it.
  void FillTheScreen() {
    root.set_dimensions(screen_size);
    desktop->set_dimensions(screen_size);
  }

  // One frame of the level, watched.
  void Frame(float dt = 0.02f) {
    desktop->do_update(dt);
    watch.after_frame(desktop.get(), dt);
  }

  // Plays frames of 0.05 s until done, for at most the seconds given.
  bool FramesUntil(const std::function<bool()>& done, float limit_seconds) {
    constexpr float step = 0.05f;
    for (float t = 0; t < limit_seconds && !done(); t += step) Frame(step);
    return done();
  }

  std::vector<std::shared_ptr<gui::BasicRenderer>> Renderers() const {
    std::vector<std::shared_ptr<gui::BasicRenderer>> out;
    for (unsigned i = 0; i < desktop->renderer_manager().count(); ++i) out.push_back(desktop->renderer_manager().renderer(i));
    return out;
  }
  template <class T>
  int CountOf() const {
    int n = 0;
    for (const auto& renderer : Renderers()) n += std::dynamic_pointer_cast<T>(renderer) != nullptr;
    return n;
  }

  const corva::kite::Control::Dimensions screen_size{1024, 768};
  corva::kite::Control root;
  std::shared_ptr<core::Profile> profile;
  std::unique_ptr<gui::GameDesktop> desktop;
  LevelWatch watch;
  int completed = 0;
  int failed = 0;
};

}  // namespace screens_test
