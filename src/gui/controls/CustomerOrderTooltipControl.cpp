/*
 * Shows the wanted item as a picture and warns when its customer has waited too long. Each update
 * compares the number of unserved requests with the last one seen; a change rebuilds the picture
 * and then tells the listener, which can read the new size. While the mood level is above the
 * threshold the picture blinks and a looping sound plays. The sound is stopped when the mood
 * recovers, the order changes, the game pauses or ends, or the control is destroyed.
 */
#include "gui/controls/CustomerOrderTooltipControl.hpp"

#include <stdexcept>

#include "core/data_paths.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/ImageSpot.hpp"
#include "corva/kite/sound/sound_loader.hpp"
#include "corva/kite/utils/drawing.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/common/sound_cues.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/Game.hpp"

namespace corva::tidewell::gui {

namespace {

constexpr float warning_threshold = 0.7f;
constexpr float faded_alpha = 0.8f;
constexpr float pressed_scale = 0.85f;
const char* const warning_cue = "customer-mood-critical";

// Toys and souvenirs are drawn as the very article the customer wants; the
// other kinds by the kind's own picture.
std::string picture_file(const logic::CustomerRequest& request, bool matched) {
  const logic::CustomerRequestTags& tags = request.requirement();
  // The file name has room for one item only, so a request with no tag or several is refused.
  if (tags.size() != 1) throw std::runtime_error("Invalid request tags for order by image");
  const std::string& tag = tags.first_tag();
  const logic::ItemKind kind = logic::item_kind_type_of(tag);
  const bool article = kind == logic::item_toy || kind == logic::item_souvenir;
  // An unmatched toy takes its item id under the NotMatched folder, while a matched item of a kind
  // without articles takes its tag directly under Items.
  return std::string(matched ? "Gui/Items/" : "Gui/Items/NotMatched/") + (article ? tags.item_id() : tag);
}

}  // namespace

struct CustomerOrderTooltipControl::Impl {
  std::function<void()> on_rebuilt;
  std::weak_ptr<logic::Customer> customer;
  // Starts at zero so that the first update of an order with unserved requests sees a change and
  // builds the picture.
  int unserved_count = 0;
  std::shared_ptr<kite::ImageSpot> image;
  int blink_time = 0;
  bool blink = false;
  bool matched = false;
  float scale = 1.0f;
  std::int32_t critical_sound = -1;
  // Kept apart from the handle: if the cue yields no usable sound, the flag still stops
  // start_critical_sound from trying again on every update.
  bool critical_sound_playing = false;
  bool critical_sound_muted = false;

  void stop_critical_sound() {
    if (!critical_sound_playing) return;
    if (critical_sound > 0) kite::release_sound(critical_sound);
    critical_sound = -1;
    critical_sound_playing = false;
  }

  void start_critical_sound() {
    if (critical_sound_muted || critical_sound_playing) return;
    critical_sound = play_sound(warning_cue, true);
    critical_sound_playing = true;
  }

  // Without a skin or an image the spot is still made, with no picture and zero size, so the
  // callers need only test whether the spot exists.
  void create_image_order(const logic::CustomerOrder& order) {
    const logic::CustomerRequest* request = order.first_request();
    if (!request) throw std::runtime_error("Attempt to create customer tooltip control with empty order");
    kite::Skin* skin = kite::skin();
    const auto picture = skin ? skin->get_image(core::data_path(picture_file(*request, matched))) : nullptr;
    image = std::make_shared<kite::ImageSpot>();
    image->set_image(picture);
    image->set_dimensions(picture ? math::Dimensions2<int>{picture->GetWidth(), picture->GetHeight()}
                                  : math::Dimensions2<int>{});
  }

  // The comparison is strict: a level equal to the threshold does not warn yet.
  static bool waits_too_long(const logic::Customer& customer) {
    return customer.mood_level() > warning_threshold;
  }
};

CustomerOrderTooltipControl::CustomerOrderTooltipControl() : impl_(std::make_unique<Impl>()) {
  use_no_hand_cursor();
}

CustomerOrderTooltipControl::~CustomerOrderTooltipControl() { impl_->stop_critical_sound(); }

void CustomerOrderTooltipControl::set_customer(const std::weak_ptr<logic::Customer>& customer) {
  impl_->image.reset();
  impl_->customer = customer;
}

void CustomerOrderTooltipControl::set_on_rebuilt(std::function<void()> callback) {
  impl_->on_rebuilt = std::move(callback);
}

math::Dimensions2<int> CustomerOrderTooltipControl::image_dimensions() const {
  return impl_->image ? impl_->image->dimensions() : math::Dimensions2<int>{};
}

void CustomerOrderTooltipControl::set_pressed(bool pressed) {
  // Kept outside the image, so a rebuild by itself does not undo the pressed look.
  if (impl_->image) impl_->scale = pressed ? pressed_scale : 1.0f;
}

void CustomerOrderTooltipControl::set_matched(bool matched) { impl_->matched = matched; }

void CustomerOrderTooltipControl::build_image() {
  // Dropped first, so a missing customer, an empty order or an order of another kind leaves no
  // picture, a size of zero and nothing to draw.
  impl_->image.reset();
  const auto customer = impl_->customer.lock();
  if (!customer) return;
  const logic::CustomerOrder& order = customer->order();
  if (!order.first_request()) return;
  if (order.kind() == logic::order_kind_by_image) impl_->create_image_order(order);
}

void CustomerOrderTooltipControl::update(float dt) {
  const auto customer = impl_->customer.lock();
  if (!customer) return;
  const int unserved = customer->order().unserved_count();
  if (unserved != impl_->unserved_count) {
    impl_->stop_critical_sound();
    build_image();
    if (impl_->on_rebuilt) impl_->on_rebuilt();
    // Stored last: if building the picture throws, the old count stays and the next update tries
    // again.
    impl_->unserved_count = unserved;
  }
  if (impl_->unserved_count == 0) return;
  if (Impl::waits_too_long(*customer)) {
    impl_->start_critical_sound();
    impl_->blink_time += static_cast<int>(dt * 1000.0f);
    // The total counts whole milliseconds and flips the blink only on multiples of 10. Steps of 16
    // ms give 16, 32, 48, 64, 80, so the flip comes on the fifth update.
    if (impl_->blink_time % 10 == 0) impl_->blink = !impl_->blink;
  } else {
    impl_->blink = false;
    impl_->stop_critical_sound();
  }
}

// Final for this control: nothing clears the flag, and start_critical_sound returns at once while
// it is set.
void CustomerOrderTooltipControl::mute_critical_sound() {
  impl_->stop_critical_sound();
  impl_->critical_sound_muted = true;
}

float CustomerOrderTooltipControl::scale() const { return impl_->scale; }
bool CustomerOrderTooltipControl::is_blinking() const { return impl_->blink; }
bool CustomerOrderTooltipControl::is_warning_sound_playing() const { return impl_->critical_sound_playing; }

void CustomerOrderTooltipControl::on_draw(Kite::Graphics& g) {
  const auto customer = impl_->customer.lock();
  if (!customer || !impl_->image) return;
  const auto size = impl_->image->dimensions();
  const float scale = impl_->scale;
  // Keeps the shrunken picture centred: at width 100 and scale 0.85 half the drawn width is 42.5,
  // cut to 42, so it starts at 50 - 42 = 8.
  const int x = size.width / 2 - static_cast<int>(static_cast<float>(size.width) * scale * 0.5f);
  const int y = size.height / 2 - static_cast<int>(static_cast<float>(size.height) * scale * 0.5f);
  kite::draw_image_alpha_scaled(impl_->image->image(), &g, x, y, impl_->blink ? faded_alpha : 1.0f, scale, 0);
  // The warning loops on its own; a paused game must not keep it sounding.
  // A customer already out of its game has no pause to ask about.
  const logic::Game* game = customer->game();
  // Stopping also clears the playing flag, so the next update that finds the wait still too long
  // starts the sound again.
  if (impl_->unserved_count != 0 && Impl::waits_too_long(*customer) && game && game->is_paused()) {
    impl_->stop_critical_sound();
  }
}

}  // namespace corva::tidewell::gui
