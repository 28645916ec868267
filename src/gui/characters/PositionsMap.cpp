/*
 * Keeps one walking path with its view offset and a flag telling whether a path was ever given.
 * The path comes either from scanning a picture in create or ready-made through set_path, and the
 * accessors then hand out references into the stored state. The offset is only stored here, never
 * applied to the positions.
 */
#include "gui/characters/PositionsMap.hpp"

#include "corva/Exception.hpp"
#include "corva/kite/config_keys.hpp"
#include "engine/Image.hpp"
#include "gui/characters/positions_cache_file.hpp"

namespace corva::tidewell::gui {

struct PositionsMap::Impl {
  kite::PositionsPath path;
  std::shared_ptr<Kite::Image> picture;
  bool created = false;
  math::Point2<int> offset{0, 0};
};

PositionsMap::PositionsMap() : impl_(std::make_unique<Impl>()) {}

PositionsMap::~PositionsMap() = default;

void PositionsMap::create(const std::shared_ptr<Kite::Image>& picture) {
  if (!picture) {
    raise_runtime_error({".\\Gui\\PositionsMap", 40, "corva::tidewell::gui::PositionsMap::create"},
                        "Attempt to create positions map from invalid image");
  }
  // The scan finishes before the assignment, so a picture it rejects by raising leaves the path
  // and the created flag untouched.
  impl_->path = positions_path_of_picture(*picture);
  if (kite::config_keys::debug_tunning_mode_enabled.value()) impl_->picture = picture;
  impl_->created = true;
}

void PositionsMap::set_path(const kite::PositionsPath& path) {
  impl_->path = path;
  impl_->created = true;
}

const kite::PositionsPath& PositionsMap::path() const { return impl_->path; }

bool PositionsMap::is_created() const { return impl_->created; }

const PositionsMap::Position& PositionsMap::first_position() const { return impl_->path.position(0); }

const PositionsMap::Position& PositionsMap::last_position() const {
  // On an empty path this index names no position, and the path's own check raises.
  return impl_->path.position(impl_->path.size() - 1);
}

void PositionsMap::set_offset(const math::Point2<int>& offset) { impl_->offset = offset; }

const math::Point2<int>& PositionsMap::offset() const { return impl_->offset; }

const std::shared_ptr<Kite::Image>& PositionsMap::picture() const { return impl_->picture; }

}  // namespace corva::tidewell::gui
