/*
 * Carries a screen from attaching to popping. Attaching puts the dark fill into the widget manager
 * and may start an appear effect, which hides the content until calculate sees that the effect has
 * stopped and shows it again. Closing runs a disappear effect the same way and then pops the
 * screen. So calculate has to keep being called while an effect plays; apart from it, only
 * deactivation ends one, and only an appear effect.
 */
#include "corva/kite/screens/BasicScreen.hpp"

#include "corva/Exception.hpp"
#include "corva/ProfileScope.hpp"
#include "corva/kite/screens/KiteScreenSystem.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/ScreenEffect.hpp"
#include "corva/kite/screens/ScreenEffectControl.hpp"
#include "corva/kite/screens/StaticFillRect.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "engine/WidgetManager.hpp"

namespace corva::kite {

class BasicScreen_Impl_ {
 public:
  // The screen's impl_ is not set until this returns, so a root control's constructor must not
  // call screen methods that read it. The skin is loaded first because the root is made from the
  // same path.
  BasicScreen_Impl_(BasicScreen& owner, const std::string& skin_path, std::unique_ptr<ScreenControl> control)
      : owner(owner), skin_path(skin_path) {
    if (!skin_path.empty()) {
      ProfileScope scope("BasicScreen_Impl_() skin().load_resources(screen_skin_path)");
      toolkit_skin().load_resources(skin_path);
    }
    root = control ? std::move(control) : std::make_unique<ScreenControl>(skin_path, owner);
    const math::Dimensions2<int> screen = toolkit_host().screen_size();
    fill = std::make_unique<StaticFillRect>("");
    fill->set_rect(Kite::Rect(0, 0, screen.width, screen.height));
    // Modal screens already counted make the fill lighter, so that stacked fills darken less: 128
    // with none, 64 with one, 42 with two.
    set_fill_alpha(128 / (1 + system().modal_count()));
    fill->hide();
    effect_control = std::make_unique<ScreenEffectControl>();
    effect_control->set_dimensions(screen);
  }

  ~BasicScreen_Impl_() {
    {
      ProfileScope scope("BasicScreen_Impl_::~BasicScreen_Impl_()");
      // The fill and the effect control are freed after this body, as members, so the manager must
      // let go of their widgets first.
      if (Kite::WidgetManager* manager = widget_manager()) {
        manager->RemoveWidget(&effect_control->widget());
        if (manager->HasWidget(&fill->widget())) manager->RemoveWidget(&fill->widget());
      }
    }
    // The root goes before the skin resources are unloaded, as it may still use them.
    root.reset();
    if (!skin_path.empty()) toolkit_skin().unload_resources(skin_path);
  }

  ScreenSystem& system() const { return static_cast<ScreenSystem&>(owner.system()); }
  Kite::WidgetManager* widget_manager() const { return system().widget_manager(); }

  void set_fill_alpha(int alpha) {
    fill->set_color(Kite::Color(0, 0, 0, alpha));
    fade_alpha = static_cast<float>(alpha) / 255.0f;
  }

  // Hosts the effect above the screen's widgets and hides the content.
  void start_effect(ScreenEffect& effect) {
    if (Kite::WidgetManager* manager = widget_manager()) manager->AddWidget(&effect_control->widget());
    effect_control->set_effect(&effect);
    effect.set_control(effect_control.get());
    owner.hide_content();
    effect.start();
    // Set after start, so the next calculate does not take a new effect for a finished one.
    effect.set_running(true);
  }

  // Takes the pointer by reference to clear it: a null pointer is how calculate and on_activated
  // know that no effect is left.
  void end_effect(ScreenEffect*& effect) {
    if (Kite::WidgetManager* manager = widget_manager()) manager->RemoveWidget(&effect_control->widget());
    effect->set_running(false);
    effect->on_finished();
    effect = nullptr;
  }

  BasicScreen& owner;
  std::string skin_path;
  std::unique_ptr<StaticFillRect> fill;
  std::unique_ptr<ScreenControl> root;
  float fade_alpha = 0.0f;
  ScreenEffect* appear_effect = nullptr;
  std::unique_ptr<ScreenEffectControl> effect_control;
  ScreenEffect* disappear_effect = nullptr;
};

BasicScreen::BasicScreen(ScreenSystem& system, const std::string& skin_path)
    : BasicScreen(system, skin_path, nullptr) {}

BasicScreen::BasicScreen(ScreenSystem& system, const std::string& skin_path, std::unique_ptr<ScreenControl> control)
    : Screen(system), impl_(std::make_unique<BasicScreen_Impl_>(*this, skin_path, std::move(control))) {}

BasicScreen::~BasicScreen() {
  // A screen destroyed while stacked takes its root control out of the
  // widget tree with it; the stack's blank entry is popped later.
  screen_system().forget_attached_screen(*this);
}

void BasicScreen::on_activated() {
  // During an appear effect the fill stays hidden; show_content brings it back when the effect
  // ends.
  if (is_modal() && impl_->appear_effect == nullptr) impl_->fill->set_visible(true);
  // Replaces the whole modifier, so an earlier set_input_transparent on the root is lost here and
  // in on_deactivated.
  control().widget().flagsModifier = {63, 0};
}

void BasicScreen::on_deactivated() {
  if (impl_->appear_effect != nullptr) {
    impl_->end_effect(impl_->appear_effect);
    show_content(true);
  }
  if (is_modal()) impl_->fill->hide();
  control().widget().flagsModifier = {0, 63};
}

void BasicScreen::on_shown() {
  screen_system().set_cursor(0);
  control().set_centered(is_modal());
}

void BasicScreen::calculate() {
  if (impl_->appear_effect != nullptr && !impl_->appear_effect->is_running()) {
    impl_->end_effect(impl_->appear_effect);
    show_content(true);
    // Comes after show_content, since the controls under a resting pointer have only now become
    // visible.
    screen_system().recheck_pointer();
    on_appear_effect_finished();
  }
  if (impl_->disappear_effect != nullptr && !impl_->disappear_effect->is_running()) {
    impl_->end_effect(impl_->disappear_effect);
    // The hook runs before the pop is requested, so an override can still work with the screen.
    on_disappear_effect_finished();
    hide_content();
    system().pop_screen();
  }
}

void BasicScreen::on_before_attach() {
  // Added ahead of the root control, so that the fill lies behind it.
  if (Kite::WidgetManager* manager = impl_->widget_manager()) manager->AddWidget(&impl_->fill->widget());
}

void BasicScreen::on_after_attach() {
  impl_->appear_effect = create_appear_effect();
  if (impl_->appear_effect != nullptr) impl_->start_effect(*impl_->appear_effect);
}

void BasicScreen::on_detached() {
  if (Kite::WidgetManager* manager = impl_->widget_manager()) manager->RemoveWidget(&impl_->fill->widget());
}

ScreenSystem& BasicScreen::screen_system() const { return static_cast<ScreenSystem&>(system()); }

ScreenControl& BasicScreen::control() const {
  if (!impl_->root) raise_logic_error(CORVA_HERE, "There is no control installed.");
  return *impl_->root;
}

math::Point2<int> BasicScreen::control_dimensions() const {
  const Control::Dimensions size = control().dimensions();
  return {size.width, size.height};
}

const std::string& BasicScreen::skin_path() const { return impl_->skin_path; }
float BasicScreen::fade_alpha() const { return impl_->fade_alpha; }
// Adding 0.5 rounds to the nearest step: 0.5 gives 127.5, then 128, and fade_alpha reads back
// about 0.502.
void BasicScreen::set_fade_alpha(float alpha) { set_fill_alpha(static_cast<int>(alpha * 255.0f + 0.5f)); }
void BasicScreen::set_fill_alpha(int alpha) { impl_->set_fill_alpha(alpha); }

void BasicScreen::show_content(bool show) {
  if (is_modal()) impl_->fill->set_visible(show);
  control().set_visible(show);
}

void BasicScreen::set_input_transparent(bool transparent) {
  for (Control* control : {static_cast<Control*>(&this->control()), static_cast<Control*>(impl_->fill.get())}) {
    Kite::FlagsModifier& flags = control->widget().flagsModifier;
    // The mouse bit is put in one field and cleared in the other, so the two do not contradict;
    // the other bits stay.
    if (transparent) {
      flags.remove |= Kite::WidgetFlagMouse;
      flags.add &= ~Kite::WidgetFlagMouse;
    } else {
      flags.remove &= ~Kite::WidgetFlagMouse;
      flags.add |= Kite::WidgetFlagMouse;
    }
    control->request_redraw();
  }
}

bool BasicScreen::is_effect_shown() const {
  Kite::WidgetManager* manager = impl_->widget_manager();
  return manager != nullptr && manager->HasWidget(&impl_->effect_control->widget());
}

// With an effect the pop comes later from calculate. With no effect and false, nothing happens and
// the caller has to pop the screen.
void BasicScreen::close(bool pop_when_no_effect) {
  impl_->disappear_effect = create_disappear_effect();
  if (impl_->disappear_effect != nullptr) {
    impl_->start_effect(*impl_->disappear_effect);
  } else if (pop_when_no_effect) {
    system().pop_screen();
  }
}

}  // namespace corva::kite
