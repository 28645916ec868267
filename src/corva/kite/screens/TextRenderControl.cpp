/*
 * Runs a clock that decides which phrase boxes are visible over an animation and which stretch of
 * time repeats. Loading reads phrases and loops and builds one text box per phrase, paired by
 * index. Each update advances the clock and the visible texts, then shows or hides phrases, then
 * handles loops, and moves the animation last. Input does no more than set the released flag,
 * which the loop step reads on a later update. Texts hold plain font addresses, so the fonts are
 * kept in a parallel list that must outlive them.
 */
#include "corva/kite/screens/TextRenderControl.hpp"

#include <algorithm>

#include "animation/AnimationRender.hpp"
#include "corva/kite/PakIFStream.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/screens/Animation3dLoader.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/TextSpotProp.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "corva/kite/screens/events.hpp"
#include "corva/kite/screens/phrase_file.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/SysFont.hpp"
#include "engine/pak_file.hpp"
#include "platform/message_box.hpp"
#include "platform/replace_file.hpp"

namespace corva::kite {

namespace {

std::shared_ptr<Kite::Font> courier_new() {
  return std::make_shared<Kite::SysFont>(Kite::gAppBase, "Courier New", 12, 0, false, false, false);
}

}  // namespace

// The clock is the pair time and previous_time: a loop is entered when its start lies between the
// two. current_loop is an index into loops, -1 for none, and released tells whether that loop may
// be left.
struct TextRenderControl::Impl {
  std::shared_ptr<a3d::AnimationRender> animation;
  std::string file;
  bool released = false;
  bool paused = false;
  PhraseTexts texts;
  // The fonts of the texts, held here too so that no text outlives its font.
  std::vector<std::shared_ptr<Kite::Font>> text_fonts;
  float time = 0.0f;
  float previous_time = 0.0f;
  int current_loop = -1;
  int animation_hidden = 0;
  Phrases phrases;
  Loops loops;
  std::shared_ptr<BaseFontLoader> font_loader;
  std::shared_ptr<Kite::Font> default_font;

  // Phrase i is shown by text i; the developer may add phrases without texts.
  std::size_t paired_count() const { return std::min(phrases.size(), texts.size()); }
  TextSpot& spot(std::size_t i) const { return texts[i]->spot(); }
};

TextRenderControl::TextRenderControl(std::shared_ptr<BaseFontLoader> font_loader) : impl_(std::make_unique<Impl>()) {
  impl_->font_loader = std::move(font_loader);
  impl_->default_font = courier_new();
}

TextRenderControl::TextRenderControl(Control& parent, std::shared_ptr<BaseFontLoader> font_loader,
                                     const std::string& file, std::shared_ptr<Animation3dLoader> animation_loader)
    : Control(parent, "", lang_property_manager_id), impl_(std::make_unique<Impl>()) {
  impl_->font_loader = std::move(font_loader);
  impl_->file = file;
  // With no such file there is no animation, and on_update() then returns before it moves the
  // clock. The phrases are loaded either way.
  if (Kite::PakFileExists(file.c_str()))
    set_animation(animation_loader ? animation_loader->load(file) : toolkit_skin().load_a3d_animation(file));
  load_phrases();
}

// The texts go before the control they belong to.
TextRenderControl::~TextRenderControl() { impl_->texts.clear(); }

EventCatch TextRenderControl::do_catch_event(events::Event& event) {
  return dynamic_cast<events::KeyboardEvent*>(&event) != nullptr ||
         dynamic_cast<events::CursorEvent*>(&event) != nullptr;
}

// A click inside lets the clock run on past the current loop section. The
// cursor is in screen coordinates, so the control's rectangle is too.
EventProcessed TextRenderControl::do_process_event(events::Event& event) {
  // An event that something else has processed does not release the loop. This handler returns
  // false even for a click inside, so the click is not used up here.
  if (event.processed_by() != nullptr) return false;
  const auto* press = dynamic_cast<SelectPressEvent*>(&event);
  if (press == nullptr) return false;
  const Point point = press->position();
  const Point corner = absolute_position();
  // The right and bottom edges lie outside: with the corner at x = 100 and a width of 50, the
  // clicks from 100 to 149 count.
  const Dimensions size = dimensions();
  if (point.x >= corner.x && point.x < corner.x + size.width && point.y >= corner.y &&
      point.y < corner.y + size.height) {
    impl_->released = true;
  }
  return false;
}

void TextRenderControl::on_update(float dt) {
  Impl& d = *impl_;
  if (!d.animation) return;
  if (!d.paused) {
    d.time += dt;
    // Texts are advanced before switch_phrases() runs, so one that appears in this update starts
    // typing with the next. Hidden texts do not advance.
    for (const auto& text : d.texts) {
      if (text->spot().is_visible()) text->update(dt);
    }
  }
  // While the control is invisible the clock still runs. Phrases catch up afterwards because they
  // are compared with the current time, but a loop whose start passed meanwhile is not entered.
  if (is_visible()) {
    switch_phrases();
    enter_loops();
  }
  // Taken after a possible jump back, so that both times equal the loop's start and the jump does
  // not count as entering the loop again.
  d.previous_time = d.time;
  if (!d.paused) d.animation->update(dt);
}

void TextRenderControl::switch_phrases() {
  Impl& d = *impl_;
  for (std::size_t i = 0; i < d.paired_count(); ++i) {
    const ComicsPhrase& phrase = *d.phrases[i];
    TextSpot& spot = d.spot(i);
    // A phrase that ends before it starts stays from its start on.
    if (d.time >= phrase.start && (phrase.start > phrase.end || d.time < phrase.end)) {
      // The appearance restarts just on the change from hidden to visible; doing it at each update
      // would hold the typing at its beginning.
      if (spot.is_visible()) continue;
      spot.set_visible(true);
      d.texts[i]->restart_appearance();
    } else if (d.time >= phrase.end && spot.is_visible()) {
      spot.hide();
    }
  }
}

void TextRenderControl::enter_loops() {
  Impl& d = *impl_;
  for (std::size_t j = 0; j < d.loops.size(); ++j) {
    const ComicsLoop& loop = *d.loops[j];
    // With a start of 2.0, an update from 1.9 to 2.1 enters the loop. If one update crosses
    // several starts, the loop with the highest index wins.
    if (d.previous_time < loop.start && loop.start <= d.time && !d.paused) {
      d.current_loop = static_cast<int>(j);
      d.released = false;
    }
  }
  // Loops replaced by a reload may leave the index beyond them.
  if (d.current_loop < 0 || static_cast<std::size_t>(d.current_loop) >= d.loops.size()) return;
  const ComicsLoop& loop = *d.loops[static_cast<std::size_t>(d.current_loop)];
  // A loop from 2 to 6 found at 6.02 goes back to exactly 2. This sets the clock alone; the
  // animation goes on by dt in on_update(). After a click released stays true, so the clock passes
  // the end until another loop is entered.
  if (d.time >= loop.end && !d.released) d.time = loop.start;
}

void TextRenderControl::on_draw(Kite::Graphics& g) {
  if (impl_->animation_hidden == 0 && impl_->animation) impl_->animation->render(g);
  for (const auto& text : impl_->texts) {
    // A text has no font when its phrase names one that could not be loaded, or names none and
    // there is no default font.
    if (text->spot().font() != nullptr) text->spot().draw(&g);
  }
}

// The control's clock is not touched by a change of animation.
void TextRenderControl::set_animation(std::shared_ptr<a3d::Animation> animation) {
  if (!animation) return;
  auto render = std::make_shared<a3d::AnimationRender>();
  render->set_animation(std::move(animation));
  impl_->animation = std::move(render);
}

const std::shared_ptr<a3d::AnimationRender>& TextRenderControl::animation() const { return impl_->animation; }

void TextRenderControl::load_phrases() {
  // A control made without a file has nothing to load and keeps its texts.
  if (!impl_->file.empty()) load_phrases_from(phrase_file_path(impl_->file));
}

void TextRenderControl::load_phrases_from(const std::string& path) {
  if (Kite::PakFileExists(path.c_str())) {
    // A file that exists but cannot be opened is not copied aside. In every case the texts are
    // built again below, from whatever phrases are now held.
    PakIFStream in(path);
    // A damaged file is copied aside, so that a save cannot lose what it held.
    if (in.is_open() && !read_phrase_file(in, impl_->phrases, impl_->loops)) platform::keep_copy_aside(path);
  }
  build_phrase_texts();
}

bool TextRenderControl::save_phrases(const std::string& path) {
  // The phrase file goes first: if it fails, the language document is not saved either.
  if (!platform::replace_file(path, phrase_file_bytes(impl_->phrases, impl_->loops))) return false;
  toolkit_skin().save_text_document();
  platform::message_box(nullptr, "Saved", "Save", platform::MB_OK);
  return true;
}

// One text per phrase, in place of those of an earlier load, so that text i
// stays the text of phrase i.
void TextRenderControl::build_phrase_texts() {
  Impl& d = *impl_;
  // The texts go before the fonts whose addresses they hold.
  d.texts.clear();
  d.text_fonts.clear();
  for (const auto& phrase : d.phrases) {
    auto text = std::make_shared<TextSpotProp>(this, "", "", lang_property_manager_id, lang_property_manager_id);
    std::shared_ptr<Kite::Font> font = d.default_font;
    if (!phrase->font.empty()) font = d.font_loader ? d.font_loader->load_font(phrase->font) : nullptr;
    TextSpot& spot = text->spot();
    spot.set_font(font.get());
    // A phrase with the id "intro" takes its text from "intro/@text".
    text->set_text_id(phrase->id + "/@text");
    spot.set_position(phrase->position);
    spot.set_dimensions(phrase->dimensions);
    spot.set_align(phrase->align);
    spot.set_rect_alignment_hor(phrase->rect_alignment_hor);
    spot.set_rect_alignment_ver(phrase->rect_alignment_ver);
    spot.set_color(color_from_text(phrase->colour));
    text->set_appearance(phrase->chars_per_step, phrase->step_time);
    text->restart_appearance();
    // Built hidden; switch_phrases() shows it once the clock reaches its start.
    spot.hide();
    d.texts.push_back(std::move(text));
    // An empty font is stored as well, which keeps the two lists in step.
    d.text_fonts.push_back(std::move(font));
  }
}

void TextRenderControl::restart() {
  impl_->released = false;
  impl_->current_loop = -1;
  // Hidden here because set_time(0) hides just those phrases whose end has been reached.
  for (const auto& text : impl_->texts) text->spot().hide();
  if (impl_->animation) impl_->animation->set_time(0.0f);
  set_time(0.0f);
}

void TextRenderControl::set_time(float t) {
  Impl& d = *impl_;
  d.time = t;
  // Setting both times means that a seek does not cross any loop's start. The current loop and the
  // released flag stay as they are; restart() clears them first.
  d.previous_time = t;
  for (std::size_t i = 0; i < d.paired_count(); ++i) {
    const ComicsPhrase& phrase = *d.phrases[i];
    TextSpot& spot = d.spot(i);
    // At t equal to a phrase's start a hidden phrase is left alone here, and the next
    // switch_phrases() shows it with its appearance restarted.
    if (phrase.end <= t && spot.is_visible())
      spot.hide();
    else if (phrase.start < t && t < phrase.end && !spot.is_visible())
      spot.set_visible(true);
  }
  if (d.animation) d.animation->set_time(t);
}

float TextRenderControl::time() const { return impl_->time; }
int TextRenderControl::current_loop() const { return impl_->current_loop; }
void TextRenderControl::pause() { impl_->paused = true; }
void TextRenderControl::resume() { impl_->paused = false; }
void TextRenderControl::set_animation_hidden(int hidden) { impl_->animation_hidden = hidden; }
const std::shared_ptr<Kite::Font>& TextRenderControl::default_font() const { return impl_->default_font; }

// The caller may edit the list, but texts are built anew by a load alone. Removing an entry from
// the middle pairs the later phrases with their neighbours' texts until then.
TextRenderControl::Phrases& TextRenderControl::phrases() { return impl_->phrases; }
TextRenderControl::Loops& TextRenderControl::loops() { return impl_->loops; }
const TextRenderControl::PhraseTexts& TextRenderControl::phrase_texts() const { return impl_->texts; }

}  // namespace corva::kite
