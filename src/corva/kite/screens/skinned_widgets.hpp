#pragma once

// What the skinned engine widgets of the toolkit (edit box, slide bar, list
// box and scroll bar) share: the table through which one listener per kind
// finds the widget a notification is about, the tie to the container that
// holds them, and the skin values they dress themselves with.

#include <map>
#include <string>

namespace Kite {
class Image;
class Widget;
class WidgetContainer;
}  // namespace Kite

namespace corva::kite {

// One per kind of skinned widget, for the life of the process: ids handed out
// in sequence and never reused, the live widgets by id, and the one listener
// that every widget of the kind is built with.
template <class Owner, class Listener>
class SkinnedWidgetRegistry {
 public:
  // Made on first use, by whichever thread comes first, and kept to the exit.
  static SkinnedWidgetRegistry& instance() {
    static SkinnedWidgetRegistry registry;
    return registry;
  }

  int next_id() { return ++counter_; }
  void enter(int id, Owner* owner) { owners_[id] = owner; }
  void remove(int id) { owners_.erase(id); }
  // Null for an id that was never entered or has been removed.
  Owner* find(int id) const {
    const auto found = owners_.find(id);
    return found != owners_.end() ? found->second : nullptr;
  }

  Listener listener;

 private:
  std::map<int, Owner*> owners_;
  int counter_ = 0;
};

// The container a skinned widget was put into; the widget leaves it when the
// link goes.
class ParentLink {
 public:
  ParentLink(Kite::WidgetContainer& parent, Kite::Widget& child) : parent_(parent), child_(child) {}
  ParentLink(const ParentLink&) = delete;
  ParentLink& operator=(const ParentLink&) = delete;
  ~ParentLink();

  void attach();

 private:
  Kite::WidgetContainer& parent_;
  Kite::Widget& child_;
};

// Three pictures of one thing (normal, under the cursor, pressed) read in
// this order from the skin, where the first missing one ends the reading.
// Only a complete set is ever shown: with any picture missing the engine
// keeps drawing the thing itself.
class ThreeStateImages {
 public:
  void read(const std::string& normal_id, const std::string& active_id, const std::string& selected_id);
  // False when nothing changed.
  bool show(Kite::Image* image);

  Kite::Image* normal() const { return normal_; }
  Kite::Image* active() const { return active_; }
  Kite::Image* selected() const { return selected_; }
  Kite::Image* current() const { return current_; }

 private:
  bool complete() const { return normal_ != nullptr && active_ != nullptr && selected_ != nullptr; }

  Kite::Image* normal_ = nullptr;
  Kite::Image* active_ = nullptr;
  Kite::Image* selected_ = nullptr;
  Kite::Image* current_ = nullptr;
};

// Moves and sizes the widget to the "position" and "dimensions" of the path.
void place_by_skin(Kite::Widget& widget, const std::string& path);
// The widget's colour of that index from the path's "color", when it has one.
void color_from_skin(Kite::Widget& widget, int index, const std::string& path);
// The background and border colours (0 and 1): transparent black, so that a
// background image shows; without one, from the "color" of "<path>/background"
// and "<path>/border" where they have one.
void frame_colors_from_skin(Kite::Widget& widget, bool has_background_image, const std::string& path);

}  // namespace corva::kite
