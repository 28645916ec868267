/*
 * Plays one of several looping image animations at a subject, picked afresh in each update and
 * draw by the direction its trajectory controller reports. The constructor looks at the property
 * group of each direction and builds a sprite only where a "path" exists. The property holders
 * then feed paths and offsets into the sprites, and on_update places and advances the current one
 * for on_draw to show.
 */
#include "gui/renderers/SpriteRendererLink.hpp"

#include <map>

#include "core/data_paths.hpp"
#include "core/game_data_documents.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"
#include "corva/kite/screens/AnimationSpot.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/SubjectAnimationDirectionId.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "logic/Subject.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string& property_manager_id = core::customer_special_actions_document_id;

// The sprite of one direction with the holder that keeps its values live.
struct DirectionSprite {
  kite::AnimationSpot spot;
  std::shared_ptr<Kite::MemoryImage> image;
  math::Point2<int> offset;
  // Declared last and so destroyed first: its updaters write into the fields above.
  std::unique_ptr<kite::KitePropertyHolder> holder;

  void set_image(const std::string& path) {
    kite::Skin* skin = kite::properties_skin();
    // The spot gets only a raw pointer, and image is what keeps the picture alive on this side, so
    // the two must change together. Without a skin both become null.
    image = skin ? skin->get_image(core::data_path(path)) : nullptr;
    spot.set_animation(image.get());
    spot.set_loop(true);
    spot.set_hidden_when_stopped(true);
    spot.set_play_time(1.0f);
    spot.play();
  }
};

}  // namespace

struct SpriteRendererLink::Impl {
  std::weak_ptr<logic::Subject> subject;
  std::map<SubjectAnimationDirectionId, std::unique_ptr<DirectionSprite>> sprites;

  DirectionSprite* current() const {
    const auto locked = subject.lock();
    const auto mover = locked ? subject_trajectory_controller(*locked) : nullptr;
    // Null also when the subject is gone or walks in a direction without a sprite; the callers
    // then skip their work.
    if (!mover) return nullptr;
    const auto found = sprites.find(static_cast<SubjectAnimationDirectionId>(mover->direction()));
    return found == sprites.end() ? nullptr : found->second.get();
  }
};

SpriteRendererLink::SpriteRendererLink(const std::shared_ptr<logic::Subject>& subject, const std::string& root)
    : impl_(std::make_unique<Impl>()) {
  impl_->subject = subject;
  for (int d = 0; d < direction_count; ++d) {
    const auto direction = static_cast<SubjectAnimationDirectionId>(d);
    auto holder = std::make_unique<kite::KitePropertyHolder>(root + "/" + name_of(direction), property_manager_id);
    // Skipping drops the holder too, so the map has entries only for directions with a "path",
    // which is_empty relies on.
    if (!holder->properties() || !holder->properties()->find_property("path")) continue;
    auto sprite = std::make_unique<DirectionSprite>();
    // The updaters keep this raw address. It stays valid when the sprite goes into the map, since
    // only the unique_ptr moves, and the sprite owns the holder to which the updaters were given.
    DirectionSprite* target = sprite.get();
    holder->value_text("path", "",
                       properties::make_property_value_updater<const std::string&>(
                           [target](const std::string& path) { target->set_image(path); }));
    holder->get_point("offset", {0, 0}, properties::make_value_updater(&target->offset));
    sprite->holder = std::move(holder);
    impl_->sprites.emplace(direction, std::move(sprite));
  }
}

SpriteRendererLink::~SpriteRendererLink() = default;

bool SpriteRendererLink::is_empty() const { return impl_->sprites.empty(); }

void SpriteRendererLink::on_update(float dt) {
  DirectionSprite* sprite = impl_->current();
  const auto subject = impl_->subject.lock();
  if (!sprite || !subject) return;
  const auto p = math::round_to_point2({subject->position().x, subject->position().y});
  // A subject at (100.4, 50.0) with the offset (3, -10) puts the spot at (103, 40).
  sprite->spot.set_position({p.x + sprite->offset.x, p.y + sprite->offset.y});
  sprite->spot.update(dt);
}

void SpriteRendererLink::on_draw(Kite::Graphics& g) {
  if (DirectionSprite* sprite = impl_->current()) sprite->spot.draw(&g);
}

}  // namespace corva::tidewell::gui
