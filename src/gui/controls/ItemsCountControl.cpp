/*
 * Shows one task's progress as a picture, a count text, star bursts and a completion icon. The
 * constructor takes the counts and the picture once from the mission and the session; later,
 * on_item_taken reads the task again and starts the effects, while on_update moves them on and
 * on_draw paints the result. The mission must have counted the item before on_item_taken is
 * called, because the counter only reads found and target. The mission is held weakly, and the
 * code that reads the task first checks that it still exists.
 */
#include "gui/controls/ItemsCountControl.hpp"

#include <algorithm>
#include <climits>
#include <vector>

#include "core/ItemDescriptor.hpp"
#include "core/ItemsSettings.hpp"
#include "core/SearchLevelDescriptor.hpp"
#include "core/Session.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/TextSpotProp.hpp"
#include "corva/kite/utils/drawing.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/controls/SwellingCompleteIcon.hpp"
#include "gui/controls/contour_stars.hpp"
#include "gui/renderers/AnimationSpotRenderer.hpp"
#include "gui/renderers/RendererManager.hpp"
#include "logic/Item.hpp"
#include "logic/ItemsCountMission.hpp"

namespace corva::tidewell::gui {

namespace {

// Opacity of the picture while the task still lacks items; refresh() switches to 1.0 once found
// reaches target.
constexpr float incomplete_alpha = 0.75f;

// The task's item as the current search level describes it; empty off a
// search level or for an item the level does not place.
std::shared_ptr<core::ItemDescriptor> level_item_descriptor(const core::Session* session, const std::string& name) {
  if (session == nullptr) return nullptr;
  const auto level = std::dynamic_pointer_cast<core::SearchLevelDescriptor>(session->current_level());
  return level ? level->items_settings().item_descriptor_by_id(name) : nullptr;
}

// The picture shrunk (never enlarged) to fit a box of the size and centred
// in it; none for an empty box or picture.
std::shared_ptr<Kite::MemoryImage> fitted_picture(Kite::MemoryImage& picture, const math::Dimensions2<int>& box) {
  // The result has the size of the box, not of the scaled picture, so pictures of different shapes
  // centre alike in the control. For a 120x80 picture and a 60x60 box the scale is min(0.5, 0.75,
  // 1) = 0.5, and the 60x40 result is drawn at (0, 10). The 1.0f in the minimum is what keeps
  // small pictures at their own size.
  const int width = picture.GetWidth(), height = picture.GetHeight();
  if (box.width <= 0 || box.height <= 0 || width <= 0 || height <= 0) return nullptr;
  const float box_w = static_cast<float>(box.width), box_h = static_cast<float>(box.height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float scale = std::min({box_w / w, box_h / h, 1.0f});
  auto fitted = std::make_shared<Kite::MemoryImage>();
  fitted->Create(box.width, box.height);
  Kite::Graphics g(fitted.get());
  kite::draw_image_alpha_scaled(&picture, &g, static_cast<int>((box_w - w * scale) * 0.5f),
                                static_cast<int>((box_h - h * scale) * 0.5f), 1.0f, scale, 0);
  return fitted;
}

}  // namespace

struct ItemsCountControl::Impl {
  Impl(ItemsCountControl& control, const std::string& skin_path, const core::Session* session,
       const std::shared_ptr<const logic::ItemsCountMission>& shown_mission, int index)
      : owner(control),
        mission(shown_mission),
        task_index(index),
        path(skin_path),
        numbers(&control, skin_path + "/numbers", std::string(), kite::common_property_manager_id,
                kite::lang_property_manager_id) {
    // Runs after all members are built, since it writes to numbers and image_alpha. It gives the
    // counter its right text and opacity before any item is taken.
    refresh();
    // The session is used only here and is not kept, so the picture stays the same for the
    // counter's whole life.
    load_picture(session);
    kite::Skin& skin = *kite::properties_skin();
    complete_icon.set_picture(skin.node_image(path + "/complete-icon"));
    complete_icon.set_position(skin.position(path + "/complete-icon"));
  }

  // Null once the mission is gone, so callers test the result first. The pointer leads into the
  // mission, while the lock taken here ends on return: use it at once and do not store it.
  const logic::ItemsCountTask* task() const {
    const std::shared_ptr<const logic::ItemsCountMission> shown = mission.lock();
    return shown ? &shown->task_info(task_index) : nullptr;
  }

  bool is_task_complete() const {
    const logic::ItemsCountTask* current = task();
    // Reaching or passing the target counts as complete; without a mission the task is never
    // complete.
    return current && current->found >= current->target;
  }

  // A task with no descriptor or picture for its item shows no picture.
  void load_picture(const core::Session* session) {
    const logic::ItemsCountTask* current = task();
    if (!current) return;
    const std::shared_ptr<core::ItemDescriptor> descriptor = level_item_descriptor(session, current->name);
    if (!descriptor) return;
    // This item is the counter's own, made from the task's name only to carry the visual property
    // that supplies the picture. It is not one of the items lying in the level.
    item = std::make_shared<logic::Item>(current->name);
    const std::shared_ptr<ItemVisualProperty> visual = add_item_searching_visual_property(item, *descriptor);
    if (visual->image())
      image = fitted_picture(*visual->image(), kite::properties_skin()->dimensions(path + "/image"));
  }

  // The counts, for tasks of more than one item; the picture's alpha.
  void refresh() {
    const logic::ItemsCountTask* current = task();
    // Leaving here keeps the last text and opacity when the mission is gone.
    if (!current) return;
    // Stays empty for a target below 2, which clears the text. With 1 found of 3 the skin's text
    // receives "1" and "3" and the alpha is 0.75; with 3 of 3 the alpha becomes 1.0.
    std::wstring text;
    if (current->target >= 2)
      text = kite::skin()->text_with_substitutions(path + "/numbers",
                                                   {{L"%current-items%", std::to_wstring(current->found)},
                                                    {L"%target-items%", std::to_wstring(current->target)}});
    numbers.spot().set_text(text);
    image_alpha = is_task_complete() ? 1.0f : incomplete_alpha;
  }

  // Matches against the task's list of item ids, not against its name, which serves to find the
  // picture. False once the mission is gone.
  bool counts(const std::string& item_id) const {
    const logic::ItemsCountTask* current = task();
    return current && std::find(current->item_ids.begin(), current->item_ids.end(), item_id) != current->item_ids.end();
  }

  void burst_stars() {
    // The stars follow the outline of the fitted picture, so a counter without a picture has no
    // burst.
    if (!image) return;
    for (const std::shared_ptr<AnimationSpotRenderer>& star :
         contour_stars(*image, {static_cast<float>(image_position.x), static_cast<float>(image_position.y)}))
      stars.add_renderer(star);
  }

  // Centred in the control at the first drawing, once.
  void place_picture() {
    // INT_MIN in both coordinates means not placed yet. Placing waits for drawing because the view
    // sets the control's size only after constructing it. Once placed, the picture keeps its
    // position even if the control is resized. An 80-wide control and a 60-wide image give x = 10.
    if (!image || image_position.x != INT_MIN || image_position.y != INT_MIN) return;
    const math::Dimensions2<int> size = owner.dimensions();
    image_position = {(size.width - image->GetWidth()) / 2, (size.height - image->GetHeight()) / 2};
  }

  void draw(Kite::Graphics& g) {
    // Must come before the picture is drawn, as it replaces the INT_MIN position. The rest is
    // painted back to front: picture, counts, stars, then the icon on top.
    place_picture();
    if (image) kite::draw_image_alpha(image.get(), &g, image_position.x, image_position.y, image_alpha, 0);
    numbers.spot().draw(&g);
    stars.draw(g);
    complete_icon.draw(g);
  }

  // The editor moves the icon relative to the counter.
  void remake_icon_holder() {
    // The former holder is dropped before a new one is made for the same path, so the list holds
    // one at most. The updater captures this Impl, which also owns the list.
    icon_holders.clear();
    auto holder = std::make_shared<kite::KitePropertyHolder>(path + "/complete-icon", kite::common_property_manager_id);
    holder->get_point("position", complete_icon.position(),
                      properties::make_property_value_updater<const math::Point2<int>&>(
                          [this](const math::Point2<int>& position) { complete_icon.set_position(position); }));
    icon_holders.push_back(std::move(holder));
  }

  ItemsCountControl& owner;
  // Weak, so that a counter does not keep a finished mission alive.
  std::weak_ptr<const logic::ItemsCountMission> mission;
  int task_index;
  std::string path;
  std::shared_ptr<logic::Item> item;
  std::shared_ptr<Kite::MemoryImage> image;
  math::Point2<int> image_position{INT_MIN, INT_MIN};
  SwellingCompleteIcon complete_icon;
  std::vector<std::shared_ptr<properties::PropertyHolder>> icon_holders;
  kite::TextSpotProp numbers;
  RendererManager stars;
  float image_alpha = 1.0f;
};

ItemsCountControl::ItemsCountControl(const std::string& skin_path, core::Session* session,
                                     const std::shared_ptr<const logic::ItemsCountMission>& mission, int task_index)
    : impl_(std::make_unique<Impl>(*this, skin_path, session, mission, task_index)) {}

ItemsCountControl::~ItemsCountControl() = default;

void ItemsCountControl::on_item_taken(const std::string& item_id) {
  // Done for every id, not just this task's, so the text and the alpha always follow the mission.
  impl_->refresh();
  if (impl_->counts(item_id)) impl_->burst_stars();
  // The is_shown() test keeps further items from restarting an icon that is already on show.
  if (impl_->is_task_complete() && !impl_->complete_icon.is_shown()) impl_->complete_icon.start();
}

const std::wstring& ItemsCountControl::text() const { return impl_->numbers.spot().text(); }
float ItemsCountControl::image_alpha() const { return impl_->image_alpha; }
math::Point2<int> ItemsCountControl::image_position() const { return impl_->image_position; }
int ItemsCountControl::stars_shining() const { return static_cast<int>(impl_->stars.count()); }
bool ItemsCountControl::is_complete_shown() const { return impl_->complete_icon.is_shown(); }
bool ItemsCountControl::is_icon_animating() const { return impl_->complete_icon.is_swelling(); }
float ItemsCountControl::icon_scale() const { return impl_->complete_icon.scale(); }
bool ItemsCountControl::has_particles() const { return impl_->complete_icon.has_particles(); }

// Only the effects depend on time; the counts change through on_item_taken.
void ItemsCountControl::on_update(float dt) {
  impl_->stars.update(dt);
  impl_->complete_icon.update(dt);
}

void ItemsCountControl::on_draw(Kite::Graphics& g) { impl_->draw(g); }

// The constructor makes no holder for the icon: the first one is made here, and each later move
// replaces it.
void ItemsCountControl::on_moved() { impl_->remake_icon_holder(); }

}  // namespace corva::tidewell::gui
