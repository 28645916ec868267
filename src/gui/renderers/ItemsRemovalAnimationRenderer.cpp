#include "gui/renderers/ItemsRemovalAnimationRenderer.hpp"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/AnimationSpot.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string strips_node = "root/effects/items-disappearing";

// The disappearing strip of one image name; no image when the skin has none.
struct Strip {
  std::shared_ptr<Kite::MemoryImage> image;
  float play_time = 0.0f;
};

// An item as it lay at the end of the last update. Held weakly, so that an
// item taken off the level is gone at once for everyone who holds it weakly.
struct SeenItem {
  std::weak_ptr<logic::Item> item;
  std::string image_name;  // empty without a picture
  math::Point2<int> position;
};

SeenItem seen(const std::shared_ptr<logic::Item>& item) {
  const std::shared_ptr<ItemVisualProperty> visual = item_visual_property(*item);
  return {item, visual ? visual->image_name() : std::string(),
          math::round_to_point2({item->position().x, item->position().y})};
}

struct Effect {
  std::shared_ptr<Kite::MemoryImage> image;
  kite::AnimationSpot spot;
};

}  // namespace

struct ItemsRemovalAnimationRenderer::Impl {
  std::shared_ptr<logic::ItemSystem> watched;
  std::vector<SeenItem> snapshot;
  std::vector<std::shared_ptr<Effect>> effects;
  std::map<std::string, Strip> strips;

  const Strip& strip(const std::string& image_name) {
    const auto found = strips.find(image_name);
    if (found != strips.end()) return found->second;
    kite::Skin& skin = *kite::properties_skin();
    const std::string node = strips_node + "/" + image_name;
    Strip strip;
    if (skin.attribute_exist(node, "path")) strip.image = skin.node_image(node);
    if (strip.image) strip.play_time = skin.float_variator(node, "play_time");
    return strips.emplace(image_name, strip).first->second;
  }

  // Only the count decides whether the lists are compared: a frame where as
  // many items come as go starts nothing.
  void follow_watched() {
    const std::size_t now = watched ? watched->size() : 0;
    if (now == snapshot.size()) return;
    if (now < snapshot.size())
      for (const SeenItem& item : snapshot)
        if (!still_watched(item)) start_effect(item);
    snapshot.clear();
    if (watched)
      for (const std::shared_ptr<logic::Item>& item : *watched) snapshot.push_back(seen(item));
  }

  bool still_watched(const SeenItem& seen_item) const {
    const std::shared_ptr<logic::Item> item = seen_item.item.lock();
    return item && watched && watched->contains_item(item);
  }

  // An item without a picture, or whose picture has no strip, goes quietly.
  void start_effect(const SeenItem& item) {
    if (item.image_name.empty()) return;
    const Strip& found = strip(item.image_name);
    if (!found.image) return;
    auto effect = std::make_shared<Effect>();
    effect->image = found.image;
    kite::AnimationSpot& spot = effect->spot;
    spot.set_animation(effect->image.get());
    spot.set_loop(false);
    spot.set_play_time(found.play_time);
    spot.set_position(item.position);
    spot.set_hidden_when_stopped(true);
    spot.play();
    effects.push_back(std::move(effect));
  }
};

ItemsRemovalAnimationRenderer::ItemsRemovalAnimationRenderer(const std::shared_ptr<logic::ItemSystem>& watched)
    : BasicRenderer(scene_layer), impl_(std::make_unique<Impl>()) {
  impl_->watched = watched;
}

ItemsRemovalAnimationRenderer::~ItemsRemovalAnimationRenderer() = default;

void ItemsRemovalAnimationRenderer::prepare(const std::string& image_name) { impl_->strip(image_name); }

int ItemsRemovalAnimationRenderer::effect_count() const { return static_cast<int>(impl_->effects.size()); }

void ItemsRemovalAnimationRenderer::draw(Kite::Graphics& g) {
  for (const auto& effect : impl_->effects) effect->spot.draw(&g);
}

// A strip that never started (no frames) is not playing and goes at once.
void ItemsRemovalAnimationRenderer::update(float dt) {
  impl_->follow_watched();
  for (const auto& effect : impl_->effects) effect->spot.update(dt);
  std::erase_if(impl_->effects, [](const auto& effect) { return !effect->spot.is_playing(); });
}

}  // namespace corva::tidewell::gui
