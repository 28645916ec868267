/*
 * Runs a game of timing: each update moves the arrow's animation on, finds where its node stands
 * and reads the mask's pixel there to learn the zone. The additional renderers are told of a
 * change of zone before they are updated. A left press looks up the current zone's result under
 * the base path, reports it and ends the game. Loading comes first and raises when the background,
 * the mask or the arrow cannot be had, so the later steps use them unchecked.
 */
#include "gui/controllers/MiniGameZoneClick.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "animation/Animation.hpp"
#include "core/data_paths.hpp"
#include "core/numbered_holders.hpp"
#include "corva/Exception.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/screens/ImageSpot.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/controllers/MiniGameZoneClickAlphaRenderer.hpp"
#include "gui/controllers/MiniGameZoneClickId.hpp"
#include "gui/controllers/MiniGameZoneClickSequenceRenderer.hpp"
#include "gui/controllers/MiniGameZoneClickStaticRenderer.hpp"
#include "gui/controllers/minigame_loading.hpp"

namespace corva::tidewell::gui {

namespace {

using Renderer = std::shared_ptr<MiniGameZoneClickRendererBase>;
using RendererCreator = std::function<Renderer(const std::string& path)>;

// Hides the renderer's class behind a common function type, so that load_renderers can pick one by
// its name in the properties.
template <class Kind>
RendererCreator renderer_creator() {
  return [](const std::string& path) -> Renderer { return std::make_shared<Kind>(path); };
}

// Raises instead of handing back null, so callers may use the reference at once.
kite::Skin& common_skin() {
  kite::Skin* skin = kite::properties_skin();
  if (skin == nullptr) raise_runtime_error(CORVA_HERE, "Mini-games need the skins");
  return *skin;
}

[[noreturn]] void raise_bad_data(const std::string& base_path, const std::string& what) {
  raise_runtime_error(CORVA_HERE, ("Zone-click mini-game '" + base_path + "': " + what).c_str());
}

// Red 255 with green 255 is so-so, red 255 alone bad, any lesser red good.
int zone_of_pixel(std::uint32_t pixel) {
  // The match is exact: (255, 255, 0) is so-so, (255, 254, 0) is bad and (254, 0, 0) is good. A
  // mask whose colours are off by one therefore changes the zones. Blue and alpha play no part.
  const Kite::Color colour(pixel);
  if (colour.red != 255) return static_cast<int>(MiniGameZoneClickId::good);
  return static_cast<int>(colour.green == 255 ? MiniGameZoneClickId::so_so : MiniGameZoneClickId::bad);
}

}  // namespace

// The state of one game. The updaters registered in load_arrow capture this object's address, so
// it must stay where it was created; the unique_ptr that owns it sees to that even if the pointer
// moves.
struct MiniGameZoneClick::Impl {
  std::string base_path;
  kite::ImageSpot background;
  bool finished = false;
  kite::ImageSpot scale;
  kite::ImageSpot mask;
  std::shared_ptr<kite::a3d::Animation> arrow_animation;
  float arrow_time = 0.0f;
  math::Point2<int> arrow_position;
  float arrow_speed = 1.0f;
  bool mask_shown = false;
  // No pixel gives -1, so the first update always counts as a change and tells the renderers their
  // starting zone.
  int zone = -1;
  int previous_zone = -1;
  MiniGameHolders holders;
  std::vector<Renderer> renderers;
  std::map<std::string, RendererCreator> renderer_creators;
  // The mask spot's image, which the spot keeps alive.
  Kite::MemoryImage* mask_image = nullptr;
  math::Point2<int> arrow_point;

  explicit Impl(const std::string& base) : base_path(base) {}

  void load_images() {
    load_minigame_image_spot(background, base_path + "/background", {}, holders);
    if (background.image() == nullptr) raise_bad_data(base_path, "no background image");
    // The conversion to int drops a fraction: 2.7 means two variants, and 0.5 means none and
    // raises.
    const int variants = common_skin().float_value(base_path + "/mask", "n_masks");
    if (variants < 1) raise_bad_data(base_path, "\"n_masks\" must be at least 1");
    // One variant number serves the scale and its mask.
    const MiniGameVariables variables{{"%mask_n%", draw_minigame_variant(static_cast<unsigned>(variants))}};
    load_minigame_image_spot(scale, base_path + "/scale", variables, holders);
    load_minigame_image_spot(mask, base_path + "/mask", variables, holders);
    // The zone is read from the mask's pixels at every update.
    mask_image = dynamic_cast<Kite::MemoryImage*>(mask.image());
    // zone_under_arrow clamps to width - 1 and height - 1 and then indexes the pixels without a
    // check, so a mask that is empty or has no pixels must be stopped here.
    if (mask_image == nullptr || mask_image->GetWidth() <= 0 || mask_image->GetHeight() <= 0 ||
        mask_image->GetBits() == nullptr)
      raise_bad_data(base_path, "no mask image");
  }

  void load_arrow() {
    const std::string arrow_path = base_path + "/arrow";
    kite::Skin& skin = common_skin();
    const std::string file = skin.value(arrow_path, "path", "");
    if (!file.empty()) arrow_animation = skin.get_a3d_animation(core::data_path(file));
    if (!arrow_animation) raise_bad_data(base_path, "no arrow animation");
    // The values read from the skin stand until one of the updaters below assigns another.
    arrow_position = skin.position(arrow_path);
    arrow_speed = skin.float_variator(arrow_path, "speed");
    auto holder = std::make_shared<kite::KitePropertyHolder>(arrow_path, kite::common_property_manager_id);
    holder->get_point("position", {0, 0},
                      properties::make_property_value_updater<const math::Point2<int>&>(
                          [this](const math::Point2<int>& position) { arrow_position = position; }));
    holder->get_float("speed", 1.0f,
                      properties::make_property_value_updater<float>([this](float speed) { arrow_speed = speed; }));
    // Kept in the game's list, the holder lives on after this method returns.
    holders.push_back(std::move(holder));
  }

  void load_renderers() {
    renderer_creators = {{"alpha", renderer_creator<MiniGameZoneClickAlphaRenderer>()},
                         {"sequence", renderer_creator<MiniGameZoneClickSequenceRenderer>()},
                         {"static", renderer_creator<MiniGameZoneClickStaticRenderer>()}};
    // Numbered from 1; a gap in the numbers ends the list.
    for (const std::string& path : core::numbered_holder_paths(kite::common_property_manager_id,
                                                               base_path + "/additional-renderers/renderer.")) {
      const std::string type = kite::KitePropertyHolder(path, kite::common_property_manager_id).value_text("type", "");
      const auto creator = renderer_creators.find(type);
      // A type that is not in the table is passed over, and the game runs without that renderer.
      // The others keep the order of their paths, which is also the order in which they are
      // updated and drawn.
      if (creator != renderer_creators.end()) renderers.push_back(creator->second(path));
    }
  }

  // The mask's pixel under the arrow's node, the point clamped into the mask.
  int zone_under_arrow() {
    // The node's coordinates are used as mask pixels as they are; arrow_position shifts only the
    // drawing of the arrow, not this lookup.
    const math::Point2<float> node = arrow_animation->object_position("Node_01", arrow_time);
    arrow_point = {static_cast<int>(std::round(node.x)), static_cast<int>(std::round(node.y))};
    const int width = mask_image->GetWidth();
    const int height = mask_image->GetHeight();
    // In a mask 200 wide, -3 reads column 0 and 204 reads column 199. arrow_point itself keeps the
    // unclamped value.
    const int x = std::min(std::max(arrow_point.x, 0), width - 1);
    const int y = std::min(std::max(arrow_point.y, 0), height - 1);
    // Rows follow each other without padding: (5, 2) in a mask 200 wide is index 405. Casting y
    // first makes the whole index a size_t.
    return zone_of_pixel(mask_image->GetBits()[static_cast<std::size_t>(y) * width + x]);
  }

  // A dt of 0 leaves the arrow where it is but still finds the zone and announces it, which
  // process_event relies on.
  void update(float dt) {
    arrow_time += arrow_speed * dt;
    const int current = zone_under_arrow();
    if (current != zone) {
      previous_zone = zone;
      zone = current;
      for (const Renderer& renderer : renderers) renderer->zone_changed(previous_zone, zone);
    }
    for (const Renderer& renderer : renderers) renderer->update(dt);
  }

  // The zone's name is also the name of the property, with 1.0 as the default: in zone 1 it reads
  // "so-so" under "results". The zone must be known by now, since name_of raises for -1.
  float result_of_zone() const {
    return kite::KitePropertyHolder(base_path + "/results", kite::common_property_manager_id)
        .get_float(name_of(static_cast<MiniGameZoneClickId>(zone)), 1.0f);
  }
};

// If one of the loading steps raises, impl_ is already a complete member, so what was loaded
// before is released with it.
MiniGameZoneClick::MiniGameZoneClick(const std::string& base_path) : impl_(std::make_unique<Impl>(base_path)) {
  impl_->load_images();
  impl_->load_arrow();
  impl_->load_renderers();
}

MiniGameZoneClick::~MiniGameZoneClick() = default;

void MiniGameZoneClick::update(float dt) { impl_->update(dt); }

void MiniGameZoneClick::draw(Kite::Graphics* g) {
  // Drawn from back to front: a shown mask covers the scale but stays under the arrow and the
  // additional renderers.
  impl_->background.draw(g);
  impl_->scale.draw(g);
  if (impl_->mask_shown) impl_->mask.draw(g);
  impl_->arrow_animation->render_at(*g, static_cast<float>(impl_->arrow_position.x),
                                    static_cast<float>(impl_->arrow_position.y), impl_->arrow_time, 1.0f,
                                    Kite::Color(255, 255, 255, 255), -1);
  for (const Renderer& renderer : impl_->renderers) renderer->draw(g);
}

// Goes by the kind of event alone, so a finished game still catches presses; process_event then
// leaves them unprocessed.
kite::EventCatch MiniGameZoneClick::catch_event(kite::events::Event& event) {
  return dynamic_cast<kite::SelectPressEvent*>(&event) != nullptr ||
         dynamic_cast<kite::ContextPressEvent*>(&event) != nullptr;
}

kite::EventProcessed MiniGameZoneClick::process_event(kite::events::Event& event) {
  // Once the game has finished, further presses bring no second result, and an event that
  // something else has processed is left alone.
  if (impl_->finished || event.processed_by() != nullptr) return false;
  if (dynamic_cast<kite::SelectPressEvent*>(&event) != nullptr) {
    // A press before the first update still finds the zone under the arrow.
    if (impl_->zone < 0) impl_->update(0.0f);
    report_result(impl_->result_of_zone());
    // Set after the report, so is_finished() still answers false while report_result runs.
    impl_->finished = true;
    return true;
  }
  if (dynamic_cast<kite::ContextPressEvent*>(&event) != nullptr) {
    impl_->mask_shown = !impl_->mask_shown;
    return true;
  }
  return false;
}

// The background alone decides the size; load_images has made sure that it has an image.
math::Dimensions2<int> MiniGameZoneClick::size() const { return impl_->background.image_dimensions(); }

bool MiniGameZoneClick::is_finished() const { return impl_->finished; }

int MiniGameZoneClick::zone() const { return impl_->zone; }

math::Point2<int> MiniGameZoneClick::arrow_point() const { return impl_->arrow_point; }

bool MiniGameZoneClick::is_mask_shown() const { return impl_->mask_shown; }

std::size_t MiniGameZoneClick::renderer_count() const { return impl_->renderers.size(); }

}  // namespace corva::tidewell::gui
