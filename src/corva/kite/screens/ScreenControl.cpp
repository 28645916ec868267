/*
 * Implements the root control of a screen. On construction it looks for a background, first an
 * animation and then an image, and may take its own size from that image. Each update moves the
 * animation on and, when allowed, tries to make the inactive drawer; drawing paints the background
 * and then lets the screen draw over it. Events not yet processed become screen hooks while the
 * screen is on top. The screen is held by reference and must outlive the control, whose destructor
 * still uses it.
 */
#include "corva/kite/screens/ScreenControl.hpp"

#include "animation/AnimationRender.hpp"
#include "animation/load_animation.hpp"
#include "corva/kite/screens/BasicScreen.hpp"
#include "corva/kite/screens/InactiveScreenDrawer.hpp"
#include "corva/kite/screens/KiteScreenSystem.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/Graphics.hpp"
#include "engine/Image.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/WidgetManager.hpp"
#include "platform/file_system.hpp"

namespace corva::kite {

namespace {

bool exists_on_disk(const std::string& path) {
  return platform::file_attributes(path.c_str()) != platform::invalid_file_attributes;
}

// Returns the part from the last dot on, dot included: "menu.a3d" gives ".a3d", a path without a
// dot gives an empty string.
std::string extension_of(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  return dot == std::string::npos ? std::string() : path.substr(dot);
}

}  // namespace

class ScreenControl::Impl {
 public:
  // The owner's impl_ is still null while this runs, so nothing called on the owner here may rely
  // on it. A control without a size takes that of its background image; an animation alone gives
  // it none.
  Impl(ScreenControl& owner, const std::string& skin_path, BasicScreen& screen)
      : owner(owner), skin_path(skin_path), screen(screen) {
    if (!skin_path.empty()) load_background();
    if (owner.dimensions() == Dimensions() && background_image != nullptr) {
      owner.set_dimensions({background_image->GetWidth(), background_image->GetHeight()});
    }
  }

  // The sources are tried in order and the first that yields something wins: the animation node,
  // the file named in its path property, the image node of the skin, and last the skin's
  // "background" image.
  void load_background() {
    const std::string image_path = skin_path + "/background-image";
    const std::string animation_path = skin_path + "/backgroundA3D-image";
    ToolkitSkin& properties = toolkit_properties_skin();
    properties.value(animation_path, "path", "");
    background_animation = properties.node_a3d_animation(animation_path);
    // Never left null, as updating and drawing call has_animation() without a check.
    if (!background_animation) background_animation = std::make_shared<a3d::AnimationRender>();
    if (background_animation->has_animation()) return;
    std::string file;
    if (properties.value_exist(animation_path + "/@path") && properties.try_value(animation_path, "path", file) &&
        !file.empty()) {
      load_named_background(file);
      return;
    }
    ToolkitSkin& skin = toolkit_skin();
    std::string image_file;
    if (skin.try_value(image_path, "path", image_file) && !image_file.empty()) {
      hold_image(skin.node_image(image_path));
      return;
    }
    // Only a plain pointer is kept here; image_holder does not own this image.
    background_image = skin.find_image(skin_path + "/background");
  }

  // A name missing on disk may stand for an animation file with ".a3d"
  // added; else the extension tells an animation from an image.
  void load_named_background(const std::string& file) {
    // For "intro" with only "intro.a3d" on disk the animation is loaded; with neither, the name
    // goes to the skin as an image. The extension test is case-sensitive.
    if (!exists_on_disk(file)) {
      if (exists_on_disk(file + ".a3d")) {
        background_animation->set_animation(a3d::load_animation_by_path(file + ".a3d"));
      } else {
        hold_image(toolkit_properties_skin().load_image(file));
      }
    } else if (extension_of(file) == ".a3d") {
      background_animation->set_animation(a3d::load_animation_by_path(file));
    } else {
      hold_image(toolkit_properties_skin().load_image(file));
    }
  }

  void hold_image(std::shared_ptr<Kite::Image> image) {
    image_holder = std::move(image);
    background_image = image_holder.get();
  }

  ScreenControl& owner;
  std::string skin_path;
  BasicScreen& screen;
  // What is drawn: the image in image_holder, one found in the skin, or one given from outside.
  // Only the first is kept alive by this object.
  Kite::Image* background_image = nullptr;
  std::shared_ptr<a3d::AnimationRender> background_animation = std::make_shared<a3d::AnimationRender>();
  std::shared_ptr<Kite::Image> image_holder;
  bool centred = false;
  std::shared_ptr<InactiveScreenDrawer> inactive_drawer;
  bool drawer_allowed = true;
  bool taking_picture = false;
};

ScreenControl::ScreenControl(const std::string& skin_path, BasicScreen& screen)
    : Control(skin_path, "lang_property_manager_id") {
  impl_ = std::make_unique<Impl>(*this, skin_path, screen);
}

ScreenControl::~ScreenControl() {
  // The widget leaves the manager before impl_ goes, because the screen, and through it the
  // manager, is reached by way of impl_.
  if (Kite::WidgetManager* manager = impl_->screen.screen_system().widget_manager()) manager->RemoveWidget(&widget());
  impl_.reset();
}

EventCatch ScreenControl::do_catch_event(events::Event&) { return true; }

EventProcessed ScreenControl::do_process_event(events::Event& event) {
  BasicScreen& screen = impl_->screen;
  // A modal screen below the top one still consumes the event but runs none of the hooks.
  bool consumed = screen.is_modal();
  if (screen.system().top_screen() == &screen) {
    consumed = true;
    // An event that something has already processed is consumed without reaching the screen's
    // hooks.
    if (event.processed_by() == nullptr) {
      if (dynamic_cast<SelectPressEvent*>(&event) != nullptr) screen.on_select();
      if (auto* key = dynamic_cast<KeyPressEvent*>(&event)) {
        if (key->key() == 13) screen.on_enter();
        if (key->key() == 27) screen.on_escape();
      }
    }
  }
  return consumed;
}

void ScreenControl::on_update(float dt) {
  if (impl_->background_animation->has_animation()) impl_->background_animation->update(dt);
  if (!impl_->inactive_drawer && impl_->drawer_allowed) {
    impl_->inactive_drawer = make_inactive_screen_drawer(impl_->screen);
    // When no drawer was made, this clears drawer_allowed, so the attempt is not repeated at every
    // update. Calling enable_inactive_drawer() allows another one.
    if (!impl_->inactive_drawer) disable_inactive_drawer();
  }
}

void ScreenControl::on_draw(Kite::Graphics& g) {
  // The content is left out only when all of this holds: the screen is not shown, a drawer exists
  // and is allowed, and no picture is being taken.
  if (impl_->screen.is_shown() || !impl_->inactive_drawer || !impl_->drawer_allowed || impl_->taking_picture) {
    draw_content(g);
  }
}

void ScreenControl::draw_content(Kite::Graphics& g) {
  if (Kite::gAppBase != nullptr && Kite::gAppBase->wireframe) {
    const Kite::Color saved = g.GetColor();
    g.SetColor(Kite::Color(100, 100, 100, 255));
    g.FillRect(position().x, position().y, dimensions().width, dimensions().height);
    g.SetColor(saved);
  }
  // An animation hides the image even if both are set.
  if (impl_->background_animation->has_animation()) {
    impl_->background_animation->render(g);
  } else if (Kite::Image* image = impl_->background_image) {
    const Dimensions size = dimensions();
    if (size.width != image->GetWidth() || size.height != image->GetHeight()) {
      g.DrawImage(image, 0, 0, size.width, size.height);
    } else {
      g.DrawImage(image, 0, 0);
    }
  }
  impl_->screen.on_draw(g);
}

void ScreenControl::on_mouse_move(int x, int y) { impl_->screen.on_mouse_move(x, y); }

BasicScreen& ScreenControl::screen() const { return impl_->screen; }
const std::string& ScreenControl::skin_path() const { return impl_->skin_path; }
void ScreenControl::set_skin_path(const std::string& path) { impl_->skin_path = path; }

// Places the control once, from its present size; a later change of size does not centre it again,
// and switching off leaves it where it is. On a screen 1024 wide a control 301 wide goes to x =
// 512 - 150 = 362; one wider than the screen gets a negative x.
void ScreenControl::set_centered(bool centered) {
  impl_->centred = centered;
  if (!centered) return;
  const math::Dimensions2<int> screen = toolkit_host().screen_size();
  const Dimensions size = dimensions();
  set_position({screen.width / 2 - size.width / 2, screen.height / 2 - size.height / 2});
}

bool ScreenControl::is_centered() const { return impl_->centred; }

// The image is not owned, so the caller must keep it alive while it is set. Null removes it.
void ScreenControl::set_background_image(Kite::Image* image) {
  impl_->background_image = image;
  request_redraw();
}

Kite::Image* ScreenControl::background_image() const { return impl_->background_image; }

const std::shared_ptr<a3d::AnimationRender>& ScreenControl::background_animation() const {
  return impl_->background_animation;
}

void ScreenControl::enable_inactive_drawer() {
  impl_->drawer_allowed = true;
  if (impl_->inactive_drawer) {
    impl_->inactive_drawer->set_enabled(true);
    impl_->inactive_drawer->set_visible(true);
  }
}

void ScreenControl::disable_inactive_drawer() {
  impl_->drawer_allowed = false;
  if (impl_->inactive_drawer) {
    impl_->inactive_drawer->disable();
    impl_->inactive_drawer->hide();
  }
}

void ScreenControl::set_taking_picture(bool taking) { impl_->taking_picture = taking; }

bool is_in_top_screen(const Control& control) {
  // The walk starts at the control's own widget, so a root control counts as lying in its own
  // screen. The nearest root decides, and the walk ends there.
  for (Kite::WidgetContainer* widget = &control.widget(); widget != nullptr; widget = widget->parent) {
    auto* root = dynamic_cast<ScreenControl*>(Control::control_of_widget(dynamic_cast<Kite::Widget*>(widget)));
    if (root != nullptr) return root->screen().system().top_screen() == &root->screen();
  }
  return false;
}

}  // namespace corva::kite
