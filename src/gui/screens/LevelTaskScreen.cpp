/*
 * Composes the card from the session's current beach and level: their ids pick the description and
 * the picture once, at construction, while the mission view is rebuilt at each showing. In every
 * frame calculate advances the description and the mission view by the frame time, and on_draw
 * paints the description over the base before it offers the first-draw handler its single run. The
 * button and Escape both end in the same close, which only calls the installed handler.
 */
#include "gui/screens/LevelTaskScreen.hpp"

#include <vector>

#include "core/Session.hpp"
#include "core/data_paths.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/StaticImage.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/TextSpotProp.hpp"
#include "corva/kite/properties/PropertyHolder.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/controls/MissionViewBase.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "gui/common/gui_utils.hpp"
#include "gui/screens/level_card_mission_view.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_id = "root/level-task";
const std::string button_style = "root/text-buttons/menu";

}  // namespace

class LevelTaskScreen::Impl {
 public:
  // Runs while the screen's impl_ is not yet set, so it may use what the base class offers but
  // none of the screen's own accessors, which go through impl_.
  Impl(LevelTaskScreen& screen, std::shared_ptr<logic::MissionBase> level_mission)
      : screen(screen),
        mission(std::move(level_mission)),
        ok(screen.control(), skin_id + "/ok", button_style, skin_id + "/ok"),
        description(&screen.control(), skin_id + "/description", skin_id + "/description",
                    kite::lang_property_manager_id, kite::common_property_manager_id),
        picture(screen.control()) {
    ok.set_on_click([this] { close(); });
    const core::Session& session = screen.session_controller().session();
    // For beach "a" and level "b" the label is read from "root/level-task/a/b/@label", the picture
    // from "Gui/Images/LevelTasks/a-b" and its position from "root/level-task/picture/a/b". The
    // ids are joined by a slash in the skin paths but by a hyphen in the file name.
    const std::string level = session.current_beach_id() + "/" + session.current_level_id();
    description.spot().set_text(kite::skin()->text(skin_id + "/" + level + "/@label"));
    show_picture(session.current_beach_id() + "-" + session.current_level_id(), skin_id + "/picture/" + level);
  }

  // A level without a picture file shows none.
  void show_picture(const std::string& file_name, const std::string& position_path) {
    auto image = kite::properties_skin()->get_image(core::data_path("Gui/Images/LevelTasks/" + file_name));
    if (!image) return;
    picture.set_image(std::shared_ptr<Kite::Image>(image));
    // The control takes the image's own size, so the picture is shown unscaled.
    picture.set_dimensions(picture.image_dimensions());
    picture.set_position({0, 0});
    picture_holders.push_back(
        create_control_position_holder(picture, position_path, kite::common_property_manager_id));
  }

  void make_mission_view() {
    // The old view is released first; the assignment alone would keep it alive until the new one
    // had been built.
    mission_view.reset();
    mission_view = make_level_card_mission_view(screen.control(), screen.session_controller().session(),
                                                mission_view_level_task, skin_id, mission);
  }

  void update(float dt) {
    description.update(dt);
    // There is no view before the first showing, or when the card has no mission.
    if (mission_view) mission_view->refresh(dt);
  }

  void first_draw() {
    // A draw without a handler leaves the run pending, so a handler installed later still gets its
    // turn at the next draw.
    if (!first_draw_pending || !first_draw_handler) return;
    // Cleared before the call, so that a draw caused by the handler cannot run it a second time.
    // Nothing sets it again, not even another showing.
    first_draw_pending = false;
    // A copy, since the handler may replace the stored one while it runs.
    const Handler handler = first_draw_handler;
    handler();
  }

  void close() const {
    // A copy, so that a handler that replaces itself is not destroyed while it runs.
    if (const Handler handler = close_handler) handler();
  }

  LevelTaskScreen& screen;
  // Kept for the card's whole life, because each showing builds its view from it anew.
  std::shared_ptr<logic::MissionBase> mission;
  Handler close_handler;
  Handler first_draw_handler;
  bool first_draw_pending = true;
  kite::StringPushButton ok;
  std::shared_ptr<MissionViewBase> mission_view;
  kite::TextSpotProp description;
  kite::StaticImage picture;
  // Declared after the picture they refer to, so they are destroyed before it.
  std::vector<std::shared_ptr<properties::PropertyHolder>> picture_holders;
};

LevelTaskScreen::LevelTaskScreen(ScreenSystem& system, std::shared_ptr<logic::MissionBase> mission)
    : BasicModalScreen(system, skin_id), impl_(std::make_unique<Impl>(*this, std::move(mission))) {
  set_fader_enabled(false);
}

LevelTaskScreen::~LevelTaskScreen() = default;

void LevelTaskScreen::set_close_handler(Handler handler) { impl_->close_handler = std::move(handler); }

void LevelTaskScreen::set_first_draw_handler(Handler handler) { impl_->first_draw_handler = std::move(handler); }

void LevelTaskScreen::on_shown() {
  BasicModalScreen::on_shown();
  impl_->make_mission_view();
}

void LevelTaskScreen::calculate() {
  BasicModalScreen::calculate();
  // The frame time comes in milliseconds and the updates take seconds: 20 ms become 0.02.
  impl_->update(static_cast<float>(screen_system().frame_time_ms()) / 1000.0f);
}

void LevelTaskScreen::on_draw(Kite::Graphics& g) {
  BasicModalScreen::on_draw(g);
  impl_->description.spot().draw(&g);
  // Comes last, so that the card is already painted when the handler runs.
  impl_->first_draw();
}

void LevelTaskScreen::on_escape() { impl_->close(); }

kite::StringPushButton& LevelTaskScreen::ok_button() const { return impl_->ok; }

kite::StaticImage& LevelTaskScreen::picture() const { return impl_->picture; }

kite::TextSpot& LevelTaskScreen::description() const { return impl_->description.spot(); }

MissionViewBase* LevelTaskScreen::mission_view() const { return impl_->mission_view.get(); }

std::unique_ptr<LevelTaskScreen> create_level_task_screen(ScreenSystem& system,
                                                          std::shared_ptr<logic::MissionBase> mission) {
  return std::make_unique<LevelTaskScreen>(system, std::move(mission));
}

}  // namespace corva::tidewell::gui
