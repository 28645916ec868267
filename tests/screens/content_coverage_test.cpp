// The packed content holds everything the screens read: the game runs from
// its program folder through the logos, the loading screen and the main menu
// with its new-player card, then every other screen of the start of the game
// is opened in turn, the pointer passing over each of its controls, while the
// skins tell every value, text, resource and file they were asked for and
// could not give, and the sound loader every sound it found no file for.
// Controls that read their look through property holders register every value
// they read with the property managers, defaults included: a registered value
// that neither skin document holds is a miss too. A default standing in for
// missing content would hide a fault, so any miss fails the test, unless it is
// on the allow-list below, where each entry says why it may be absent.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/app_paths.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/sound/sound_loader.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "engine/Widget.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "gui/screens/ConfirmSavedGameScreen.hpp"
#include "gui/screens/CreditsScreen.hpp"
#include "gui/screens/GameBreakScreen.hpp"
#include "gui/screens/GamePauseScreen.hpp"
#include "gui/screens/LevelCompleteScreen.hpp"
#include "gui/screens/LevelFailedScreen.hpp"
#include "gui/screens/LevelStatistics.hpp"
#include "gui/screens/LevelTaskScreen.hpp"
#include "gui/screens/LoadingScreen.hpp"
#include "gui/screens/LogoScreen.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/MessageBoxScreen.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/OptionsScreen.hpp"
#include "gui/screens/ScreenChangeLoadingScreen.hpp"
#include "gui/screens/SelectPlayerScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "gui/screens/StoryScreen.hpp"
#include "gui/screens/SurveyScreen.hpp"
#include "platform/window_messages.hpp"
#include "screens/support/screens_test_support.hpp"

namespace {

namespace gui = corva::tidewell::gui;
using corva::kite::SkinMiss;
using Miss = std::pair<SkinMiss, std::string>;

// Absences the screens are built for: each is an optional key, text or
// resource whose absence the design gives a meaning to, and which the sample
// content leaves out on purpose. Patterns are whole-name regular expressions.
struct AllowedMiss {
  SkinMiss kind;
  const char* pattern;
};
const AllowedMiss allowed_misses[] = {
    // A screen's background is an animation, a picture file or a picture
    // resource, tried in that order; the animation's key is read first on
    // every screen so that the editor lists it, and screens with a picture
    // background leave it out.
    {SkinMiss::value, "root/[a-z-]+/backgroundA3D-image/@path"},
    // Screens drawn whole by their own animations have no background: the
    // credits film, the story comic, the survey invitation (its picture
    // is looked up by its own name) and the change-screen waiting animation
    // over the screens below it.
    {SkinMiss::resource, "root/(credits|story|survey|change-screen-loading)/background"},
    // A button takes clicks over its whole rectangle unless a mask picture
    // says otherwise; the sample buttons are plain rectangles. The main
    // menu's animated buttons are made without a skin path and placed after.
    {SkinMiss::resource, "(root/[a-z0-9/-]+)?/input_mask"},
    // A text-button style without an active or disabled font draws those
    // states in its normal font, as the sample styles do.
    {SkinMiss::resource, "root/text-buttons/(menu|replay)/(active|disabled)_font"},
    // The player's name is typed over the card's own picture: the edit box
    // has no background of its own.
    {SkinMiss::resource, "root/new-player/edit"},
    // A message-box button's label is first read from the button layout,
    // then always replaced by the question's own label.
    {SkinMiss::text, "root/(message-box|notice-box)/buttons/button-numbers-[0-9]/(ok|cancel|custom)/@label"},
    // Every message box has a hidden third (custom) button; none of the
    // questions shows it, so none has its label or its place.
    {SkinMiss::text, "root/[a-z-]+/custom/@label"},
    {SkinMiss::value, "root/message-box/buttons/button-numbers-[0-9]/custom/@(position|dimensions)"},
    // A notice has only its ok button: the other two are hidden, with no
    // label and no place.
    {SkinMiss::value, "root/notice-box/buttons/button-numbers-1/(cancel|custom)/@(position|dimensions)"},
    {SkinMiss::text, "root/(save-failed|players-kept-aside|players-partly-kept-aside|players-left-in-place|nowhere-to-save|last-level-unsaved)/cancel/@label"},
    // Tuning every control, text and text button reads with a default that
    // is the plain case: one instance of a control, texts shown at once,
    // left and top alignment, a text button without back picture, mask or turn.
    {SkinMiss::value, "root/[a-z0-9/-]+/@multi_instances"},
    {SkinMiss::value, "root/[a-z0-9/-]+/@(chars_per_time|time_appear)"},
    {SkinMiss::value, "root/[a-z0-9/-]+/@(align|rect_alignment_hor|rect_alignment_ver)"},
    {SkinMiss::value, "root/main/logoff/@(back_offset|use_by_mask|back_image|angle)"},
    // Modal screens whose question, notice or comic says it all have no
    // caption: a caption without a rectangle is not drawn, and needs no look
    // or text.
    {SkinMiss::value, "root/(message-box|notice-box|confirm-saved-game|story|game-pause)/caption/@[a-z_]+"},
    {SkinMiss::text, "root/(message-box|notice-box|confirm-saved-game|story|game-pause)/caption"},
    // Once a player logs in, the loader preloads the level's pictures (the
    // items and each beach's static obstacles), which come with the levels'
    // content and are not drawn yet.
    {SkinMiss::file, "data/Gui/(Items|Obstacles)/[a-z-]+"},
    // The story comic's phrase texts have no holder name: the story's phrase
    // file places them and gives their look.
    {SkinMiss::value, "/@[a-z_]+"},
};

// The questions the message box is asked with.
const char* const question_ids[] = {"root/exit-confirmation",   "root/new-game-confirmation",
                                    "root/confirm-replay-beach", "root/confirm-replay-level",
                                    "root/confirm-remove-player", "root/confirm-restart-level",
                                    "root/game-break-confirmation", "root/confirm-skip-level"};
// The notices about the saved files.
const char* const notice_ids[] = {"root/save-failed",          "root/players-kept-aside", "root/players-partly-kept-aside",
                                  "root/players-left-in-place", "root/nowhere-to-save",    "root/last-level-unsaved"};

const char* kind_name(SkinMiss kind) {
  switch (kind) {
    case SkinMiss::value: return "skin value";
    case SkinMiss::text: return "text";
    case SkinMiss::resource: return "resource id";
    case SkinMiss::file: return "file";
  }
  return "?";
}

class ContentCoverageTest : public screens_test::GameTest {
 protected:
  void SetUp() override {
    corva::kite::set_skin_miss_listener([this](SkinMiss kind, const std::string& name) {
      const std::lock_guard<std::mutex> lock(misses_lock);
      misses.emplace(kind, name);
    });
    // A missing sound is a missing file, whichever skin value named it.
    corva::kite::set_sound_miss_listener([this](const std::string& name) {
      const std::lock_guard<std::mutex> lock(misses_lock);
      misses.emplace(SkinMiss::file, name);
    });
    UsePackedGame();
    // Cards take the pointer once they have faded in: at their first frame.
    Configure("screen", "full_screen=\"false\" acceleration_3d=\"false\" fader_speed=\"1000\"");
    Configure("debug", "threads_enabled=\"false\"");
    // Without a profile the main menu shows the new-player card too.
    std::filesystem::remove_all(corva::kite::product_path("saves"));
  }
  void TearDown() override {
    corva::kite::set_skin_miss_listener(nullptr);
    corva::kite::set_sound_miss_listener(nullptr);
  }

  // Runs drawn frames (screens fade in and load only on drawn frames) until
  // the condition holds, at most the given number of frames.
  bool RunUntil(const std::function<bool()>& done, int most_frames) {
    for (int i = 0; i < most_frames && !done(); ++i) Frame();
    return done();
  }
  template <class Screen>
  bool Stacked() const {
    const auto& stack = screens().stack();
    return std::any_of(stack.begin(), stack.end(),
                       [](corva::screens::Screen* screen) { return dynamic_cast<Screen*>(screen) != nullptr; });
  }
  void Frame() {
    DrawFrame();
    app->UpdateAfter(20);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }

  gui::SessionControllerBase& controller() const { return *screens().session_controller(); }

  // Shows the screens over the others, each over the one before, for a few
  // drawn frames once they are on the stack (a screen reads its skin when
  // made, shown and drawn), then takes them off again.
  void Visit(const std::vector<std::shared_ptr<gui::BasicScreen>>& shown) {
    for (const auto& screen : shown) {
      kept.push_back(screen);
      controller().show_modal(screen);
    }
    const auto all_on_stack = [&] {
      return std::all_of(shown.begin(), shown.end(), [&](const auto& screen) { return screens().contains(*screen); });
    };
    ASSERT_TRUE(RunUntil(all_on_stack, 100));
    Frames(4);
    HoverEveryControl(shown.back()->control().widget());
    for (std::size_t i = 0; i < shown.size(); ++i) screens().pop_screen();
    ASSERT_TRUE(RunUntil([&] { return !screens().contains(*shown.front()); }, 100));
  }
  void Visit(const std::shared_ptr<gui::BasicScreen>& screen) { Visit(std::vector{screen}); }

  // The pointer comes over the middle of each control of the screen and
  // leaves it again, so that the buttons load their state sounds.
  void HoverEveryControl(Kite::WidgetContainer& widget) {
    const Kite::Point corner = widget.GetAbsPos();
    MoveMouse(corner.x + widget.width / 2, corner.y + widget.height / 2);
    app->UpdateAfter(20);
    MoveMouse(0, 0);
    app->UpdateAfter(20);
    for (Kite::Widget* child : widget.children) HoverEveryControl(*child);
  }

  // Every value registered with a property manager that neither skin
  // document holds: it was read with its default. Values a property takes
  // from the group it inherits from are not its own.
  void AddRegisteredDefaults() {
    const auto in_documents = [](const std::string& key) {
      return corva::kite::skin()->values().count(key) != 0 ||
             corva::kite::properties_skin()->values().count(key) != 0;
    };
    const std::lock_guard<std::mutex> lock(misses_lock);
    for (corva::kite::KitePropertyManager* manager :
         {corva::kite::common_property_manager(), corva::kite::lang_property_manager()}) {
      for (const auto& entry : manager->groups()) {
        const corva::properties::Properties& group = *entry.second;
        for (const auto& property : group.order()) {
          const std::string key = group.name() + "/@" + property->name();
          if (!property->inherits() && !in_documents(key)) misses.emplace(SkinMiss::value, key);
        }
      }
    }
  }

  // Every miss not on the allow-list, one a line.
  std::string UnexpectedMisses() {
    const std::lock_guard<std::mutex> lock(misses_lock);
    std::ostringstream list;
    for (const Miss& miss : misses)
      if (!Allowed(miss)) list << "  " << kind_name(miss.first) << " " << miss.second << "\n";
    return list.str();
  }
  bool Allowed(const Miss& miss) const {
    for (const AllowedMiss& allowed : allowed_misses)
      if (allowed.kind == miss.first && std::regex_match(miss.second, std::regex(allowed.pattern))) return true;
    return IsLanguageVariantOfLoadedFile(miss);
  }
  // Files are looked for in the language's data folder first (the sample
  // content is English): a variant there is optional as long as the common
  // file loaded.
  bool IsLanguageVariantOfLoadedFile(const Miss& miss) const {
    static const std::string language_folder = "data-en/";
    if (miss.first != SkinMiss::file || miss.second.rfind(language_folder, 0) != 0) return false;
    return misses.count({SkinMiss::file, "data/" + miss.second.substr(language_folder.size())}) == 0;
  }

  std::mutex misses_lock;
  std::set<Miss> misses;
  // The screens stay alive until the application has let them go.
  std::vector<std::shared_ptr<gui::BasicScreen>> kept;
};

TEST_F(ContentCoverageTest, EveryScreenFindsEverythingItReadsInThePackedContent) {
  Start();
  ASSERT_TRUE(RunUntil([this] { return Stacked<gui::LogoScreen>(); }, 10));
  ASSERT_TRUE(RunUntil([this] { return Stacked<gui::LoadingScreen>(); }, 1000));
  ASSERT_TRUE(RunUntil([this] { return Stacked<gui::MainMenuScreen>(); }, 1000));
  ASSERT_TRUE(RunUntil([this] { return Stacked<gui::NewPlayerScreen>(); }, 100))
      << "a first start asks for a player's name";
  Frames(8);

  gui::ScreenSystem& system = screens();
  Visit(gui::create_select_player_screen(system));
  Visit(gui::create_options_screen(system));
  // The questions differ only in their texts, which the box reads when made.
  std::vector<std::shared_ptr<gui::BasicScreen>> questions;
  for (const char* question : question_ids)
    questions.push_back(gui::create_message_box_screen(
        system, question, gui::MessageBoxScreen::button_ok | gui::MessageBoxScreen::button_cancel));
  Visit(questions);
  std::vector<std::shared_ptr<gui::BasicScreen>> notices;
  for (const char* notice : notice_ids)
    notices.push_back(gui::create_message_box_screen(system, notice, gui::MessageBoxScreen::button_ok,
                                                     gui::MessageBoxScreen::notice_look));
  Visit(notices);
  Visit(gui::create_confirm_saved_game_screen(system));
  Visit(gui::create_survey_screen(system));
  Visit(gui::create_screen_change_loading_screen(system, controller().change_screen_context()));

  // The credits read the same files whether they load at once or at their first tick.
  Visit(gui::create_credits_screen(system, true));
  // The story reads its comic and the comic's phrases once it has loaded.
  std::shared_ptr<gui::StoryScreen> story = gui::create_story_screen(system, "Stories/first-day.a3d");
  kept.push_back(story);
  controller().show_modal(story);
  EXPECT_TRUE(RunUntil([&] { return story->comic() != nullptr; }, 200)) << "the sample story plays";
  Frames(4);

  // The first player's name closes the card, and the main menu takes the pointer.
  screens().pop_screen();
  ASSERT_TRUE(RunUntil([this] { return top<gui::NewPlayerScreen>() != nullptr; }, 100));
  HoverEveryControl(top<gui::NewPlayerScreen>()->control().widget());
  for (wchar_t c : std::wstring(L"Marina")) app->Send(platform::WM_CHAR, static_cast<std::uintptr_t>(c), 1);
  Key(platform::VK_RETURN);
  ASSERT_TRUE(RunUntil([this] { return top<gui::MainMenuScreen>() != nullptr; }, 100));
  Frames(2);
  HoverEveryControl(top<gui::MainMenuScreen>()->control().widget());

  // The cards over a level read the player's current level; the complete
  // card reads every row and both animations within the gold time.
  Visit(gui::create_game_pause_screen(system));
  Visit(gui::create_game_break_screen(system));
  Visit(gui::create_level_task_screen(system, nullptr));
  gui::LevelStatistics gold;
  gold.time = 1;
  gold.gold_time = 2;
  Visit(gui::create_level_complete_screen(system, gold, nullptr));
  Visit(gui::create_level_failed_screen(system));

  AddRegisteredDefaults();
  // Both ways of hearing a miss work: absences the design allows were heard.
  EXPECT_EQ(misses.count({SkinMiss::resource, "root/credits/background"}), 1u) << "the skins tell their misses";
  EXPECT_EQ(misses.count({SkinMiss::value, "root/options/music-string/@chars_per_time"}), 1u)
      << "the property managers hold the defaults read";
  EXPECT_EQ(UnexpectedMisses(), "") << "the packed content lacks what these screens read";
}

}  // namespace
