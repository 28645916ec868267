// A search level's desktop on the packed sample content, made as the game
// screen makes it: a fresh profile, the chosen level opened, the desktop
// built over a bare root control and started.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "gui/desktop/GameDesktopSearching.hpp"
#include "screens/game_desktop_fixture.hpp"

namespace screens_test {

// The night level of the sample campaign: driftwood-cove's third.
inline const LevelId night_level{"driftwood-cove", 2};

class SearchDesktopFixture : public GameDesktopFixture {
 protected:
  void TearDown() override {
    searching.reset();
    if (made_day) SetNight(true);
    GameDesktopFixture::TearDown();
  }

  // The night level as a day level (or back), as the property editor would
  // change its document: the level's descriptor follows at once.
  void SetNight(bool night) {
    const std::string path = "root/levels/driftwood-cove/level-03/settings";
    corva::kite::KitePropertyHolder holder(path, "driftwood-cove-level-03");
    const std::string value = night ? "true" : "false";
    holder.value_text("is_night", value);
    holder.properties()->find_property("is_night")->set_value(value);
    made_day = !night;
  }

  // Placed over the whole screen, as the game screen places it.
  void MakeSearchDesktop() {
    session().state_controller()->load_static_obstacles_map_image();
    for (int tick = 0; tick < 500 && !session().state_controller()->is_ready(); ++tick) Tick();
    ASSERT_TRUE(session().state_controller()->is_ready());
    root.set_dimensions({1024, 768});
    searching = std::make_unique<gui::GameDesktopSearching>(root, screens().session_controller());
    searching->set_position({0, 0});
    searching->set_dimensions(root.dimensions());
    searching->set_level_complete_handler([this] { ++completed; });
    searching->set_level_failed_handler([this] { ++failed; });
  }

  // As the game screen starts a level: both starts, the normal one first.
  void StartSearchLevel(const LevelId& level = night_level) {
    ChooseLevel(level);
    MakeSearchDesktop();
    searching->start_level();
    searching->start_search_level();
  }

  void SearchFrame(float dt = 0.02f) { searching->do_update(dt); }

  bool SearchFramesUntil(const std::function<bool()>& done, float limit_seconds, float step = 0.05f) {
    for (float t = 0; t < limit_seconds && !done(); t += step) SearchFrame(step);
    return done();
  }

  std::unique_ptr<gui::GameDesktopSearching> searching;
  bool made_day = false;
};

}  // namespace screens_test
