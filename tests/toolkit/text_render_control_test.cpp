// The text render control: phrases in their time windows, loop sections
// released by a click inside, pausing and seeking, the phrase file beside the
// animation read, reloaded and saved, and the phrases drawn.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "animation/Animation.hpp"
#include "animation/AnimationRender.hpp"
#include "corva/kite/screens/Animation3dLoader.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/TextRenderControl.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/TextSpotProp.hpp"
#include "corva/kite/screens/events.hpp"
#include "corva/kite/screens/phrase_file.hpp"
#include "platform/message_box.hpp"
#include "support/TempFolder.hpp"
#include "toolkit/toolkit_test_support.hpp"

namespace {

using namespace corva::kite;
using namespace toolkit_test;
using display_test::Argb;
using Phrase = TextRenderControl::ComicsPhrase;
using Loop = TextRenderControl::ComicsLoop;
using Animation = corva::kite::a3d::Animation;

// An unknown name yields a null font, which lets tests check phrases that have none.
class FakeFonts : public TextRenderControl::BaseFontLoader {
 public:
  std::shared_ptr<Kite::Font> load_font(const std::string& name) override {
    const auto found = fonts.find(name);
    return found != fonts.end() ? found->second : nullptr;
  }
  std::map<std::string, std::shared_ptr<Kite::Font>> fonts;
};

// Hands out a new, empty animation for whatever name it is given and notes the name. A control
// without an animation therefore never got as far as asking.
class FakeAnimations : public Animation3dLoader {
 public:
  std::shared_ptr<Animation> load(const std::string& file_name) override {
    asked.push_back(file_name);
    return std::make_shared<Animation>();
  }
  std::vector<std::string> asked;
};

// The language skin that counts how often its document was saved.
class SavingSkin : public TestSkin {
 public:
  void save_text_document() override { ++saves; }
  int saves = 0;
};

// Replaces the language skin by the counting one, so texts for these tests must be put into
// language_saved and not into the base fixture's host.
class SavingHost : public TestHost {
 public:
  ToolkitSkin& skin() override { return language_saved; }
  SavingSkin language_saved;
};

// The id also locates the text: the phrase "story/p1" shows what the skin holds under
// "story/p1/@text".
std::shared_ptr<Phrase> phrase(const std::string& id, float start, float end, const std::string& colour = "255 0 0") {
  auto p = std::make_shared<Phrase>();
  p->id = id;
  p->start = start;
  p->end = end;
  p->font = "comic";
  p->colour = colour;
  p->position = {4, 6};
  p->dimensions = {60, 30};
  return p;
}

std::shared_ptr<Loop> loop(float start, float end) { return std::make_shared<Loop>(Loop{start, end}); }

class TextRenderControls : public ToolkitTest {
 protected:
  TextRenderControls() {
    // The host is switched before any control is built, so that texts are read from the saving
    // skin. Its size is copied to keep the screen as the base fixture set it up.
    set_toolkit_host(&saving);
    saving.size = host.size;
    root.control().set_dimensions({160, 120});
    system->push_screen(root);
    system->calculate();
    fonts->fonts["comic"] = font;
    saving.language_saved.texts["story/p1/@text"] = L"Hi there";
    saving.language_saved.texts["story/p2/@text"] = L"Bye";
    // Message boxes are turned into lines of the form "text|caption|type", with "owned " in front
    // if an owner window is given, and answered with OK.
    previous_hook_ = platform::set_message_box_hook([this](void* owner, const char* text, const char* caption,
                                                           unsigned type) {
      boxes.push_back(std::string(owner == nullptr ? "" : "owned ") + text + "|" + caption + "|" +
                      std::to_string(type));
      return platform::IDOK;
    });
  }
  // The hook captures this fixture, so the previous one has to be back before the fixture is gone.
  ~TextRenderControls() override { platform::set_message_box_hook(previous_hook_); }

  // A comic of the animation file `name` in the temporary folder, with that
  // phrase file beside it, placed at (20, 10) and 100 × 100.
  std::unique_ptr<TextRenderControl> Comic(const TextRenderControl::Phrases& phrases,
                                           const TextRenderControl::Loops& loops,
                                           const std::string& name = "story/intro.a3d") {
    // Both files must be on disk before the control is constructed, because it reads them then.
    // The content of the animation file does not matter to the fake loader, but its presence does.
    test_support::write_file(folder.file(name), "animation");
    test_support::write_file(phrase_file_path(folder.file(name)), phrase_file_bytes(phrases, loops));
    auto comic = std::make_unique<TextRenderControl>(root.control(), fonts, folder.file(name), animations);
    comic->set_position({20, 10});
    comic->set_dimensions({100, 100});
    return comic;
  }

  static std::vector<bool> Shown(const TextRenderControl& comic) {
    std::vector<bool> shown;
    for (const auto& text : comic.phrase_texts()) shown.push_back(text->spot().is_visible());
    return shown;
  }

  // Updates in steps of a quarter second.
  static void Advance(TextRenderControl& comic, float seconds) {
    // Rounds to the nearest number of steps, for instance 2.25 seconds to 9. A quarter is exact in
    // binary, so the clock adds up without error and lands right on the starts and ends being
    // tested.
    for (int i = 0; i < static_cast<int>(seconds * 4.0f + 0.5f); ++i) comic.on_update(0.25f);
  }

  SavingHost saving;
  JournalScreen root{*system, "R", journal};
  test_support::TempFolder folder;
  std::shared_ptr<FakeFonts> fonts = std::make_shared<FakeFonts>();
  std::shared_ptr<FakeAnimations> animations = std::make_shared<FakeAnimations>();
  std::unique_ptr<Kite::MemoryImage> glyph = display_test::MakeImage(5, 7, Argb(255, 255, 255, 255));
  std::shared_ptr<display_test::TestFont> font = std::make_shared<display_test::TestFont>(glyph.get());
  std::vector<std::string> boxes;

 private:
  platform::MessageBoxHook previous_hook_;
};

TEST_F(TextRenderControls, PhrasesShowInTheirTimeWindows) {
  // The second ends before it starts: shown from its start on, never hidden.
  auto comic = Comic({phrase("story/p1", 1.0f, 3.0f), phrase("story/p2", 2.0f, 1.0f)}, {});
  ASSERT_NE(comic->animation(), nullptr);
  // A window includes its start and excludes its end: the first phrase is there at 1.0 and gone at
  // 3.0. Times are absolute and must ascend, because the loop advances by the difference to the
  // control's clock.
  const struct {
    float time;
    std::vector<bool> shown;
  } steps[] = {
      {0.5f, {false, false}}, {1.0f, {true, false}}, {2.0f, {true, true}},
      {2.75f, {true, true}},  {3.0f, {false, true}}, {10.0f, {false, true}},
  };
  for (const auto& step : steps) {
    Advance(*comic, step.time - comic->time());
    EXPECT_EQ(Shown(*comic), step.shown) << "at " << step.time;
  }
  EXPECT_FLOAT_EQ(comic->animation()->time(), 10.0f) << "the animation runs on its own clock";
}

// The loop runs from 2 to 4 seconds. On reaching 4 the phrase clock returns to 2 while the
// animation goes on, so the two clocks drift apart until a click inside lets the phrase clock
// pass.
TEST_F(TextRenderControls, ALoopRepeatsUntilAClickInsideReleasesIt) {
  auto comic = Comic({}, {loop(2.0f, 4.0f)});
  Advance(*comic, 2.0f);
  EXPECT_EQ(comic->current_loop(), 0) << "crossing the start arms it";
  Advance(*comic, 2.0f);
  EXPECT_FLOAT_EQ(comic->time(), 2.0f) << "reaching the end sends the clock back";
  EXPECT_FLOAT_EQ(comic->animation()->time(), 4.0f) << "but not the animation";
  MoveMouse(10, 10);  // outside: the control begins at (20, 10)
  Press(10, 10);
  Release(10, 10);
  // Two more seconds end at 4 again, and the clock at 2 shows that the click outside released
  // nothing.
  Advance(*comic, 2.0f);
  EXPECT_FLOAT_EQ(comic->time(), 2.0f);
  // The control covers x from 20 to 119 and y from 10 to 109, so this is its bottom left pixel.
  MoveMouse(20, 109);  // the last row inside
  Press(20, 109);
  Release(20, 109);
  Advance(*comic, 2.25f);
  EXPECT_FLOAT_EQ(comic->time(), 4.25f) << "released, the clock passes the end";
  EXPECT_EQ(comic->current_loop(), 0);
}

TEST_F(TextRenderControls, OnlyAnUnprocessedPressInsideReleases) {
  corva::kite::Input input;
  // The control spans 20 to 120 in x, with 120 itself already outside. Each case uses a new
  // control, since a released loop would spoil the next one.
  const struct {
    const char* what;
    int x, y;
    bool processed_elsewhere;
    bool press;
    bool releases;
  } cases[] = {
      {"press inside", 50, 50, false, true, true},
      {"press on the right edge (half-open)", 120, 50, false, true, false},
      {"processed by another control", 50, 50, true, true, false},
      {"release inside", 50, 50, false, false, false},
  };
  for (const auto& c : cases) {
    auto comic = Comic({}, {loop(1.0f, 2.0f)});
    // Brings the clock to the loop's start, so the loop is active when the event arrives.
    Advance(*comic, 1.0f);
    input.set_cursor({c.x, c.y});
    SelectPressEvent press(input);
    SelectReleaseEvent release(input);
    // The cast gives both branches the common base type, without which the conditional could not
    // yield one reference.
    events::Event& event = c.press ? static_cast<events::Event&>(press) : release;
    if (c.processed_elsewhere) event.set_processed_by(&root.control());
    // Catching depends on the kind of event and not on where it happened, so even the press on the
    // edge is caught.
    EXPECT_TRUE(comic->do_catch_event(event).get()) << c.what;
    EXPECT_FALSE(comic->do_process_event(event).get()) << c.what << ": never reported as processed";
    // From 1.0, a released loop lets the clock reach 2.5. A held one sends it back to 1.0 at the
    // end, and it stands at 1.5.
    Advance(*comic, 1.5f);
    EXPECT_EQ(comic->time() > 2.0f, c.releases) << c.what;
  }
  // Keys are caught too (and release nothing); other events are not.
  auto comic = Comic({}, {});
  KeyPressEvent key(input, 13, false);
  events::Event plain;
  EXPECT_TRUE(comic->do_catch_event(key).get());
  EXPECT_FALSE(comic->do_catch_event(plain).get());
}

TEST_F(TextRenderControls, PausedEverythingStandsStill) {
  auto p = phrase("story/p1", 0.5f, 9.0f);
  // One character per half second leaves the eight of "Hi there" unfinished well past 2 seconds,
  // so the count can still grow after resuming.
  p->chars_per_step = 1;
  p->step_time = 0.5f;
  auto comic = Comic({p}, {});
  Advance(*comic, 1.0f);
  TextSpotProp& text = *comic->phrase_texts()[0];
  // Taken as the reference for the pause, whatever number of characters has appeared by now.
  const int shown = text.shown_count();
  comic->pause();
  Advance(*comic, 3.0f);
  EXPECT_FLOAT_EQ(comic->time(), 1.0f);
  EXPECT_FLOAT_EQ(comic->animation()->time(), 1.0f);
  EXPECT_EQ(text.shown_count(), shown);
  comic->resume();
  comic->on_update(1.0f);
  EXPECT_FLOAT_EQ(comic->time(), 2.0f);
  EXPECT_GT(text.shown_count(), shown);
}

// Seeking sets the visible phrases directly from the new time and takes the animation along,
// unlike the jump back at the end of a loop. Restarting also forgets the current loop, which then
// reads -1.
TEST_F(TextRenderControls, SeekingAndRestarting) {
  auto comic = Comic({phrase("story/p1", 1.0f, 3.0f), phrase("story/p2", 4.0f, 5.0f)}, {loop(0.5f, 1.5f)});
  comic->set_time(2.0f);
  EXPECT_EQ(Shown(*comic), (std::vector<bool>{true, false}));
  EXPECT_FLOAT_EQ(comic->animation()->time(), 2.0f);
  comic->set_time(4.5f);
  EXPECT_EQ(Shown(*comic), (std::vector<bool>{false, true}));
  comic->restart();
  EXPECT_EQ(Shown(*comic), (std::vector<bool>{false, false}));
  EXPECT_FLOAT_EQ(comic->time(), 0.0f);
  EXPECT_EQ(comic->current_loop(), -1);
  // Crosses the loop's start at 0.5 and stops before its end at 1.5.
  Advance(*comic, 1.0f);
  EXPECT_EQ(comic->current_loop(), 0) << "the loop is entered again";
}

TEST_F(TextRenderControls, PhraseTextsTakeThePhrasesLook) {
  // Two things are wrong with this phrase on purpose: its colour has too few numbers and its font
  // name is unknown. It must still get its text spot.
  auto bold = phrase("story/p2", 0.0f, 1.0f, "1 2");
  bold->font = "unknown";
  auto comic = Comic({phrase("story/p1", 0.0f, 1.0f, "10 20 30 40"), bold, phrase("story/p1", 0.0f, 1.0f, "7 8 9")}, {});
  ASSERT_EQ(comic->phrase_texts().size(), 3u);
  const TextSpot& first = comic->phrase_texts()[0]->spot();
  EXPECT_EQ(first.text(), L"Hi there");
  EXPECT_EQ(first.font(), font.get());
  EXPECT_EQ(first.position(), (corva::math::Point2<int>{4, 6}));
  EXPECT_EQ(first.dimensions(), (corva::math::Dimensions2<int>{60, 30}));
  // The numbers are red, green, blue and alpha; the third phrase below leaves out the alpha and
  // gets 255.
  EXPECT_EQ(first.color(), Kite::Color(10, 20, 30, 40));
  // Building the texts shows none of them, not even a phrase that starts at 0; that takes an
  // update or a seek.
  EXPECT_FALSE(first.is_visible());
  const TextSpot& second = comic->phrase_texts()[1]->spot();
  EXPECT_EQ(second.color(), Kite::Color(0, 0, 0, 255)) << "two numbers leave it black";
  EXPECT_EQ(second.font(), nullptr) << "a font the loader does not know";
  EXPECT_EQ(comic->phrase_texts()[2]->spot().color(), Kite::Color(7, 8, 9, 255));

  // A free control gives phrases without a font name its default font.
  TextRenderControl free_control(fonts);
  free_control.phrases() = {phrase("story/p1", 0.0f, 1.0f)};
  free_control.phrases()[0]->font.clear();
  // No such file exists, so the phrase entered by hand stays in place and the call builds the text
  // for it.
  free_control.load_phrases_from(folder.file("none_phrases.bin"));
  ASSERT_EQ(free_control.phrase_texts().size(), 1u);
  EXPECT_NE(free_control.phrase_texts()[0]->spot().font(), nullptr);
}

TEST_F(TextRenderControls, ThePhraseFileLiesBesideTheAnimationFile) {
  // A name with an extension, one without, and one whose only dot is in a folder name, where
  // cutting at the last dot would damage the path.
  for (const std::string name : {"story/intro.a3d", "story/intro", "story/v1.2/intro"}) {
    auto comic = Comic({phrase("story/p1", 0.0f, 1.0f)}, {loop(1.0f, 2.0f)}, name);
    EXPECT_EQ(comic->phrases().size(), 1u) << name;
    EXPECT_EQ(comic->loops().size(), 1u) << name;
    EXPECT_EQ(animations->asked.back(), folder.file(name));
  }
}

// The animation file is missing, so the loader is not even asked, and without an animation the
// update leaves the clock at 0.
TEST_F(TextRenderControls, WithoutItsFilesAComicHasNothingToPlay) {
  TextRenderControl comic(root.control(), fonts, folder.file("story/missing.a3d"), animations);
  EXPECT_EQ(comic.animation(), nullptr);
  EXPECT_TRUE(animations->asked.empty());
  EXPECT_TRUE(comic.phrases().empty());
  EXPECT_TRUE(comic.phrase_texts().empty());
  comic.on_update(1.0f);
  EXPECT_FLOAT_EQ(comic.time(), 0.0f) << "no clock without an animation";
}

TEST_F(TextRenderControls, ReloadingReplacesTheTextsAndADamagedFileChangesNothing) {
  auto comic = Comic({phrase("story/p1", 0.0f, 1.0f), phrase("story/p2", 0.0f, 1.0f)}, {loop(1.0f, 2.0f)});
  const std::string path = phrase_file_path(folder.file("story/intro.a3d"));
  // Loading the unchanged file again must give 2 texts and not 4, which shows that the old ones
  // are replaced and not added to.
  comic->load_phrases();
  EXPECT_EQ(comic->phrase_texts().size(), 2u);
  test_support::write_file(path, phrase_file_bytes({phrase("story/p2", 0.0f, 1.0f)}, {}));
  comic->load_phrases();
  ASSERT_EQ(comic->phrase_texts().size(), 1u);
  EXPECT_EQ(comic->phrase_texts()[0]->text_id(), "story/p2/@text");
  EXPECT_TRUE(comic->loops().empty());

  // The first 30 bytes of a valid file, so reading starts well and then runs out of data.
  const std::string damaged = phrase_file_bytes({phrase("story/p1", 0.0f, 1.0f)}, {}).substr(0, 30);
  test_support::write_file(path, damaged);
  comic->load_phrases();
  // The phrase from the last good file is still there, so the content is replaced only after a
  // whole file has been read. The damaged bytes are found under the same name with ".bad" added.
  ASSERT_EQ(comic->phrases().size(), 1u);
  EXPECT_EQ(comic->phrases()[0]->id, "story/p2");
  EXPECT_EQ(comic->phrase_texts().size(), 1u);
  EXPECT_EQ(test_support::read_file(path + ".bad"), damaged) << "kept aside for the developer";
}

TEST_F(TextRenderControls, SavingWritesThePhrasesAndTheTextsAtOnce) {
  auto comic = Comic({phrase("story/p1", 1.0f, 3.0f)}, {loop(2.0f, 4.0f)});
  // The phrases are changed through the control's own list, one edited and one added, so the saved
  // file has to reflect the list as it is now and not as it was loaded.
  comic->phrases()[0]->start = 1.5f;
  comic->phrases().push_back(phrase("story/p3", 5.0f, 6.0f));
  const std::string path = folder.file("saved_phrases.bin");
  ASSERT_TRUE(comic->save_phrases(path));
  // One box without an owner window: its text, its caption and type 0.
  EXPECT_EQ(boxes, (std::vector<std::string>{"Saved|Save|0"}));
  EXPECT_EQ(saving.language_saved.saves, 1);
  EXPECT_EQ(test_support::read_file(path), phrase_file_bytes(comic->phrases(), comic->loops()));

  // A second control reads the file back, which checks the content independently of the byte
  // comparison above.
  TextRenderControl reread(fonts);
  reread.load_phrases_from(path);
  ASSERT_EQ(reread.phrases().size(), 2u);
  EXPECT_FLOAT_EQ(reread.phrases()[0]->start, 1.5f);
  EXPECT_EQ(reread.phrases()[1]->id, "story/p3");
  EXPECT_EQ(reread.phrase_texts().size(), 2u);

  // A folder stands where the file should go: nothing is written or said.
  test_support::make_folder(folder.file("blocked_phrases.bin/inside"));
  // The failure must leave the counts from the first save untouched: still one message box and one
  // saved text document.
  EXPECT_FALSE(comic->save_phrases(folder.file("blocked_phrases.bin")));
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(saving.language_saved.saves, 1);
}

TEST_F(TextRenderControls, DrawsTheShownPhrasesWithAFont) {
  // Three phrases for three outcomes: one is drawn, one has not started by 0.5 seconds, and one is
  // in its window but has no font.
  auto typed = phrase("story/p1", 0.0f, 9.0f, "255 220 0");
  typed->position = {2, 4};
  auto hidden = phrase("story/p2", 5.0f, 9.0f);
  auto fontless = phrase("story/p2", 0.0f, 9.0f);
  fontless->font = "unknown";
  auto comic = Comic({typed, hidden, fontless}, {});
  comic->set_position({10, 20});
  // With the animation hidden, the golden picture depends on the phrases alone.
  comic->set_animation_hidden(1);
  comic->on_update(0.5f);
  // Forgets earlier uses of the font, so that the count below covers the one screen drawn after
  // it.
  font->drawn.clear();
  EXPECT_EQ(display_test::CompareWithGolden("text_render_control_phrases", DrawScreen(), "toolkit"), "");
  ASSERT_EQ(font->drawn.size(), 1u) << "only the shown phrase with a font";
  EXPECT_EQ(font->drawn[0].text, L"Hi there");
}

}  // namespace
