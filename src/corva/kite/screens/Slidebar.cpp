/*
 * Adapts the engine's slider to whole percents and a callback. All slide bars share one registry,
 * which hands out widget ids and holds the single listener. A reported change is looked up by id,
 * passed to that bar's notify_change, converted to percent and given to the handler.
 */
#include "corva/kite/screens/Slidebar.hpp"

#include <cmath>
#include <utility>

#include "corva/kite/screens/ToolkitHost.hpp"
#include "corva/kite/screens/skinned_widgets.hpp"
#include "engine/SliderListener.hpp"

namespace corva::kite {

namespace impl {

// The listener of every slide bar: finds it by its widget id.
class Listener : public Kite::SliderListener {
 public:
  void SliderValueChanged(int id, double value) override;
};

}  // namespace impl

namespace {

using SlidebarRegistry = SkinnedWidgetRegistry<Slidebar, impl::Listener>;

SlidebarRegistry& slide_bars() { return SlidebarRegistry::instance(); }

// Whole percent, toward zero; the tolerance keeps a value set from a percent
// reading back as that percent (0.29 × 100 is 28.999…).
int to_percent(double value) { return static_cast<int>(std::floor(value * 100.0 + 1e-7)); }

}  // namespace

void impl::Listener::SliderValueChanged(int id, double value) {
  // An id no longer registered finds no bar, and the report is dropped.
  if (Slidebar* bar = slide_bars().find(id)) bar->notify_change(value);
}

struct Slidebar::Impl {
  Impl(Kite::WidgetContainer& parent, Slidebar& owner) : parent(parent, owner) {}

  std::function<void(int)> on_change;
  ParentLink parent;
};

Slidebar::Slidebar(Kite::WidgetContainer& parent, Kite::Image* track, Kite::Image* thumb)
    : Kite::Slider(track, thumb, slide_bars().next_id(), &slide_bars().listener),
      impl_(std::make_unique<Impl>(parent, *this)) {
  // Registered before joining the parent, so the listener can find the bar from its first moment
  // in the container.
  slide_bars().enter(id, this);
  impl_->parent.attach();
}

Slidebar::Slidebar(Kite::WidgetContainer& parent, const std::string& skin_path)
    : Kite::Slider(toolkit_skin().find_image(skin_path + "/track"), toolkit_skin().image(skin_path + "/thumb"),
                   slide_bars().next_id(), &slide_bars().listener),
      impl_(std::make_unique<Impl>(parent, *this)) {
  place_by_skin(*this, skin_path);
  slide_bars().enter(id, this);
  impl_->parent.attach();
}

Slidebar::~Slidebar() {
  // Unregistered first, so no report can reach notify_change once impl_ is gone.
  slide_bars().remove(id);
  impl_.reset();
}

// Dividing by 100.0 keeps the fraction; integer division would turn 29 into 0.
void Slidebar::set_value_percent(int percent) { SetValue(percent / 100.0); }

int Slidebar::value_percent() const { return to_percent(value); }

void Slidebar::set_on_change(std::function<void(int)> handler) { impl_->on_change = std::move(handler); }

void Slidebar::notify_change(double new_value) {
  // Calling an empty std::function throws, so a bar without a handler is skipped.
  if (impl_->on_change) impl_->on_change(to_percent(new_value));
}

}  // namespace corva::kite
