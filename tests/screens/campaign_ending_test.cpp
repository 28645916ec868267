// The campaign's end as the packed game gives it: a player standing before
// Lantern Bay's last day plays it to its end by the program's unattended run
// ("coralvane -autoplay=campaign": the day's automatic player, the screens
// between days passed as a player passes them). After the results card
// comes the ending, the story that closes the campaign, watched to its end:
// every phrase shown in its turn, written in the story's own font. Then the
// main menu, a new campaign for the same player, and the next Play begins
// it on Driftwood Cove's first day.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/BeachDescriptor.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelInfo.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "corva/kite/screens/TextRenderControl.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/TextSpotProp.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/LevelCompleteScreen.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/StoryScreen.hpp"
#include "screens/campaign_stand_fixture.hpp"

namespace screens_test {
namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;
using corva::tidewell::AutomaticPlayMode;

// Far beyond the last day with its card and the ending (updates of 20 ms).
constexpr int run_update_limit = 50 * 60 * 12;
constexpr int ending_phrases = 4;
// The ending's animation plays this long unless a click cuts it short.
constexpr float ending_seconds = 31;

class CampaignEnding : public CampaignStandTest {
 protected:
  // What the player saw of the ending while it was on top.
  struct Ending {
    std::string path;
    bool after_results = false;
    float seconds_played = 0;  // on the comic's clock
    bool animated = false;
    bool own_font = true;
    std::map<std::string, std::wstring> phrases_shown;  // text id -> text
  };

  void Watch(const gui::StoryScreen& story) {
    ending.path = story.story_path();
    ending.after_results = ending.after_results || results_seen;
    const corva::kite::TextRenderControl* comic = story.comic();
    if (comic == nullptr) return;
    ending.animated = comic->animation() != nullptr;
    ending.seconds_played = comic->time();
    for (const auto& text : comic->phrase_texts()) {
      const corva::kite::TextSpot& spot = text->spot();
      if (!spot.is_visible()) continue;
      ending.phrases_shown[text->text_id()] = spot.text();
      ending.own_font = ending.own_font && spot.font() != comic->default_font().get();
    }
  }

  core::CampaignPlayer& campaign() const {
    return *session().current_profile()->find_property<core::CampaignPlayer>();
  }

  Ending ending;
  bool results_seen = false;
};

TEST_P(CampaignEnding, TheLastDayPlayedToItsEndShowsTheEndingAndTheNextPlayBeginsAnew) {
  const std::string first_beach = session().beach_at(0)->id();
  const std::string last_beach = session().beach_at(session().beaches_size() - 1)->id();
  const unsigned last_index = session().levels_size(last_beach) - 1;
  const std::string last_level = session().level(last_beach, last_index).level_id();
  StandBefore({last_beach, last_index});

  const auto run = MakeRun(AutomaticPlayMode::campaign);
  ASSERT_TRUE(Drive(*run, run_update_limit, [&] {
    results_seen = results_seen || top<gui::LevelCompleteScreen>() != nullptr;
    if (const auto* story = top<gui::StoryScreen>()) Watch(*story);
    return false;
  })) << lines.str();
  EXPECT_EQ(lines.str().rfind("Automatic play of " + last_beach + " " + last_level + ": level complete", 0), 0u)
      << lines.str();
  EXPECT_NE(lines.str().find("Automatic play: campaign complete"), std::string::npos) << lines.str();

  // The ending, after the results, played to its end.
  EXPECT_EQ(ending.path, "data/Stories/campaign-complete.a3d");
  EXPECT_TRUE(ending.after_results);
  EXPECT_TRUE(ending.animated) << "its animation loaded";
  EXPECT_GE(ending.seconds_played, ending_seconds) << "watched to its end, not cut short";
  EXPECT_LE(ending.seconds_played, ending_seconds + 0.5f) << "over once played";
  ASSERT_EQ(ending.phrases_shown.size(), static_cast<std::size_t>(ending_phrases));
  for (const auto& [id, text] : ending.phrases_shown) {
    EXPECT_GT(text.size(), 40u) << id << ": a sentence of the language's texts";
    EXPECT_EQ(text.find(L"root/"), std::wstring::npos) << id;
  }
  EXPECT_NE(ending.phrases_shown["root/stories/campaign-complete/phrase-4/@text"].find(L"Driftwood Cove"),
            std::wstring::npos)
      << "the last word says where the next campaign begins";
  EXPECT_TRUE(ending.own_font) << "every phrase in the story's font, none in the fallback";

  // Then the main menu, and the same player on a new campaign.
  ASSERT_NE(top<gui::MainMenuScreen>(), nullptr);
  EXPECT_EQ(session().current_profile()->name(), "Marina");
  EXPECT_EQ(campaign().money(), 0);
  EXPECT_EQ(campaign().beach_state(last_beach), core::beach_state_locked);
  EXPECT_EQ(session().current_beach_id(), first_beach);

  // The next Play: the first day of the first beach.
  top<gui::MainMenuScreen>()->on_play();
  ASSERT_TRUE(FramesUntil([this] { return InALevel() != nullptr; }, 400));
  EXPECT_EQ(session().current_beach_id(), first_beach);
  EXPECT_EQ(session().current_level_id(), session().level(first_beach, 0).level_id());
}

INSTANTIATE_TEST_SUITE_P(Software, CampaignEnding, ::testing::Values(Display::software), DisplayName);

}  // namespace
}  // namespace screens_test
