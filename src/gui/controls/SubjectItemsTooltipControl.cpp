/*
 * Turns the items a subject carries into a background and a row of scaled pictures. update
 * compares the item system's change count with the one last built and, when they differ, rebuilds
 * the pictures, resizes the control and tells the listener. The number of unflagged items, kept in
 * shown_count, picks the background, the anchor and the group of slot points, so these three
 * change together. The subject is held weakly: once it is gone, update does nothing and on_draw
 * paints nothing.
 */
#include "gui/controls/SubjectItemsTooltipControl.hpp"

#include <vector>

#include "core/data_paths.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/ImageSpot.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "logic/Item.hpp"
#include "logic/ItemHolder.hpp"
#include "logic/ItemKind.hpp"
#include "logic/Obj.hpp"
#include "logic/game_config_keys.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_root = "root/subject-items-control";

std::shared_ptr<Kite::MemoryImage> background_image(const std::string& look) {
  kite::Skin* skin = kite::properties_skin();
  return skin ? skin->node_image(skin_root + "/" + look) : nullptr;
}

// A missing image gives the spot zero size, and a control sized after that background becomes
// empty too.
void show_whole(kite::ImageSpot& spot, const std::shared_ptr<Kite::MemoryImage>& image) {
  spot.set_image(image);
  spot.set_dimensions(image ? math::Dimensions2<int>{image->GetWidth(), image->GetHeight()}
                            : math::Dimensions2<int>{});
}

// Trash lies on the beach as a plain file picture; the other items show what
// their visual property shows. Null when the item has nothing to show.
std::shared_ptr<Kite::MemoryImage> picture_of(const logic::Item& item) {
  if (item.name() == logic::name_of(logic::item_trash)) {
    kite::Skin* skin = kite::skin();
    return skin ? skin->get_image(core::data_path("Gui/Items/" + item.name())) : nullptr;
  }
  const auto visual = item_visual_property(item);
  return visual ? visual->image_for(item.name()) : nullptr;
}

// An item without a visual property counts as shown, so it still reaches picture_of, which can
// draw trash without one.
bool is_shown(const logic::Item& item) {
  const auto visual = item_visual_property(item);
  return !visual || visual->is_visible();
}

}  // namespace

struct SubjectItemsTooltipControl::Impl {
  std::weak_ptr<logic::Obj> subject;
  std::string skin_path;
  std::vector<std::shared_ptr<kite::ImageSpot>> item_spots;
  // No change count is ever negative, so the first look always builds.
  int items_stamp = -1;
  std::function<void()> on_items_changed;
  kite::ImageSpot background_one;
  kite::ImageSpot background_many;
  int shown_count = 0;

  // Null when the subject is gone or holds no items. The lock ends with this call, so the pointer
  // is good only while another owner keeps the subject alive; fetch it anew for each use rather
  // than storing it.
  const logic::ItemSystem* items() const {
    const auto locked = subject.lock();
    const auto* holder = dynamic_cast<const logic::ItemHolder*>(locked.get());
    return holder ? &holder->items() : nullptr;
  }

  // Three items of which one is retained give 2, which leads to the slots under "for-items-2".
  static int unflagged_count(const logic::ItemSystem& items) {
    return static_cast<int>(items.size()) - items.count_retained();
  }

  kite::ImageSpot& look() { return shown_count == 1 ? background_one : background_many; }
  // Must choose by the same condition as look(), or link() would give the anchor of a background
  // that is not the one drawn.
  std::string look_path() const { return skin_root + (shown_count == 1 ? "/background-1" : "/background-2"); }

  // Needs an image of positive height, which rebuild checks first. With a configured height of 30,
  // a picture 60 high gets the scale 0.5. The position centres the unscaled box: a 40 by 60
  // picture at centre (100, 80) is placed at (80, 50).
  void add_picture(const std::shared_ptr<Kite::MemoryImage>& image, const math::Point2<int>& centre) {
    auto spot = std::make_shared<kite::ImageSpot>();
    show_whole(*spot, image);
    spot->set_scale(static_cast<float>(logic::config_keys::game_subject_items_max_image_ly.value()) /
                    static_cast<float>(image->GetHeight()));
    const auto size = spot->dimensions();
    spot->set_position({centre.x - size.width / 2, centre.y - size.height / 2});
    item_spots.push_back(std::move(spot));
  }

  void rebuild(Control& owner, const logic::ItemSystem& items) {
    item_spots.clear();
    // Set before anything else is looked up, because the slot path below and look() at the end
    // both depend on it.
    shown_count = unflagged_count(items);
    kite::Skin* skin = kite::properties_skin();
    const std::string slots = skin_root + "/slots/for-items-" + std::to_string(shown_count) + "/slot-";
    int slot = 0;
    for (const auto& item : items) {
      if (!item || !is_shown(*item)) continue;
      const auto image = picture_of(*item);
      // A picture of no height has no scale to reach the common height.
      if (!image || image->GetHeight() <= 0) continue;
      // Without a skin every picture is centred on the origin.
      add_picture(image, skin ? skin->position(slots + std::to_string(slot)) : math::Point2<int>{});
      // Advances only for an item that got a picture, so skipped items leave no gap: if the second
      // of three is hidden, the third takes slot 1.
      ++slot;
    }
    owner.set_dimensions(look().dimensions());
  }
};

SubjectItemsTooltipControl::SubjectItemsTooltipControl(const std::shared_ptr<logic::Obj>& subject,
                                                       const std::string& skin_path)
    : impl_(std::make_unique<Impl>()) {
  impl_->subject = subject;
  impl_->skin_path = skin_path;
  show_whole(impl_->background_one, background_image("background-1"));
  show_whole(impl_->background_many, background_image("background-2"));
}

SubjectItemsTooltipControl::~SubjectItemsTooltipControl() = default;

void SubjectItemsTooltipControl::set_on_items_changed(std::function<void()> callback) {
  impl_->on_items_changed = std::move(callback);
}

void SubjectItemsTooltipControl::update(float) {
  const logic::ItemSystem* items = impl_->items();
  if (!items) return;
  const int stamp = items->change_count();
  if (stamp == impl_->items_stamp) return;
  impl_->rebuild(*this, *items);
  // Read again after the rebuild, so that a count raised while the pictures were being made does
  // not cause another rebuild on the next update.
  impl_->items_stamp = items->change_count();
  // Comes last, so the listener already finds the new size and anchor when it places the balloon.
  if (impl_->on_items_changed) impl_->on_items_changed();
}

math::Point2<int> SubjectItemsTooltipControl::link() const {
  kite::Skin* skin = kite::properties_skin();
  if (!skin) return {};
  const auto offset = skin->offset(impl_->look_path() + "/link");
  return {offset.x, offset.y};
}

std::vector<math::Rectangle2<int>> SubjectItemsTooltipControl::picture_boxes() const {
  std::vector<math::Rectangle2<int>> boxes;
  for (const auto& spot : impl_->item_spots) boxes.push_back(spot->rect());
  return boxes;
}

void SubjectItemsTooltipControl::on_draw(Kite::Graphics& g) {
  if (!impl_->items()) return;
  impl_->look().draw(&g);
  for (const auto& spot : impl_->item_spots) spot->draw(&g);
}

}  // namespace corva::tidewell::gui
