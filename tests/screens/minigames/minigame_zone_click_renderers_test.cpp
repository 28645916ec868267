// The zone-click game's extra renderers, told zone changes and updated as
// the game does: the alpha renderer's cross-fade over the so-so zone, the
// sequence renderer's restart on every zone change.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "animation/AnimationRender.hpp"
#include "gui/controllers/MiniGameZoneClickAlphaRenderer.hpp"
#include "gui/controllers/MiniGameZoneClickSequenceRenderer.hpp"
#include "screens/minigames/minigame_test_content.hpp"
#include "screens/own_screen_fixture.hpp"

namespace screens_test {
namespace {

namespace gui = corva::tidewell::gui;
using minigame_test::set_property;

constexpr int none = -1, bad = 0, so_so = 1, good = 2;
const std::string renderer_path = "root/minigames/test-renderers/renderer.00001";

class MiniGameZoneClickRendererTest : public OwnScreenTest {
 protected:
  void SetUp() override {
    UsePackedGameWithoutThreads();
    StartQuietly();
    content.text("MiniGameTest/arrow.a3d", minigame_test::arrow_animation());
    for (const std::string element : {"/spot-bad", "/spot-good", "/bad", "/so-so", "/good"})
      set_property(renderer_path + element, "path", "MiniGameTest/arrow.a3d");
  }

  // One frame of the game: the zone it reached (told when it changed),
  // the update's dt, and the alphas of the bad and good pictures after it.
  struct Step {
    int zone;
    float dt;
    int bad_alpha;
    int good_alpha;
    const char* what;
  };
  void Play(const std::string& interval, const std::vector<Step>& steps) {
    set_property(renderer_path, "so_so_time_interval", interval);
    gui::MiniGameZoneClickAlphaRenderer alpha(renderer_path);
    EXPECT_EQ(alpha.bad_alpha(), 255) << "before any zone";
    EXPECT_EQ(alpha.good_alpha(), 0) << "before any zone";
    int zone = none;
    for (const Step& step : steps) {
      if (step.zone != zone) alpha.zone_changed(std::exchange(zone, step.zone), step.zone);
      alpha.update(step.dt);
      EXPECT_EQ(alpha.bad_alpha(), step.bad_alpha) << "interval " << interval << ", " << step.what;
      EXPECT_EQ(alpha.good_alpha(), step.good_alpha) << "interval " << interval << ", " << step.what;
    }
  }

  minigame_test::ContentWriter content{world.folder.path()};
};

// Over the so-so zone the good picture fades in over the bad one, from the
// elapsed time before each update's dt; in the good zone it stays opaque and
// the bad one keeps its last alpha.
TEST_F(MiniGameZoneClickRendererTest, AlphaCrossFadesFromBadToGoodOverTheSoSoZone) {
  Play("1.0", {{bad, 0.25f, 255, 0, "bad"},
               {so_so, 0.25f, 255, 0, "the first update shows the start of the fade"},
               {so_so, 0.25f, 191, 63, "a quarter"},
               {so_so, 0.5f, 127, 127, "a half"},
               {so_so, 2.0f, 0, 255, "the end, the elapsed time capped at the interval"},
               {good, 0.25f, 0, 255, "good: the faded picture stays invisible"}});
}

TEST_F(MiniGameZoneClickRendererTest, AlphaFadesBackFromGoodAndJumpsWithoutSoSo) {
  Play("1.0", {{good, 0.1f, 255, 255, "good"},
               {so_so, 0.5f, 0, 255, "the start of the fade back"},
               {so_so, 0.1f, 127, 127, "half way back"},
               {bad, 0.1f, 255, 127, "bad opaque again"},
               {good, 0.1f, 255, 255, "straight from bad to good: both opaque"}});
}

TEST_F(MiniGameZoneClickRendererTest, AlphaRunsNoFadeWhenSoSoIsTheFirstZone) {
  Play("1.0", {{so_so, 0.5f, 255, 0, "no previous bad or good zone"}, {so_so, 0.5f, 255, 0, "still none"}});
}

// An interval shorter than a frame ends the fade at the second update; one
// of 0 or less ends it at the first instead of dividing by it.
TEST_F(MiniGameZoneClickRendererTest, AlphaFadesOfShortAndZeroIntervalsEndAtOnce) {
  Play("0.01", {{bad, 0.02f, 255, 0, "bad"}, {so_so, 0.02f, 255, 0, "start"}, {so_so, 0.02f, 0, 255, "end"}});
  for (const std::string interval : {"0", "-1"})
    Play(interval, {{bad, 0.02f, 255, 0, "bad"}, {so_so, 0.02f, 0, 255, "at once"}});
}

TEST_F(MiniGameZoneClickRendererTest, SequenceRestartsTheNewZonesAnimationOnEveryChange) {
  gui::MiniGameZoneClickSequenceRenderer sequence(renderer_path);
  EXPECT_EQ(sequence.current_render(), nullptr) << "nothing before the first zone";
  sequence.update(0.5f);
  sequence.zone_changed(none, bad);
  const auto* bad_render = sequence.current_render();
  ASSERT_NE(bad_render, nullptr);
  sequence.update(0.3f);
  EXPECT_FLOAT_EQ(bad_render->time(), 0.3f);
  sequence.zone_changed(bad, so_so);
  ASSERT_NE(sequence.current_render(), bad_render);
  EXPECT_FLOAT_EQ(sequence.current_render()->time(), 0.0f);
  sequence.update(0.2f);
  sequence.zone_changed(so_so, bad);
  EXPECT_EQ(sequence.current_render(), bad_render);
  EXPECT_FLOAT_EQ(bad_render->time(), 0.0f) << "back in a zone: from the beginning again";
  sequence.zone_changed(bad, none);
  EXPECT_EQ(sequence.current_render(), nullptr);
}

}  // namespace
}  // namespace screens_test
