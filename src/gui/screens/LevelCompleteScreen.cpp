/*
 * Builds the card shown after a level: a column of earnings that fades in row by row, a mission
 * view and two buttons. The constructor turns the statistics into rows once. After that, each
 * calculate() advances the fade through Impl::update and on_draw paints what has been reached,
 * while the animations are painted through a child control. With the gold time the column goes on
 * to an expert line and bonuses, and the medal and the tutorial action wait for that line. Without
 * it, hints about the gold time follow the finished column and the replay button is visible.
 */
#include "gui/screens/LevelCompleteScreen.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "animation/AnimationRender.hpp"
#include "core/Session.hpp"
#include "core/TutorialManager.hpp"
#include "core/data_paths.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/config_keys.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/PropertyHolder.hpp"
#include "corva/kite/screens/FakeDrawingControl.hpp"
#include "corva/kite/screens/ImageSpot.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/TextSpotProp.hpp"
#include "engine/Color.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/controls/MissionViewBase.hpp"
#include "gui/controls/TutorialSubjects.hpp"
#include "gui/controls/TutorialViewerController.hpp"
#include "gui/screens/LevelStatistics.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "gui/screens/button_alone_on_card.hpp"
#include "gui/common/gui_utils.hpp"
#include "gui/screens/level_card_mission_view.hpp"

namespace corva::tidewell::gui {

namespace {

// Root of the skin paths used here: rows, buttons, animations and the mission view's place are
// looked up beneath it.
const std::string skin_id = "root/level-complete";
// Used on both sides: show_medal() announces this action, and the subject callback answers only to
// the same string.
const std::string tutorial_action = "level-complete-activated";

// A row fades in from transparent in a third of a second.
constexpr float row_appear_speed = 3.0f;

// Widens char by char without decoding, so it suits plain ASCII only, such as the digits
// tuning_number() passes.
std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Minutes and seconds, as "2:05".
std::wstring clock_text(int seconds) {
  // Minutes are not split into hours: 125 gives "2:05" and 3600 gives "60:00".
  const int minutes = seconds / 60, rest = seconds % 60;
  return std::to_wstring(minutes) + (rest < 10 ? L":0" : L":") + std::to_wstring(rest);
}

// Up to nine significant digits, as the tuning figures are compared by hand.
std::wstring tuning_number(float value) {
  // The longest "%.9g" output of a float, such as "-1.23456789e-38", is well within 32 chars. Nine
  // significant digits are enough to tell any two different floats apart.
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return wide(text);
}

// Scales the colour's own alpha rather than replacing it, so a half-transparent skin colour never
// fades in beyond its half. The result is truncated: 255 at 0.5 becomes 127.
Kite::Color with_opacity(Kite::Color color, float opacity) {
  color.alpha = static_cast<int>(static_cast<float>(color.alpha) * opacity);
  return color;
}

}  // namespace

// Holds the card's state and controls. The closures made here capture its address, so it has to
// stay where it was built; the screen owns it through a pointer.
class LevelCompleteScreen::Impl {
 public:
  // One line of the result column: a text (whose look and place the skin
  // gives) or a picture, fading in.
  struct Row {
    std::unique_ptr<kite::TextSpotProp> text;
    // The full colour the fade is computed from. The spot itself holds the faded colour, which
    // cannot serve as the base for the next frame.
    Kite::Color text_color;
    std::unique_ptr<kite::ImageSpot> image;
    // Tied to the image spot, which lives on the heap and so keeps its address when the row vector
    // grows. Being declared after the image, it is destroyed before it.
    std::shared_ptr<properties::PropertyHolder> holder;
    float opacity = 0;

    // Takes dt in seconds: at 0.1 s a frame the opacity goes 0.3, 0.6, 0.9 and is then capped at
    // 1. A dt of 0 applies the present opacity, which makes a new row transparent.
    void update(float dt) {
      opacity = std::min(1.0f, opacity + row_appear_speed * dt);
      if (text) text->spot().set_color(with_opacity(text_color, opacity));
      if (image) image->set_color(with_opacity(Kite::Color(255, 255, 255, 255), opacity));
    }
    // The cap in update() sets exactly 1.0, so the comparison is reliably met.
    bool is_finished() const { return opacity >= 1.0f; }
    void draw(Kite::Graphics& g) const {
      if (text) text->spot().draw(&g);
      if (image) image->draw(&g);
    }
  };

  // Reads the statistics only while it runs and keeps no reference to them. The parameter is moved
  // into the mission member first, so the body has to use the member.
  Impl(LevelCompleteScreen& screen, const LevelStatistics& statistics, std::shared_ptr<logic::MissionBase> level_mission)
      : screen(screen),
        ok(screen.control(), skin_id + "/ok", "root/text-buttons/menu", skin_id + "/ok"),
        replay(screen.control(), skin_id + "/replay", "root/text-buttons/menu", skin_id + "/replay"),
        mission(std::move(level_mission)) {
    // The buttons look the handlers up at the click, so handlers set after construction, or
    // replaced later, take effect.
    ok.set_on_click([this] { run(continue_handler); });
    replay.set_on_click([this] { run(replay_handler); });
    replay.set_visible(!statistics.is_gold_time());
    if (statistics.is_gold_time()) show_button_alone_on_card(screen.control(), ok);
    mission_view = make_level_card_mission_view(screen.control(), screen.session_controller().session(),
                                                mission_view_level_complete, skin_id, mission);
    add_rows(statistics);
    drawing.set_position({0, 0});
    drawing.set_dimensions(screen.control().dimensions());
    drawing.set_draw_function([this](Kite::Graphics* g) { draw_animations(*g); });
    screen.control().add_child(drawing);
    // The medal's animation is loaded only with the gold time, the one case in which update() can
    // reach show_medal().
    if (statistics.is_gold_time()) load_animation(*medal, "/medal-animation");
    load_animation(salute, "/salute-animation");
    if (kite::config_keys::debug_tunning_mode_enabled.value()) add_tuning_texts(statistics);
    tell_tutorial_subjects();
  }

  // A balloon that outlives the card asks it nothing more.
  ~Impl() { *tutorial_subjects = TutorialSubjects{}; }

  // The card's hint leaves the results, the day's task and the buttons in
  // view, and points at Continue.
  void tell_tutorial_subjects() {
    // Without an installed viewer the subjects stay empty and are registered nowhere.
    const auto viewer = TutorialViewerController::installed_in(screen.session_controller().session().tutorial_manager());
    if (!viewer) return;
    tutorial_subjects->subject = [this](const std::string& action, const logic::Obj*) {
      return action == tutorial_action ? std::vector<TutorialSubjects::Box>{screen_box(ok)}
                                       : std::vector<TutorialSubjects::Box>{};
    };
    // Every one of them is what the card is there to show.
    tutorial_subjects->targets = [this] { return tutorial_targets(); };
    // A copy of the same callback, so both lists are worked out alike, afresh at each call.
    tutorial_subjects->essentials = tutorial_subjects->targets;
    // The rows, the task and the buttons fill the card: the balloon stands
    // under Continue, past the card's edge.
    tutorial_subjects->crowded_card(screen.control(), {0, 0, screen.screen_system().screen_width(),
                                                       screen.screen_system().screen_height()});
    viewer->add_card_subjects(tutorial_subjects);
  }

  // Lists rows and hints whatever their opacity, so places still transparent are already kept in
  // view. A hidden replay button is left out.
  std::vector<TutorialSubjects::Box> tutorial_targets() const {
    std::vector<TutorialSubjects::Box> targets{screen_box(ok), mission_row()};
    if (replay.is_visible()) targets.push_back(screen_box(replay));
    for (const std::vector<Row>* column : {&rows, &hints})
      for (const Row& row : *column) {
        if (row.text) targets.push_back(screen_box(screen.control(), row.text->spot()));
        if (row.image) targets.push_back(screen_box(screen.control(), *row.image));
      }
    return targets;
  }

  // The band of the card that holds the day's task, on the screen.
  TutorialSubjects::Box mission_row() const {
    // The skin gives the band relative to the card, so the card's screen position is added: a card
    // at (100, 50) and a band at (20, 300) give (120, 350).
    kite::Skin& skin = *kite::properties_skin();
    const math::Point2<int> card = screen.control().absolute_position();
    const math::Point2<int> at = skin.position(skin_id + "/mission-row");
    return {{card.x + at.x, card.y + at.y}, skin.dimensions(skin_id + "/mission-row")};
  }

  // The order of the calls is the order of appearance. Money and experience are added even when
  // zero, so the column is never empty, which update() relies on when it calls rows.back().
  void add_rows(const LevelStatistics& statistics) {
    add_earning("money", statistics.money_earned());
    // The level's finish reward is part of that money: the card names it.
    if (statistics.finish_money != 0) add_earning("finish-money", statistics.finish_money, false);
    add_earning("experience", statistics.experience_earned());
    if (!statistics.is_gold_time()) return add_gold_hint(statistics);
    add_text_row("/expert-description", rows);
    expert_row_end = static_cast<int>(rows.size());
    add_earning("bonus-money", statistics.bonus_money);
    add_earning("bonus-experience", statistics.expert_experience);
  }

  // A description, its picture and the figure; a part of the earning above
  // it has no picture.
  void add_earning(const std::string& name, std::int32_t value, bool with_picture = true) {
    add_text_row("/" + name + "-description", rows);
    if (with_picture) add_image_row("/" + name + "-image", rows);
    // The returned reference is used at once, before another row can move the vector's contents.
    add_text_row("/" + name, rows).text->spot().set_text(std::to_wstring(value));
  }

  // Without the gold time, the medal still to win beside what gold needs (the level's gold time) and,
  // where the level took time, the time it took: apart from the result column, they appear after it.
  void add_gold_hint(const LevelStatistics& statistics) {
    // A level with no positive gold time gets no hints at all, not even the medal picture.
    if (!(statistics.gold_time > 0)) return;
    add_image_row("/medal-to-win", hints);
    // Whole seconds that keep the two apart: a time a fraction past the gold time is shown past it.
    add_hint("/gold-needed", L"%gold_time%", static_cast<int>(std::floor(statistics.gold_time)));
    // With a gold time of 90.4 and a time of 90.6 the card reads 1:30 and 1:31; rounding both down
    // would show 1:30 twice.
    if (statistics.time > 0) add_hint("/your-time", L"%time%", static_cast<int>(std::ceil(statistics.time)));
  }

  // The wording comes from the skin, with the key in it replaced by the clock text, so
  // translations can place the time where they need it.
  void add_hint(const std::string& suffix, const std::wstring& key, int seconds) {
    Row& line = add_text_row(suffix, hints);
    line.text->spot().set_text(kite::skin()->text_with_substitutions(skin_id + suffix, {{key, clock_text(seconds)}}));
  }

  // The returned reference is valid only until the next row is added to the same column, since
  // growth may move the rows.
  Row& add_text_row(const std::string& suffix, std::vector<Row>& column) {
    const std::string path = skin_id + suffix;
    Row& row = column.emplace_back();
    // The place and size are the common skin's, the font and colour the language's.
    row.text = std::make_unique<kite::TextSpotProp>(&screen.control(), path, path, kite::common_property_manager_id,
                                                    kite::lang_property_manager_id);
    // Must be read before update(0), which writes a colour with zero alpha into the spot; taken
    // afterwards, the row would stay invisible for good.
    row.text_color = row.text->spot().color();
    row.update(0);
    return row;
  }

  void add_image_row(const std::string& suffix, std::vector<Row>& column) {
    const std::string path = skin_id + suffix;
    kite::Skin& skin = *kite::properties_skin();
    Row& row = column.emplace_back();
    row.image = std::make_unique<kite::ImageSpot>();
    row.image->set_image(std::shared_ptr<Kite::Image>(skin.node_image(path)));
    row.image->set_dimensions(skin.dimensions(path));
    row.holder = create_spot_position_holder(*row.image, {0, 0}, path, kite::common_property_manager_id);
    row.update(0);
  }

  // A skin without a path leaves the renderer without an animation, and draw_animations() then
  // passes over it.
  void load_animation(kite::a3d::AnimationRender& render, const std::string& suffix) {
    kite::Skin& skin = *kite::properties_skin();
    const std::string path = skin.value(skin_id + suffix, "path", "");
    if (!path.empty()) render.set_animation(skin.get_a3d_animation(core::data_path(path)));
  }

  // These figures stand outside the rows: they do not fade, and they are drawn from the first
  // frame.
  void add_tuning_texts(const LevelStatistics& statistics) {
    mission_time = make_tuning_text("/mission_time", statistics.time);
    gold_time = make_tuning_text("/gold_time", statistics.gold_time);
  }

  std::unique_ptr<kite::TextSpotProp> make_tuning_text(const std::string& suffix, float value) {
    const std::string path = skin_id + suffix;
    auto text = std::make_unique<kite::TextSpotProp>(&screen.control(), path, path, kite::lang_property_manager_id,
                                                     kite::common_property_manager_id);
    text->spot().set_text(tuning_number(value));
    return text;
  }

  // Moves on by at most one row a frame, so a long frame finishes the current row but does not
  // skip the next ones. Each row takes about a third of a second, so nine rows up to the expert
  // line bring the medal after roughly three seconds.
  void update(float dt) {
    if (mission_view) mission_view->refresh(dt);
    const int last_row = static_cast<int>(rows.size()) - 1;
    if (current_row < last_row && rows[static_cast<std::size_t>(current_row)].is_finished()) {
      ++current_row;
      // Without the gold time expert_row_end is -1 and never matches. With it the match happens
      // once, since current_row only grows.
      if (current_row == expert_row_end) show_medal();
    }
    for (int i = 0; i <= current_row && i <= last_row; ++i) rows[static_cast<std::size_t>(i)].update(dt);
    // Rows not yet reached keep opacity 0, so a finished last row means the whole column is shown.
    // The hints then fade in together, not one by one.
    if (rows.back().is_finished())
      for (Row& hint : hints) hint.update(dt);
    salute.update(dt);
    // The medal's clock stands still until it is shown, whereas the salute runs from the first
    // frame.
    if (medal_shown) medal->update(dt);
  }

  // Reached only with the gold time, so a card without it never announces the tutorial action.
  void show_medal() {
    medal_shown = true;
    screen.session_controller().session().show_tutorial_action(tutorial_action);
  }

  void draw(Kite::Graphics& g) const {
    const int last_row = static_cast<int>(rows.size()) - 1;
    for (int i = 0; i <= current_row && i <= last_row; ++i) rows[static_cast<std::size_t>(i)].draw(g);
    // Drawn from the start as well, but with zero alpha until the column is complete.
    for (const Row& hint : hints) hint.draw(g);
    if (mission_time) mission_time->spot().draw(&g);
    if (gold_time) gold_time->spot().draw(&g);
  }

  void draw_animations(Kite::Graphics& g) {
    if (salute.has_animation()) salute.render(g);
    if (medal_shown && medal->has_animation()) medal->render(g);
  }

  // An empty handler is accepted and does nothing. Static, so that on_escape() can call it too.
  static void run(const Handler& handler) {
    // A copy, so that a handler that replaces itself is not destroyed while it runs.
    if (const Handler copy = handler) copy();
  }

  LevelCompleteScreen& screen;
  Handler continue_handler;
  Handler replay_handler;
  kite::StringPushButton ok;
  kite::StringPushButton replay;
  std::shared_ptr<logic::MissionBase> mission;
  // Filled only during construction; later only the opacity and colour of the rows change.
  std::vector<Row> rows;
  std::vector<Row> hints;  // the medal to win and what gold needs, without the gold time
  // Index of the row now fading in; the ones before it are finished. It stops at the last row.
  int current_row = 0;
  // The number of rows up to and including the expert line; -1 without one.
  int expert_row_end = -1;
  bool medal_shown = false;
  std::shared_ptr<kite::a3d::AnimationRender> medal = std::make_shared<kite::a3d::AnimationRender>();
  kite::a3d::AnimationRender salute;
  // May be null, in which case the card runs without it.
  std::shared_ptr<MissionViewBase> mission_view;
  kite::FakeDrawingControl drawing;
  std::unique_ptr<kite::TextSpotProp> mission_time;
  std::unique_ptr<kite::TextSpotProp> gold_time;
  // Shared with the tutorial viewer, which may hold it longer than the card lives; the destructor
  // therefore empties its callbacks, which capture this.
  std::shared_ptr<TutorialSubjects> tutorial_subjects = std::make_shared<TutorialSubjects>();
};

// Impl is built after the modal base but before this constructor's body, so it may use the base's
// control and systems, which it does at once.
LevelCompleteScreen::LevelCompleteScreen(ScreenSystem& system, const LevelStatistics& statistics,
                                         std::shared_ptr<logic::MissionBase> mission)
    : BasicModalScreen(system, skin_id), impl_(std::make_unique<Impl>(*this, statistics, std::move(mission))) {
  set_fader_enabled(false);
}

// Defined here because deleting Impl through its unique_ptr needs the complete type.
LevelCompleteScreen::~LevelCompleteScreen() = default;

void LevelCompleteScreen::set_continue_handler(Handler handler) { impl_->continue_handler = std::move(handler); }

void LevelCompleteScreen::set_replay_handler(Handler handler) { impl_->replay_handler = std::move(handler); }

void LevelCompleteScreen::calculate() {
  BasicModalScreen::calculate();
  // Frame time comes in milliseconds, while the fades and animations count in seconds.
  impl_->update(static_cast<float>(screen_system().frame_time_ms()) / 1000.0f);
}

void LevelCompleteScreen::on_draw(Kite::Graphics& g) {
  // The base draws first, so that the rows land on top of it.
  BasicModalScreen::on_draw(g);
  impl_->draw(g);
}

// Escape does the same as the Continue button, even while rows are still fading in.
void LevelCompleteScreen::on_escape() { Impl::run(impl_->continue_handler); }

kite::StringPushButton& LevelCompleteScreen::ok_button() const { return impl_->ok; }

kite::StringPushButton& LevelCompleteScreen::replay_button() const { return impl_->replay; }

// Counts picture rows as well, but not the hints.
int LevelCompleteScreen::row_count() const { return static_cast<int>(impl_->rows.size()); }

int LevelCompleteScreen::current_row() const { return impl_->current_row; }

// Does not wait for the hints, which only begin to fade in at this point.
bool LevelCompleteScreen::is_column_shown() const { return impl_->rows.empty() || impl_->rows.back().is_finished(); }

std::wstring LevelCompleteScreen::row_text(int row) const {
  // Indexes include pictures: 0 is the money description, 1 its picture and 2 the figure. A row
  // out of range throws std::out_of_range, a negative one too, as it turns into a huge size_t. A
  // picture gives an empty string.
  const Impl::Row& found = impl_->rows.at(static_cast<std::size_t>(row));
  return found.text ? found.text->spot().text() : std::wstring();
}

bool LevelCompleteScreen::is_medal_shown() const { return impl_->medal_shown; }

// Gives the lines whether or not they have faded in, and skips the medal picture. Empty with the
// gold time.
std::vector<std::wstring> LevelCompleteScreen::gold_hint() const {
  std::vector<std::wstring> lines;
  for (const Impl::Row& hint : impl_->hints)
    if (hint.text) lines.push_back(hint.text->spot().text());
  return lines;
}

// The card keeps its share of the view; the pointer is null when no view was made.
MissionViewBase* LevelCompleteScreen::mission_view() const { return impl_->mission_view.get(); }

std::unique_ptr<LevelCompleteScreen> create_level_complete_screen(ScreenSystem& system,
                                                                  const LevelStatistics& statistics,
                                                                  std::shared_ptr<logic::MissionBase> mission) {
  return std::make_unique<LevelCompleteScreen>(system, statistics, std::move(mission));
}

}  // namespace corva::tidewell::gui
