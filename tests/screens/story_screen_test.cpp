// The story screen: the story found in the language folder first, the
// waiting screen while the animation loads, the phrases in their time windows
// with their fonts kept inside the fonts folder, the ways a story ends (once),
// the next story, and a story that cannot play.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "animation/Animation.hpp"
#include "animation/TransformationController.hpp"
#include "animation/animation_files.hpp"
#include "core/Profile.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/TextRenderControl.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/TextSpotProp.hpp"
#include "corva/kite/screens/phrase_file.hpp"
#include "engine/SysFont.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/StoryAnimations.hpp"
#include "gui/screens/FontLoader.hpp"
#include "gui/screens/ScreenChangeLoadingScreen.hpp"
#include "gui/screens/StoryScreen.hpp"
#include "platform/window_messages.hpp"
#include "screens/own_screen_fixture.hpp"
#include "support/TempFolder.hpp"

namespace {

using corva::kite::TextRenderControl;
using corva::tidewell::gui::FontLoader;
using corva::tidewell::gui::ScreenChangeLoadingScreen;
using corva::tidewell::gui::StoryAnimations;
using corva::tidewell::gui::StoryScreen;
using Phrase = TextRenderControl::ComicsPhrase;

// An animation file whose play time is the given number of seconds: one
// named transformation whose track runs that long.
std::string animation_lasting(float seconds) {
  // Both keys hold the same position, so nothing moves; the time of the second key alone gives the
  // length, for example 3.0f for a three-second story.
  corva::RefPtr<corva::g::LinearVector3Track> track(new corva::g::LinearVector3Track());
  track->add_key({{0, 0, 0}, 0.0f});
  track->add_key({{0, 0, 0}, seconds});
  corva::kite::a3d::Animation animation;
  animation.controllers()["clock"].set_position_track(track);
  return corva::kite::a3d::animation_file(animation);
}

// The id is the path of a text node in story_content's texts: "root/stories/hello" yields "Hello,
// beach!". The rectangle covers x 100 to 499 and y 100 to 159, which the drawing test relies on
// when it looks for lit pixels.
std::shared_ptr<Phrase> phrase(const std::string& id, float start, float end, const std::string& font = "") {
  auto made = std::make_shared<Phrase>();
  made->id = id;
  made->start = start;
  made->end = end;
  made->font = font;
  made->colour = "255 255 255";
  made->position = {100, 100};
  made->dimensions = {400, 60};
  return made;
}

// The pixels of the rectangle that are not black.
int lit_pixels(Kite::MemoryImage& frame, int left, int top, int width, int height) {
  // The mask drops the alpha byte, so opaque black counts as unlit. Nothing is clipped: the
  // rectangle has to lie inside the frame, or the index leaves the buffer.
  const std::uint32_t* bits = frame.GetBits();
  int lit = 0;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) lit += (bits[y * frame.GetWidth() + x] & 0xFFFFFF) != 0 ? 1 : 0;
  }
  return lit;
}

// The story covers the whole 1024 by 768 window, so positions in the frame and in the story agree.
// The texts are the ones the phrase ids point to.
screens_test::Content story_content() {
  screens_test::Content content;
  content.language_properties =
      "<story position=\"0; 0\" dimensions=\"1024; 768\"><info-string position=\"10; 10\" dimensions=\"300; 20\"/>"
      "</story>";
  content.common_properties = "<story><top-animation path=\"stories/top.a3d\"/></story>";
  content.texts = "<stories><hello text=\"Hello, beach!\"/><bye text=\"See you\"/></stories>";
  return content;
}

class StoryScreenTest : public screens_test::OwnScreenTest {
 protected:
  void SetUp() override {
    StartWith(story_content());
    auto player = std::make_shared<corva::tidewell::core::Profile>("Marina");
    profiles().add(player);
    session().set_current_profile(player);
    // The file that the common properties name as "stories/top.a3d", without the data folder. It
    // is written here so that it exists before a test shows its story.
    WriteData("data/stories/top.a3d", animation_lasting(5.0f));
  }

  void WriteData(const std::string& path, const std::string& bytes) {
    test_support::write_file(world.file(path), bytes);
  }

  void WritePhrases(const std::string& path, const TextRenderControl::Phrases& phrases) {
    WriteData(path, corva::kite::phrase_file_bytes(phrases, {}));
  }

  // Pushes the story as its creators do; the handler counts, and pops the
  // story unless asked to leave it. The test holds the screen too, so that
  // it outlives its pop.
  StoryScreen& Show(const std::string& story_id, const std::string& next_id = "", bool pop_on_finish = true) {
    std::shared_ptr<StoryScreen> story = corva::tidewell::gui::create_story_screen(screens(), story_id);
    // The handler is set before the screen is changed, because a story without a file finishes on
    // activation, inside the Tick below; set later, it would miss that call.
    story->set_on_finish([this, pop_on_finish] {
      ++finishes;
      if (pop_on_finish) screens().pop_screen();
    });
    // Also given before the change, so the screen knows its successor from its first update.
    if (!next_id.empty()) story->set_next_story(next_id);
    shown.push_back(story);
    controller->change_screen(story);
    Tick();
    return *story;
  }

  // Loads through the same shared StoryAnimations that the story asks, so a later Show finds the
  // animation ready. The ASSERT macros leave just this helper when they fail, not the calling
  // test.
  void Preload(const std::string& path) {
    StoryAnimations::instance()->load(path);
    for (int i = 0; i < 50 && !StoryAnimations::instance()->is_loaded(path); ++i) Tick();
    ASSERT_TRUE(StoryAnimations::instance()->is_loaded(path));
  }

  // Ticks until the comic plays; false when it never came. With threads off
  // (the fixture's configuration) a story loads within an update or two.
  bool TickUntilComic(const StoryScreen& story) {
    // The limit of 100 ticks turns a story that never loads into a false result instead of an
    // endless loop.
    for (int i = 0; i < 100 && story.comic() == nullptr; ++i) Tick();
    return story.comic() != nullptr;
  }

  // Searches the whole stack and not just its top, so a waiting screen left behind under another
  // screen is found too.
  bool WaitingScreenOnStack() const {
    for (auto* screen : screens().stack())
      if (dynamic_cast<ScreenChangeLoadingScreen*>(screen) != nullptr) return true;
    return false;
  }

  // A click anywhere: the story goes on at the release.
  void ClickStory() {
    Click(500, 400);
    Tick();
  }

  // Counts the calls for all stories a test shows, so an expected 1 also rules out a second call.
  int finishes = 0;
  // Shared pointers keep the references returned by Show valid when the vector grows: the pointers
  // may move, the screens do not.
  std::vector<std::shared_ptr<StoryScreen>> shown;
};

TEST_F(StoryScreenTest, AStoryInBothFoldersIsTheLanguageFoldersAndOneInNeitherFinishesWhenShown) {
  WriteData("data/stories/both.a3d", animation_lasting(1.0f));
  WriteData("data-en/stories/both.a3d", animation_lasting(1.0f));
  WriteData("data/stories/common.a3d", animation_lasting(1.0f));
  // Built without being pushed: the constructor already resolves the path, so no activation or
  // tick is needed to read it.
  StoryScreen both(screens(), "stories/both.a3d");
  EXPECT_EQ(both.story_path(), "data-en/stories/both.a3d");
  StoryScreen common(screens(), "stories/common.a3d");
  EXPECT_EQ(common.story_path(), "data/stories/common.a3d");

  StoryScreen& missing = Show("stories/none.a3d");
  EXPECT_EQ(missing.story_path(), "");
  EXPECT_EQ(finishes, 1) << "a story naming no file ends on activation";
  // One more tick, to see that a story which has already finished starts neither a comic nor a
  // wait.
  Tick();
  EXPECT_EQ(missing.comic(), nullptr);
  EXPECT_FALSE(WaitingScreenOnStack());
}

TEST_F(StoryScreenTest, WhileTheAnimationLoadsTheWaitingScreenIsShownAndThenPopped) {
  WriteData("data/stories/one.a3d", animation_lasting(3.0f));
  StoryScreen& story = Show("stories/one.a3d");
  Tick();
  EXPECT_NE(top<ScreenChangeLoadingScreen>(), nullptr) << "the waiting screen above the story";
  ASSERT_TRUE(TickUntilComic(story));
  // The comic can exist while the waiting screen is still on the stack; this tick lets that screen
  // leave before the top is checked.
  Tick();
  EXPECT_EQ(screens().top_screen(), &story);
  EXPECT_FALSE(WaitingScreenOnStack());
  EXPECT_EQ(finishes, 0);
}

TEST_F(StoryScreenTest, AStoryAlreadyLoadedNeverShowsTheWaitingScreen) {
  WriteData("data/stories/one.a3d", animation_lasting(3.0f));
  Preload("data/stories/one.a3d");
  StoryScreen& story = Show("stories/one.a3d");
  // The check comes before the tick, so the first round sees the state right after Show, where a
  // brief waiting screen would otherwise slip by.
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(WaitingScreenOnStack());
    Tick();
  }
  EXPECT_NE(story.comic(), nullptr);
}

TEST_F(StoryScreenTest, PhrasesBesideAnAnimationOfAnyExtensionShowInTheirTimeWindows) {
  WriteData("data/stories/beach-day.scene", animation_lasting(3.0f));
  // The phrase file is named after the animation without its extension: beach-day.scene goes with
  // beach-day_phrases.bin. The second phrase ends at -1, before its start at 1, which means that
  // it has no end.
  WritePhrases("data/stories/beach-day_phrases.bin",
               {phrase("root/stories/hello", 0.3f, 0.8f), phrase("root/stories/bye", 1.0f, -1.0f)});
  StoryScreen& story = Show("stories/beach-day.scene");
  ASSERT_TRUE(TickUntilComic(story));
  TextRenderControl& comic = *story.comic();
  ASSERT_EQ(comic.phrase_texts().size(), 2u);

  const auto shown = [&](std::size_t i) { return comic.phrase_texts()[i]->spot().is_visible(); };
  // Leaves 0.05 s on both sides of an edge unchecked, since the exact tick of a change is not
  // fixed. For the edge at 0.3, times between 0.25 and 0.35 are skipped.
  const auto near = [](float t, float edge) { return t > edge - 0.05f && t < edge + 0.05f; };
  int checked = 0;
  // Stops at 2.5 s, short of the 3 s animation, so the comic is still playing whenever the phrases
  // are read.
  while (comic.time() < 2.5f && finishes == 0) {
    const float t = comic.time();
    if (!near(t, 0.3f) && !near(t, 0.8f)) {
      EXPECT_EQ(shown(0), t >= 0.3f && t < 0.8f) << t;
    }
    if (!near(t, 1.0f)) {
      EXPECT_EQ(shown(1), t >= 1.0f) << "a phrase ending before its start stays; " << t;
    }
    ++checked;
    Tick();
  }
  // Without this count, a story that finished at once would leave the loop unchecked and the test
  // would still pass.
  EXPECT_GT(checked, 50);
  EXPECT_EQ(comic.phrase_texts()[1]->spot().text(), L"See you");
}

TEST_F(StoryScreenTest, AShownPhraseIsDrawnOnTheBlackStory) {
  WriteData("data/stories/one.a3d", animation_lasting(3.0f));
  WritePhrases("data/stories/one_phrases.bin", {phrase("root/stories/hello", 0.5f, 1.0f)});
  StoryScreen& story = Show("stories/one.a3d");
  ASSERT_TRUE(TickUntilComic(story));
  Tick();
  // The whole window is counted: the phrase starts at 0.5 s, so a lit pixel here would come from
  // something other than the phrase.
  EXPECT_EQ(lit_pixels(DrawFrame(), 0, 0, 1024, 768), 0) << "before the phrase's time only black";
  while (story.comic()->time() < 0.7f) Tick();
  Kite::MemoryImage& frame = DrawFrame();
  // A low threshold instead of an exact count, so the result does not hang on the shapes of the
  // glyphs.
  EXPECT_GT(lit_pixels(frame, 100, 100, 400, 60), 20) << "the phrase in its rectangle";
  // Rows 200 to 767, the window below the phrase, whose rectangle ends at row 159.
  EXPECT_EQ(lit_pixels(frame, 0, 200, 1024, 568), 0);
  while (story.comic()->time() < 1.2f) Tick();
  // At 1.2 s the phrase is past its end at 1.0 but the animation runs to 3.0, so the black comes
  // from the phrase's end and not from the story's.
  EXPECT_EQ(lit_pixels(DrawFrame(), 0, 0, 1024, 768), 0) << "and gone after its end";
}

TEST_F(StoryScreenTest, PhraseFontsComeFromTheFontsFolderOnlyAndOthersFallBackToTheDefault) {
  WriteData("data/stories/one.a3d", animation_lasting(3.0f));
  WriteData("data/Gui/Fonts/title.txt", "");
  // This file really exists where "../outside.txt" leads from the fonts folder, so the fallback
  // expected below is due to the name and not to a missing file.
  WriteData("data/Gui/outside.txt", "");
  WritePhrases("data/stories/one_phrases.bin",
               {phrase("root/stories/hello", 0.0f, 1.0f, "title.txt"),
                phrase("root/stories/hello", 0.0f, 1.0f, "../outside.txt"),
                phrase("root/stories/hello", 0.0f, 1.0f, "missing.txt"), phrase("root/stories/hello", 0.0f, 1.0f, "")});
  StoryScreen& story = Show("stories/one.a3d");
  ASSERT_TRUE(TickUntilComic(story));
  TextRenderControl& comic = *story.comic();
  ASSERT_EQ(comic.phrase_texts().size(), 4u);
  const auto font_of = [&](std::size_t i) { return comic.phrase_texts()[i]->spot().font(); };
  // Needed before the comparisons: with no default font, a phrase without a font would equal it
  // and the fallback checks would prove nothing.
  ASSERT_NE(comic.default_font(), nullptr);
  EXPECT_NE(font_of(0), nullptr);
  EXPECT_NE(font_of(0), comic.default_font().get()) << "the font file of the fonts folder";
  EXPECT_EQ(font_of(1), comic.default_font().get()) << "a name leaving the fonts folder is refused";
  EXPECT_EQ(font_of(2), comic.default_font().get()) << "a missing font does not end the story";
  EXPECT_EQ(font_of(3), comic.default_font().get());
  EXPECT_EQ(finishes, 0);
}

TEST_F(StoryScreenTest, TheFontLoaderKeepsWhatLoadedAndLooksForAMissingFontAgain) {
  // The test makes the fallback itself, so comparing pointers tells whether a font was loaded or
  // replaced.
  auto fallback = std::make_shared<Kite::SysFont>(Kite::gAppBase, "DejaVu Sans", 12, 0, false, false, false);
  FontLoader fonts(fallback);
  // Asked before the file exists. Had the loader remembered this miss, the same name would still
  // give the fallback after the file is written.
  EXPECT_EQ(fonts.load_font("late.txt"), fallback);
  WriteData("data/Gui/Fonts/late.txt", "");
  const auto late = fonts.load_font("late.txt");
  EXPECT_NE(late, fallback) << "a missing font is not kept";
  EXPECT_EQ(fonts.load_font("late.txt"), late) << "a loaded one is";
  WriteData("data/Gui/Fonts/sub/inner.txt", "");
  EXPECT_NE(fonts.load_font("sub/inner.txt"), fallback);
}

// The table takes both slashes as separators and refuses a part that is empty, "." or "..", so
// "sub//x.txt" and "sub/" fail while "..title.txt" passes, its dots being just the start of a
// name. A leading slash or a drive letter fails as well.
TEST(FontNames, OnlyPathsInsideTheFolderPass) {
  const struct {
    const char* name;
    bool inside;
  } cases[] = {
      {"title.txt", true},
      {"sub/title.txt", true},
      {"sub\\title.txt", true},
      {"..title.txt", true},
      {"", false},
      {"../x.txt", false},
      {"..\\x.txt", false},
      {"sub/../../x.txt", false},
      {"/etc/x", false},
      {"\\x.txt", false},
      {"c:x.txt", false},
      {"./x.txt", false},
      {"sub//x.txt", false},
      {"sub/", false},
      {"..", false},
  };
  for (const auto& c : cases) EXPECT_EQ(corva::tidewell::gui::is_name_inside_folder(c.name), c.inside) << c.name;
}

TEST_F(StoryScreenTest, AClickEndsThePlayingStoryButNotOneStillLoading) {
  WriteData("data/stories/one.a3d", animation_lasting(3.0f));
  // Loads ahead of the story's keep it waiting for a few updates.
  for (const char* other : {"data/stories/a.a3d", "data/stories/b.a3d", "data/stories/c.a3d"})
    StoryAnimations::instance()->load(other);
  // This load queues behind the three others, which leaves time to send input before the comic
  // exists.
  StoryScreen& story = Show("stories/one.a3d");
  Tick();
  ASSERT_NE(top<ScreenChangeLoadingScreen>(), nullptr);
  ClickStory();
  Key(platform::VK_SPACE);
  // Proves that the click and the key really came during loading; with a comic already there, the
  // next check would say nothing about waiting.
  ASSERT_EQ(story.comic(), nullptr);
  EXPECT_EQ(finishes, 0) << "no comic, nothing to end";
  ASSERT_TRUE(TickUntilComic(story));
  Tick();

  // Sent first, while the comic plays and accepts input, so the click after it accounts for the
  // single finish.
  Key(platform::VK_RETURN);
  Tick();
  EXPECT_EQ(finishes, 0) << "only the space bar and the mouse end it";
  ClickStory();
  EXPECT_EQ(finishes, 1);
}

TEST_F(StoryScreenTest, TheSpaceBarEndsTheStory) {
  WriteData("data/stories/one.a3d", animation_lasting(3.0f));
  StoryScreen& story = Show("stories/one.a3d");
  ASSERT_TRUE(TickUntilComic(story));
  Tick();  // input waits while the waiting screen leaves the stack
  Key(platform::VK_SPACE);
  Tick();
  EXPECT_EQ(finishes, 1);
}

TEST_F(StoryScreenTest, TheHandlerRunsOnceEvenWhileTheScreenStays) {
  WriteData("data/stories/short.a3d", animation_lasting(0.2f));
  // With false the handler counts but does not pop, so the finished story stays on the stack and
  // the input below can still reach it.
  StoryScreen& story = Show("stories/short.a3d", "", false);
  ASSERT_TRUE(TickUntilComic(story));
  // Runs on well past the 0.2 s animation, giving a repeated call at its end the time to show up.
  for (int i = 0; i < 30; ++i) Tick();
  EXPECT_EQ(finishes, 1) << "the end of the comic, once";
  ClickStory();
  Key(platform::VK_SPACE);
  Tick();
  EXPECT_EQ(finishes, 1) << "a pop still pending must not be asked for again";
}

TEST_F(StoryScreenTest, TheNextStoryPlaysAloneAfterTheComicAndEndsTheScreen) {
  WriteData("data/stories/one.a3d", animation_lasting(0.3f));
  WriteData("data/stories/two.a3d", animation_lasting(0.5f));
  StoryScreen& story = Show("stories/one.a3d", "stories/two.a3d");
  ASSERT_TRUE(TickUntilComic(story));
  TextRenderControl& comic = *story.comic();
  // A parent means the comic is still attached to the screen. The loop below waits for it to be
  // detached, which marks the change to the next story.
  EXPECT_NE(comic.parent(), nullptr);
  int ticks = 0;
  while (comic.parent() != nullptr && ticks++ < 100) Tick();
  EXPECT_EQ(comic.parent(), nullptr) << "the comic leaves when its animation ends";
  EXPECT_EQ(finishes, 0) << "the next story plays first";
  // Finishing now takes the second animation's 0.5 s, and the handler is expected once for both
  // stories together.
  for (int i = 0; i < 100 && finishes == 0; ++i) Tick();
  EXPECT_EQ(finishes, 1);
}

TEST_F(StoryScreenTest, AClickDuringTheNextStoryEndsItAtOnce) {
  WriteData("data/stories/one.a3d", animation_lasting(0.2f));
  // Five seconds, far longer than the ticks that follow the change, so the finish can come from
  // the click and not from the animation's own end.
  WriteData("data/stories/two.a3d", animation_lasting(5.0f));
  StoryScreen& story = Show("stories/one.a3d", "stories/two.a3d");
  ASSERT_TRUE(TickUntilComic(story));
  // The comic is still returned after it has left the screen, so its parent can be asked for
  // without a null check.
  for (int i = 0; i < 100 && story.comic()->parent() != nullptr; ++i) Tick();
  ASSERT_EQ(story.comic()->parent(), nullptr);
  ClickStory();
  EXPECT_EQ(finishes, 1);
}

TEST_F(StoryScreenTest, AStoryWhoseAnimationCannotBeReadEndsInsteadOfHoldingThePlayer) {
  WriteData("data/stories/broken.a3d", "not an animation");
  StoryScreen& story = Show("stories/broken.a3d");
  // A comic is made even for an unreadable animation, so the wait is the usual one; with nothing
  // to play, it ends on the next tick.
  ASSERT_TRUE(TickUntilComic(story));
  Tick();
  EXPECT_EQ(finishes, 1);
  EXPECT_FALSE(WaitingScreenOnStack());
}

}  // namespace
