/*
 * Builds a row of picture buttons from skin data and lays them out left to right over a background
 * picture. The constructor first creates the buttons, stopping at the first number without
 * properties, and then ties the toolbar's position, the starting offset and the gap to property
 * holders, whose updaters move the controls. layout() is the single place that turns the offset
 * and the gap into button positions. Hover and click events carry an index captured with the
 * button to whichever handler is set at that moment.
 */
#include "gui/controls/BuildingDecorToolbar.hpp"

#include <cstdio>
#include <list>
#include <vector>

#include "corva/Exception.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/screens/ControlPositionPropertyHolder.hpp"
#include "corva/kite/screens/ImagePushButton.hpp"
#include "corva/kite/screens/ImageSpot.hpp"
#include "corva/kite/utils/drawing.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/controls/mission_view_support.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_id = "root/building-decor-toolbar";
constexpr float disabled_alpha = 0.5f;
constexpr float pressed_scale = 0.95f;

using Picture = std::shared_ptr<Kite::MemoryImage>;

// Pads the number to at least five digits: path "a" and number 7 give "a/button.00007". Sixteen
// characters hold the longest 32-bit number and its terminator.
std::string button_name(const std::string& path, unsigned number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%05u", number);
  return path + "/button." + digits;
}

Picture blank_like(const Kite::MemoryImage& image) {
  auto blank = std::make_shared<Kite::MemoryImage>();
  blank->Create(image.GetWidth(), image.GetHeight());
  return blank;
}

}  // namespace

class BuildingDecorToolbar::Impl {
 public:
  Impl(BuildingDecorToolbar& toolbar, const std::string& name) : owner(toolbar), path(name) {}

  void create_buttons(bool enabled_look) {
    // The buttons go before the pictures, since they were handed bare pointers to them.
    buttons.clear();
    images.clear();
    kite::Skin& skin = *kite::properties_skin();
    active_frame = skin.node_image(skin_id + "/active-frame");
    const std::string sound_path =
        skin.attribute_exist(skin_id + "/sound-path", "path") ? skin.path(skin_id + "/sound-path") : std::string();
    // The numbering must have no gap: with properties for 00001, 00002 and 00004 the loop stops at
    // 3 and makes two buttons.
    for (unsigned number = 1;; ++number) {
      const std::string name = button_name(path, number);
      // Asked of the manager: a holder would add an empty group for every number tried.
      if (!has_common_properties(name)) break;
      auto button = create_button(name, enabled_look);
      const unsigned index = number - 1;
      // The handler is looked up at each event, so one set after construction still works, and an
      // empty one is skipped.
      button->set_on_hover([this, index](bool entered) {
        if (on_hover) on_hover(index, entered);
      });
      button->set_on_click([this, index] {
        if (on_click) on_click(index);
      });
      if (!sound_path.empty()) button->set_sound_path(sound_path);
      buttons.push_back(std::move(button));
    }
  }

  // Draws the looks of one button from its icon. The frame is laid over the finished normal
  // picture, so a half-alpha icon still gets a frame drawn without that alpha. Without a frame in
  // the skin, the active picture looks like the normal one.
  std::shared_ptr<kite::ImagePushButton> create_button(const std::string& name, bool enabled_look) {
    auto button = std::make_shared<kite::ImagePushButton>(owner, "");
    const Picture icon = kite::properties_skin()->node_image(name);
    if (!icon) raise_runtime_error(CORVA_HERE, "Cannot load toolbar");
    Picture normal = icon;
    if (!enabled_look) {
      normal = keep(blank_like(*icon));
      Kite::Graphics g(normal.get());
      kite::draw_image_alpha(icon.get(), &g, 0, 0, disabled_alpha, 0);
    }
    const Picture active = keep(blank_like(*normal));
    {
      Kite::Graphics g(active.get());
      kite::draw_image(normal.get(), &g, 0, 0);
      if (active_frame) kite::draw_image(active_frame.get(), &g, 0, 0);
    }
    Picture selected = active;
    if (enabled_look) {
      // Pressed, the picture shrinks towards its top-left corner.
      selected = keep(blank_like(*normal));
      Kite::Graphics g(selected.get());
      kite::draw_image_alpha_scaled(active.get(), &g, 0, 0, 1.0f, pressed_scale, 0);
    }
    button->set_normal_image(normal.get());
    button->set_active_image(active.get());
    button->set_selected_image(selected.get());
    button->set_dimensions({normal->GetWidth(), normal->GetHeight()});
    return button;
  }

  // Stores a second owner for a drawn picture: the button gets only its raw pointer, and the local
  // shared pointers end when create_button() returns.
  Picture keep(Picture picture) {
    images.push_back(picture);
    return picture;
  }

  // Each step adds the button's own width, so icons may differ in size. With offset (10, 5), dx 4
  // and widths 30 and 50, the buttons stand at x 10 and 44, both at y 5.
  void layout() {
    int x = default_offset.x;
    for (const auto& button : buttons) {
      button->set_position({x, default_offset.y});
      x += dx + button->dimensions().width;
    }
  }

  BuildingDecorToolbar& owner;
  std::string path;
  ClickHandler on_click;
  HoverHandler on_hover;
  kite::ImageSpot background;
  math::Point2<int> default_offset{0, 0};
  int dx = 0;
  std::list<std::shared_ptr<kite::ImagePushButton>> buttons;
  Picture active_frame;
  std::list<Picture> images;
  // Declared last, so destroyed first: the updaters inside write to the fields above.
  std::vector<std::shared_ptr<properties::PropertyHolder>> holders;
};

BuildingDecorToolbar::BuildingDecorToolbar(const std::string& name, int slot, bool enabled_look)
    : impl_(std::make_unique<Impl>(*this, name)) {
  Impl& m = *impl_;
  if (const Picture background = kite::properties_skin()->node_image(skin_id + "/background")) {
    m.background.set_image(background);
    m.background.set_dimensions({background->GetWidth(), background->GetHeight()});
  }
  // The buttons must exist before the holders below, because an updater calls layout(), which
  // places only those already in the list.
  m.create_buttons(enabled_look);
  auto position = std::make_shared<kite::ControlPositionPropertyHolder>(
      *this, skin_id + "/slots/slot-" + std::to_string(slot), kite::common_property_manager_id);
  position->get_point("position", {0, 0}, properties::make_property_value_updater<const math::Point2<int>&>(
                                               [this](const math::Point2<int>& point) { set_position(point); }));
  m.holders.push_back(std::move(position));
  auto layout = std::make_shared<kite::KitePropertyHolder>(skin_id, kite::common_property_manager_id);
  layout->get_vector("default_offset", {0, 0},
                     properties::make_property_value_updater<const math::Vector2<int>&>([this](const auto& offset) {
                       impl_->default_offset = {offset.x, offset.y};
                       impl_->layout();
                     }));
  layout->get_int("dx", 0, properties::make_property_value_updater<int>([this](int dx) {
                    impl_->dx = dx;
                    impl_->layout();
                  }));
  m.holders.push_back(std::move(layout));
}

BuildingDecorToolbar::~BuildingDecorToolbar() {
  // The buttons go before the control they hang on.
  impl_->buttons.clear();
}

void BuildingDecorToolbar::set_on_click(ClickHandler handler) { impl_->on_click = std::move(handler); }

void BuildingDecorToolbar::set_on_hover(HoverHandler handler) { impl_->on_hover = std::move(handler); }

math::Dimensions2<int> BuildingDecorToolbar::background_dimensions() const {
  return impl_->background.dimensions();
}

unsigned BuildingDecorToolbar::button_count() const { return static_cast<unsigned>(impl_->buttons.size()); }

// The list is walked from its start; the pointer returned does not own the button and must not
// outlive the toolbar.
kite::ImagePushButton* BuildingDecorToolbar::button(unsigned index) const {
  if (index >= impl_->buttons.size()) return nullptr;
  return std::next(impl_->buttons.begin(), index)->get();
}

void BuildingDecorToolbar::on_draw(Kite::Graphics& g) { impl_->background.draw(&g); }

}  // namespace corva::tidewell::gui
