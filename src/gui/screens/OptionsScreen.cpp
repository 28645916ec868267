/*
 * Builds the options dialog in two stages and wires its controls to an OptionsSettings working
 * copy. The constructor makes the buttons and labels and brings the settings in line with the real
 * window; the check boxes and sliders are made later, by a callback handed to the resource group,
 * which calculate() keeps updating. From then on a toggle or slider change goes into the settings
 * and straight on to apply(), so nothing is left to store on closing. Both stages work on the one
 * Impl, whose member order also fixes the order of teardown.
 */
#include "gui/screens/OptionsScreen.hpp"

#include <array>

#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/screens/ImageCheckButton.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/Slidebar.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/TextSpotProp.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "corva/kite/sound/sound_loader.hpp"
#include "gui/screens/CreditsScreen.hpp"
#include "gui/screens/OptionsSettings.hpp"
#include "gui/screens/ScreenResourceGroup.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SessionControllerBase.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_id = "root/options";
const std::string button_style = "root/text-buttons/menu";

// In the order they are drawn.
enum Label { music_label, sound_label, custom_cursors_label, full_screen_label, label_count };
// Indexed by Label, so the paths must stand in the enum's order. A new label needs an entry here
// and its own make_label call at the same position in the Impl constructor.
constexpr const char* label_paths[label_count] = {"root/options/music-string", "root/options/sound-string",
                                                  "root/options/custom-cursors-string",
                                                  "root/options/full-screen-string"};

// The file named by the common skin, under the data root.
std::string measuring_sound_path() { return kite::toolkit_properties_skin().path(skin_id + "/measuring-sound"); }

kite::TextSpotProp make_label(kite::ScreenControl& root, Label label) {
  return kite::TextSpotProp(&root, label_paths[label], label_paths[label], kite::lang_property_manager_id,
                            kite::common_property_manager_id);
}

}  // namespace

class OptionsScreen::Impl {
 public:
  // The callback given to resources captures this and reads settings, which is declared, and so
  // constructed, before it.
  explicit Impl(OptionsScreen& screen)
      : screen(screen),
        settings(screen.screen_system()),
        ok(screen.control(), skin_id + "/ok", button_style, skin_id + "/ok"),
        credits(screen.control(), skin_id + "/credits", button_style, skin_id + "/credits"),
        labels{make_label(screen.control(), music_label), make_label(screen.control(), sound_label),
               make_label(screen.control(), custom_cursors_label), make_label(screen.control(), full_screen_label)},
        resources(*screen.screen_system().resource_manager(), "Options", [this] { build_option_controls(); }) {
    // Goes through on_enter, so the button and the Enter key share one path.
    ok.set_on_click([&screen] { screen.on_enter(); });
    credits.set_on_click([this] { leave_for_credits(); });
    // The window's actual state wins over what the configuration says.
    settings.set_full_screen(!screen.screen_system().is_windowed());
    // With full_screen stored as true but the game in a window, the flag is now false and differs
    // from the document: apply() asks for windowed mode and stores false. Merely opening the
    // dialog therefore writes to the configuration document.
    settings.apply();
  }

  void build_option_controls() {
    kite::ScreenControl& root = screen.control();
    full_screen = std::make_unique<kite::ImageCheckButton>(root, skin_id + "/full-screen");
    custom_cursors = std::make_unique<kite::ImageCheckButton>(root, skin_id + "/custom-cursors");
    sound = make_slider(skin_id + "/sound-volume", sound_holder);
    music = make_slider(skin_id + "/music-volume", music_holder);
    // Must stay ahead of the handlers below: a value set with them in place could come back as a
    // change, write the configuration and play the measuring sound.
    show_settings();
    full_screen->set_on_toggle([this](bool checked) {
      settings.set_full_screen(checked);
      settings.apply();
    });
    custom_cursors->set_on_toggle([this](bool checked) {
      settings.set_custom_cursors(checked);
      settings.apply();
    });
    sound->set_on_change([this](int volume) { on_sound_volume(volume); });
    music->set_on_change([this](int volume) {
      settings.set_music_volume(volume);
      settings.apply();
    });
  }

  // The slider's place and size follow the common skin, also when edited
  // while the dialog is open.
  std::unique_ptr<kite::Slidebar> make_slider(const std::string& path,
                                              std::unique_ptr<kite::KitePropertyHolder>& holder) {
    auto slider = std::make_unique<kite::Slidebar>(screen.control().widget(), path);
    // The updaters below keep this reference. It stays valid after the return because moving the
    // unique_ptr out does not move the slidebar itself.
    kite::Slidebar& bar = *slider;
    holder = std::make_unique<kite::KitePropertyHolder>(path, kite::common_property_manager_id);
    // Each updater changes only its own half: this one passes the current width and height back to
    // Resize, the next one the current x and y.
    holder->get_point("position", {bar.x, bar.y},
                      properties::make_property_value_updater<const math::Point2<int>&>(
                          [&bar](const math::Point2<int>& at) { bar.Resize(at.x, at.y, bar.width, bar.height); }));
    holder->get_dimensions(
        "dimensions", {bar.width, bar.height},
        properties::make_property_value_updater<const math::Dimensions2<int>&>(
            [&bar](const math::Dimensions2<int>& size) { bar.Resize(bar.x, bar.y, size.width, size.height); }));
    return slider;
  }

  // Values set from here report nothing: the handlers are installed after.
  void show_settings() {
    full_screen->set_checked(settings.full_screen());
    custom_cursors->set_checked(settings.custom_cursors());
    music->set_value_percent(settings.music_volume());
    sound->set_value_percent(settings.sound_volume());
  }

  // The measuring sound sounds when the thumb is let go or the track
  // clicked, never during a drag.
  void on_sound_volume(int volume) {
    // Set first, as the settings pass the volume to the engine at once: with the thumb let go at
    // 30, the measuring sound starts with the engine already at 30.
    settings.set_sound_volume(volume);
    if (!sound->dragging) kite::play_sound(measuring_sound_path(), false, false);
    // Runs for values reported during a drag too, so the document follows the thumb. The screen
    // mode is left alone, because its flags still match the document.
    settings.apply();
  }

  void close() const {
    // A copy, so that a handler that replaces itself is not destroyed while it runs.
    if (const std::function<void()> handler = close_handler) handler();
  }

  void leave_for_credits() {
    close();
    std::shared_ptr<BasicScreen> credits_screen = create_credits_screen(screen.screen_system(), false);
    screen.session_controller().change_screen(credits_screen);
  }

  void draw_labels(Kite::Graphics& g) {
    for (kite::TextSpotProp& label : labels) label.spot().draw(&g);
  }

  OptionsScreen& screen;
  OptionsSettings settings;
  std::function<void()> close_handler;
  kite::StringPushButton ok;
  kite::StringPushButton credits;
  std::array<kite::TextSpotProp, label_count> labels;
  std::unique_ptr<kite::ImageCheckButton> full_screen;
  std::unique_ptr<kite::ImageCheckButton> custom_cursors;
  std::unique_ptr<kite::Slidebar> sound;
  std::unique_ptr<kite::Slidebar> music;
  // After the sliders: their updaters go before the sliders do.
  std::unique_ptr<kite::KitePropertyHolder> sound_holder;
  std::unique_ptr<kite::KitePropertyHolder> music_holder;
  // Last: the group is given back first.
  ScreenResourceGroup resources;
};

// The base is built before Impl, whose constructor already uses the screen's control and screen
// system.
OptionsScreen::OptionsScreen(ScreenSystem& system)
    : BasicModalScreen(system, skin_id), impl_(std::make_unique<Impl>(*this)) {}

// Defaulted here, where Impl is complete, as unique_ptr needs the full type to delete it.
OptionsScreen::~OptionsScreen() = default;

void OptionsScreen::set_close_handler(std::function<void()> handler) { impl_->close_handler = std::move(handler); }

void OptionsScreen::calculate() {
  BasicModalScreen::calculate();
  // Moves the loading on by the frame's milliseconds; without this call the check boxes and
  // sliders would not appear.
  impl_->resources.update(screen_system().frame_time_ms());
}

void OptionsScreen::on_draw(Kite::Graphics& g) {
  BasicModalScreen::on_draw(g);
  impl_->draw_labels(g);
}

void OptionsScreen::on_enter() { impl_->close(); }
void OptionsScreen::on_escape() { impl_->close(); }

kite::StringPushButton& OptionsScreen::ok_button() const { return impl_->ok; }
kite::StringPushButton& OptionsScreen::credits_button() const { return impl_->credits; }
kite::ImageCheckButton* OptionsScreen::full_screen_box() const { return impl_->full_screen.get(); }
kite::ImageCheckButton* OptionsScreen::custom_cursors_box() const { return impl_->custom_cursors.get(); }
kite::Slidebar* OptionsScreen::sound_slider() const { return impl_->sound.get(); }
kite::Slidebar* OptionsScreen::music_slider() const { return impl_->music.get(); }

std::unique_ptr<OptionsScreen> create_options_screen(ScreenSystem& system) {
  return std::make_unique<OptionsScreen>(system);
}

}  // namespace corva::tidewell::gui
