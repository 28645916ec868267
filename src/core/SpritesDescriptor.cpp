/*
 * Keeps a list of sprites in step with the "n_sprites" property of its node. load() binds the
 * count to set_n_sprites, which checks it, has rebuild() make the sprites anew when it differs,
 * and then runs the change callback. The other methods work on the sprites present at the time of
 * the call. A callback must be set before load() to hear of the first count.
 */
#include "core/SpritesDescriptor.hpp"

#include <ostream>
#include <vector>

#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"

namespace corva::tidewell::core {

class SpritesDescriptor_Impl {
 public:
  SpritesDescriptor_Impl(const std::string& manager_id, const std::string& list_path_,
                         const SpriteSubstitutions& substitutions_)
      : list_path(list_path_), substitutions(substitutions_), holder(list_path_, manager_id) {}

  void set_n_sprites(int n);
  void rebuild(int n);

  std::string list_path;
  SpriteSubstitutions substitutions;
  int count = 0;
  std::function<void()> on_change;
  std::vector<std::shared_ptr<SpriteDescriptor>> sprites;
  // Last, so that it goes (and with it the count's updater) before the list.
  kite::KitePropertyHolder holder;
};

// A refused count returns early, so the old list stays and the callback does not run. An equal
// count keeps the sprite objects but still runs the callback.
void SpritesDescriptor_Impl::set_n_sprites(int n) {
  if (n > SpritesDescriptor::max_sprites) {
    // Each sprite adds its node to the document: a mistyped count would fill
    // memory and the saved file.
    error_channel << "Invalid sprite count " << n << " of " << list_path << ": at most "
                  << SpritesDescriptor::max_sprites << std::endl;
    return;
  }
  if (n != count) {
    rebuild(n);
  }
  if (on_change) {
    on_change();
  }
}

// New sprites start with a zero offset and not editable, so an owner that had set either must set
// it again, for which the change callback is the place. Nodes count from 1 and indexes from 0:
// with n = 2, index 0 is "/sprite.00001" and index 1 is "/sprite.00002".
void SpritesDescriptor_Impl::rebuild(int n) {
  // Whoever still holds an old sprite (a renderer) sees that it is gone.
  for (const auto& sprite : sprites) {
    sprite->mark_removed();
  }
  count = n;
  sprites.clear();
  for (int i = 1; i <= n; ++i) {
    sprites.push_back(std::make_shared<SpriteDescriptor>(
        holder.manager_id(), list_path + "/sprite." + kite::format_5_digits(i), substitutions));
  }
}

SpritesDescriptor::SpritesDescriptor(const std::string& manager_id, const std::string& list_path,
                                     const SpriteSubstitutions& substitutions)
    : impl_(std::make_unique<SpritesDescriptor_Impl>(manager_id, list_path, substitutions)) {}

SpritesDescriptor::~SpritesDescriptor() = default;

bool SpritesDescriptor::load() {
  const properties::Properties* node = impl_->holder.properties();
  if (node != nullptr && node->find_property("n_sprites") != nullptr) {
    // The updater may hold a bare pointer, because the holder that owns the binding is itself a
    // member of this object.
    SpritesDescriptor_Impl* impl = impl_.get();
    impl_->holder.get_int("n_sprites", 1,
                          properties::make_property_value_updater<int>([impl](int n) { impl->set_n_sprites(n); }));
  }
  return true;
}

int SpritesDescriptor::n_sprites() const { return impl_->count; }

std::shared_ptr<SpriteDescriptor> SpritesDescriptor::sprite_descriptor(std::size_t index) const {
  if (index >= impl_->sprites.size()) {
    raise_runtime_error(CORVA_HERE, "Attempt to take non-existent sprite descriptor");
  }
  return impl_->sprites[index];
}

// An empty name finds the first sprite that has no runtime name.
std::shared_ptr<SpriteDescriptor> SpritesDescriptor::sprite_by_runtime_name(const std::string& name) const {
  for (const auto& sprite : impl_->sprites) {
    if (sprite->runtime_name() == name) {
      return sprite;
    }
  }
  return {};
}

void SpritesDescriptor::set_on_change(std::function<void()> callback) { impl_->on_change = std::move(callback); }

// Sprites without a runtime name keep their renders, as those come from their own animation files.
void SpritesDescriptor::release_runtime_animations() {
  for (const auto& sprite : impl_->sprites) {
    if (!sprite->runtime_name().empty()) {
      sprite->release_animation();
    }
  }
}

void SpritesDescriptor::set_offset(const math::Point2<int>& offset) {
  for (const auto& sprite : impl_->sprites) {
    sprite->set_offset(offset);
  }
}

void SpritesDescriptor::set_editable(bool editable) {
  for (const auto& sprite : impl_->sprites) {
    sprite->set_editable(editable);
  }
}

}  // namespace corva::tidewell::core
