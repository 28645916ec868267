/*
 * Runs the order balloon from three sources: the owner's frame updates, the game's actions and the
 * control's own visibility. Each update first lets the picture notice a changed order; a rebuilt
 * picture calls back into layout, which centres it and picks the rays. Becoming visible starts the
 * appearance effect, and the picture and waiting bar come up only when its time has run out. Shark
 * actions swap the waiting bar for the fright bar and the target mark. The customer is held
 * weakly, so each use locks it and copes with its being gone.
 */
#include "gui/controls/CustomerOrderControl.hpp"

#include <array>
#include <stdexcept>
#include <vector>

#include "animation/AnimationRender.hpp"
#include "core/data_paths.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/AnimationSpot.hpp"
#include "corva/kite/screens/FakeDrawingControl.hpp"
#include "corva/kite/screens/ImageSpot.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/controls/CustomerOrderTooltipControl.hpp"
#include "gui/renderers/ProgressBarSpot.hpp"
#include "gui/common/gui_utils.hpp"
#include "gui/common/sound_cues.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/GameAction.hpp"
#include "logic/ItemKind.hpp"
#include "logic/SharkBonus.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_root = "root/game/customer-order-control";

kite::Skin& common_skin() {
  kite::Skin* skin = kite::properties_skin();
  if (!skin) throw std::runtime_error("Customer order control needs the common skin");
  return *skin;
}

// The rays of every item kind, read when the balloon is made so that a skin
// without them fails when the level starts, not when the order appears.
using RaysImages = std::array<std::shared_ptr<Kite::MemoryImage>, logic::item_kind_count>;

// Either every kind gets an image or this throws, which is why create_rays_spot can use an entry
// without checking it for null.
RaysImages load_rays(kite::Skin& skin) {
  RaysImages rays;
  for (int kind = 0; kind < logic::item_kind_count; ++kind) {
    const std::string name = logic::name_of(logic::ItemKind(kind));
    rays[kind] = skin.node_image(skin_root + "/rays/" + name);
    if (!rays[kind]) throw std::runtime_error("Cannot load rays spot image for item: " + name);
  }
  return rays;
}

// The spot must already have its size. Each half is rounded down by itself: a spot 50 wide in a
// box 101 wide goes to 50 - 25 = 25.
void centre_spot(kite::BasicSpot& spot, const math::Dimensions2<int>& box) {
  const auto size = spot.dimensions();
  spot.set_position({box.width / 2 - size.width / 2, box.height / 2 - size.height / 2});
}

// The payload type depends on the kind, so data is read only after the switch has settled it.
// Other kinds give null. The pointer is not owned and serves only for comparing identities.
const logic::Customer* customer_of(const logic::GameAction& action) {
  switch (action.kind()) {
    case logic::customer_reject_item:
      return action.data<logic::GameActionCustomerRejectItem>().customer.get();
    case logic::shark_select_customer:
      return action.data<logic::GameActionSharkSelectCustomer>().customer.get();
    case logic::shark_reset_customer:
      return action.data<logic::GameActionSharkResetCustomer>().customer.get();
    default:
      return nullptr;
  }
}

}  // namespace

struct CustomerOrderControl::Impl {
  std::weak_ptr<logic::Customer> customer;
  std::function<void()> on_click;
  std::function<void(bool)> on_hover;
  std::function<void(Kite::Graphics*)> overlay_drawer;
  CustomerOrderTooltipControl tooltip;
  kite::FakeDrawingControl overlay;
  kite::ImageSpot rays;
  RaysImages rays_images;
  math::Dimensions2<int> size;
  std::shared_ptr<Kite::MemoryImage> balloon_image;
  int balloon_x = 0;
  int balloon_y = 0;
  bool mirrored = false;
  // Owns the image, since the effect spot below is given only a raw pointer to it.
  std::shared_ptr<Kite::MemoryImage> effect_image;
  kite::AnimationSpot effect;
  float effect_play_time = 0.0f;
  float effect_time_left = 0.0f;
  // Set while the balloon waits for its effect to end; a skin effect of no
  // length then shows the picture on the next update rather than never.
  bool appearing = false;
  std::vector<std::shared_ptr<properties::PropertyHolder>> position_holders;
  ProgressBarSpot waiting_progress;
  ProgressBarSpot fear_progress;
  bool waiting_progress_removed = false;
  kite::a3d::AnimationRender shark_target;
  bool shark_targeted = false;

  // Runs while the owner is still being constructed and its impl_ is not set yet, so nothing here
  // may call an owner's method that goes through impl_. The handlers capture this, which holds
  // because the Impl lives on the heap and never moves.
  Impl(CustomerOrderControl& owner, const std::shared_ptr<logic::Customer>& shown)
      : customer(shown), waiting_progress(owner, skin_root + "/waiting-time-progress"),
        fear_progress(owner, skin_root + "/fear-time-progress") {
    kite::Skin& skin = common_skin();
    // Read before the rest because the overlay, the balloon image and the effect are all sized or
    // centred by it.
    size = skin.dimensions(skin_root);
    tooltip.set_customer(customer);
    tooltip.set_on_rebuilt([this] { layout(); });
    tooltip.set_on_click([this] { select(); });
    tooltip.set_on_hover([this](bool entered) {
      if (on_hover) on_hover(entered);
    });
    overlay.set_position({0, 0});
    overlay.set_dimensions(size);
    overlay.set_draw_function([this](Kite::Graphics* g) { draw_overlay(*g); });
    balloon_image = skin.node_image(skin_root + "/balloon-layer");
    if (balloon_image) {
      balloon_x = size.width / 2 - balloon_image->GetWidth() / 2;
      balloon_y = size.height / 2 - balloon_image->GetHeight() / 2;
    }
    load_effect(skin);
    rays_images = load_rays(skin);
    rays.hide();
    place_bar(waiting_progress, "/waiting-time-progress");
    place_bar(fear_progress, "/fear-time-progress");
    shark_target.set_animation(
        skin.get_a3d_animation(core::data_path(skin.value(skin_root + "/shark-target", "path", ""))));
    owner.add_child(tooltip);
    owner.add_child(waiting_progress);
    owner.add_child(overlay);
    owner.add_child(fear_progress);
  }

  // Placed from the skin now and again after every edit of its position.
  void place_bar(ProgressBarSpot& bar, const std::string& suffix) {
    bar.set_dimensions(bar.animation_size());
    // The holder is stored so that it lives as long as the balloon does.
    position_holders.push_back(create_control_position_holder(bar, skin_root + suffix, "common_property_manager_id"));
    bar.hide();
  }

  // Showing and hiding go through here so that a bar taken out by hide_waiting_progress is left
  // alone, both when the appearance ends and when the shark lets go.
  void show_waiting_progress(bool shown) {
    if (!waiting_progress_removed) waiting_progress.set_visible(shown);
  }

  void load_effect(kite::Skin& skin) {
    const std::string path = skin_root + "/effect";
    effect_image = skin.node_image(path);
    effect_play_time = skin.float_variator(path, "play_time");
    effect.set_animation(effect_image.get());
    // The same play time also feeds the countdown in appear, which keeps the picture's arrival in
    // step with the effect.
    effect.set_play_time(effect_play_time);
    effect.set_loop(false);
    // on_draw draws the effect without asking whether it still runs, so it relies on this setting
    // to clear it from the screen.
    effect.set_hidden_when_stopped(true);
    const auto frame = effect.box_size();
    effect.set_dimensions({frame.x, frame.y});
    centre_spot(effect, size);
  }

  // Called by the picture after each rebuild, when its new size is known. Without a customer or a
  // request the old places stay, but the selection is dropped in every case, since it belonged to
  // the order before the change.
  void layout() {
    const auto shown = customer.lock();
    const logic::CustomerRequest* request = shown ? shown->order().first_request() : nullptr;
    if (request) {
      const auto picture = tooltip.image_dimensions();
      tooltip.set_dimensions(picture);
      tooltip.set_position({size.width / 2 - picture.width / 2, size.height / 2 - picture.height / 2});
      shark_target.set_position(static_cast<float>(size.width / 2), static_cast<float>(size.height / 2));
      create_rays_spot(*request);
    }
    deselect();
  }

  void create_rays_spot(const logic::CustomerRequest& request) {
    const auto kind = logic::item_kind_type_of(request.requirement().first_tag());
    const auto& image = rays_images[kind];
    rays.set_image(image);
    rays.set_dimensions({image->GetWidth(), image->GetHeight()});
    centre_spot(rays, size);
  }

  // The rays and the pressed look are set before the handler runs, so a handler that calls
  // deselect has the last word.
  void select() {
    rays.set_visible(true);
    tooltip.set_pressed(true);
    if (on_click) on_click();
  }

  void deselect() {
    rays.hide();
    tooltip.set_pressed(false);
  }

  // Hiding the picture also keeps the balloon and the rays from being drawn, as on_draw tests the
  // picture's visibility for them.
  void appear() {
    effect.set_time(0.0f);
    effect.play();
    tooltip.hide();
    effect_time_left = effect_play_time;
    appearing = true;
  }

  // With a play time of 0.5 and steps of 0.2 the time left goes 0.3, 0.1, -0.1, so the picture
  // shows on the third update. A play time of zero shows it on the first.
  void advance_appearance(float dt) {
    effect.update(dt);
    effect_time_left -= dt;
    if (effect_time_left > 0.0f) return;
    appearing = false;
    tooltip.set_visible(true);
    const auto waiting = customer.lock();
    // A customer the shark already holds keeps the waiting bar hidden, because the fright bar
    // stands in its place.
    show_waiting_progress(waiting && !waiting->shark());
    play_sound("customer-order-activated");
  }

  // The bars follow the customer's patience, or the fright while the shark
  // holds it; with the customer gone they only advance.
  void advance_bars(float dt, bool after_appearing) {
    const auto waiting = customer.lock();
    if (after_appearing) {
      if (waiting) waiting_progress.set_progress(waiting->mood_level());
      waiting_progress.update(dt);
    }
    // The flag alone is not enough: the scare progress is read through the customer's shark, so
    // both must still be there.
    if (shark_targeted && waiting && waiting->shark()) {
      fear_progress.set_progress(waiting->shark()->scare_progress());
      fear_progress.update(dt);
    }
  }

  // Each new targeting starts the mark's animation from its beginning. The picture is disabled for
  // as long as the shark holds the customer, and exactly one of the two bars is asked to show.
  void set_shark_targeted(bool targeted) {
    shark_targeted = targeted;
    if (targeted) shark_target.set_time(0.0f);
    tooltip.set_enabled(!targeted);
    fear_progress.set_visible(targeted);
    show_waiting_progress(!targeted);
  }

  // The mark comes first, so whatever the owner's drawer paints lies over it.
  void draw_overlay(Kite::Graphics& g) {
    if (shark_targeted && shark_target.has_animation()) shark_target.render(g);
    if (overlay_drawer) overlay_drawer(&g);
  }
};

CustomerOrderControl::CustomerOrderControl(const std::shared_ptr<logic::Customer>& customer)
    : impl_(std::make_unique<Impl>(*this, customer)) {
  // Starting hidden makes the first showing a change of visibility, which is what starts the
  // appearance effect.
  hide();
}

CustomerOrderControl::~CustomerOrderControl() = default;

math::Dimensions2<int> CustomerOrderControl::skin_dimensions() { return common_skin().dimensions(skin_root); }

void CustomerOrderControl::update(float dt) {
  impl_->tooltip.update(dt);
  if (impl_->shark_targeted) impl_->shark_target.update(dt);
  // Remembered before advancing, because advance_appearance may clear the flag. The waiting bar
  // thus starts moving on the update after the one that reveals the picture.
  const bool appearing = impl_->appearing;
  if (appearing) impl_->advance_appearance(dt);
  impl_->advance_bars(dt, !appearing);
}

void CustomerOrderControl::process_game_action(const logic::GameAction& action) {
  // Handled ahead of the customer test, since this action names no customer and concerns every
  // balloon.
  if (action.kind() == logic::game_over) {
    impl_->tooltip.mute_critical_sound();
    return;
  }
  const logic::Customer* concerned = customer_of(action);
  // The null test has to come first: once the customer is gone, lock() gives null too, and an
  // action without a customer would otherwise count as a match.
  if (!concerned || concerned != impl_->customer.lock().get()) return;
  if (action.kind() == logic::customer_reject_item) impl_->deselect();
  if (action.kind() == logic::shark_select_customer) impl_->set_shark_targeted(true);
  if (action.kind() == logic::shark_reset_customer) impl_->set_shark_targeted(false);
}

void CustomerOrderControl::set_on_click(std::function<void()> handler) { impl_->on_click = std::move(handler); }
void CustomerOrderControl::set_on_hover(std::function<void(bool)> handler) { impl_->on_hover = std::move(handler); }

void CustomerOrderControl::set_overlay_drawer(std::function<void(Kite::Graphics*)> drawer) {
  impl_->overlay_drawer = std::move(drawer);
}

void CustomerOrderControl::clear_overlay_drawer() { impl_->overlay_drawer = nullptr; }

// Only the bar's place in the control tree goes. The member stays valid, so advance_bars may keep
// updating it and waiting_progress() may still return it.
void CustomerOrderControl::hide_waiting_progress() {
  impl_->waiting_progress.remove_from_parent();
  impl_->waiting_progress_removed = true;
}

void CustomerOrderControl::set_mirrored(bool mirrored) { impl_->mirrored = mirrored; }
bool CustomerOrderControl::is_mirrored() const { return impl_->mirrored; }

// For a balloon at 100 and 80 wide the middle is 140: an x of 140 leaves the tail on the left, 141
// mirrors it.
void CustomerOrderControl::turn_tail_towards(int x) { set_mirrored(x > position().x + dimensions().width / 2); }

// build_image does not call the rebuilt handler, so layout does not run and the selection survives
// the switch.
void CustomerOrderControl::set_matched(bool matched) {
  impl_->tooltip.set_matched(matched);
  impl_->tooltip.build_image();
}

void CustomerOrderControl::deselect() { impl_->deselect(); }
void CustomerOrderControl::click() { impl_->select(); }

void CustomerOrderControl::hover() {
  if (impl_->on_hover) impl_->on_hover(true);
}

// The rays' visibility is the selection itself; no separate flag has to be kept in step with it.
bool CustomerOrderControl::is_selected() const { return impl_->rays.is_visible(); }
bool CustomerOrderControl::is_shark_targeted() const { return impl_->shark_targeted; }
const CustomerOrderTooltipControl& CustomerOrderControl::order_tooltip() const { return impl_->tooltip; }
const ProgressBarSpot& CustomerOrderControl::waiting_progress() const { return impl_->waiting_progress; }
const ProgressBarSpot& CustomerOrderControl::fear_progress() const { return impl_->fear_progress; }

kite::EventCatch CustomerOrderControl::do_catch_event(kite::events::Event& event) {
  return dynamic_cast<kite::ContextPressEvent*>(&event) != nullptr ||
         dynamic_cast<kite::PositionEvent*>(&event) != nullptr;
}

// A right press anywhere drops the selection; the event always goes on.
kite::EventProcessed CustomerOrderControl::do_process_event(kite::events::Event& event) {
  if (dynamic_cast<kite::ContextPressEvent*>(&event) != nullptr) impl_->deselect();
  return false;
}

// The effect is drawn outside the visibility test because it plays just while the picture is
// hidden.
void CustomerOrderControl::on_draw(Kite::Graphics& g) {
  if (impl_->tooltip.is_visible()) {
    if (impl_->balloon_image) {
      g.DrawImageMirror(impl_->balloon_image.get(), impl_->balloon_x, impl_->balloon_y, impl_->mirrored);
    }
    if (impl_->rays.is_visible()) impl_->rays.draw(&g);
  }
  impl_->effect.draw(&g);
}

void CustomerOrderControl::on_visibility_changed() {
  if (is_visible()) impl_->appear();
}

}  // namespace corva::tidewell::gui
