/*
 * Turns a sprite's property node into live values: the constructor binds properties to updaters,
 * which write the value at once and again after a later edit. Plain values go straight into Impl's
 * fields, while "animation_file" and "mirrored" run methods that also bring the render up to date.
 * The public methods read or change that shared Impl, and callers can replace or drop the render
 * without touching the document.
 */
#include "core/SpriteDescriptor.hpp"

#include <ostream>

#include "core/AnimationLoader.hpp"
#include "core/AnimationRender.hpp"
#include "core/SpritePropertyHolder.hpp"
#include "core/data_paths.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"
#include "corva/paths.hpp"
#include "corva/replace_all.hpp"

namespace corva::tidewell::core {

using properties::make_property_value_updater;
using properties::make_value_updater;

class SpriteDescriptor::Impl {
 public:
  Impl(SpriteDescriptor& owner, const std::string& manager_id, const std::string& node_path,
       const SpriteSubstitutions& substitutions);

  void set_animation_file(std::string file);
  void set_mirrored(bool flag);
  std::string substituted(std::string file) const;
  bool has_own_property(const std::string& name) const {
    return holder->properties() != nullptr && holder->properties()->find_property(name) != nullptr;
  }

  SpriteSubstitutions substitutions;
  std::shared_ptr<AnimationRender> render;
  math::Point2<int> position;
  math::Point2<int> absolute_base_position{unset_coordinate, unset_coordinate};
  std::string obstacle_file;
  bool is_static = false;
  math::Rectangle2<int> bounds;
  bool mirrored = false;
  std::string runtime_name;
  math::Point2<int> offset;
  bool removed = false;
  // Last, so that it goes (and with it the updaters) before the values they write.
  std::shared_ptr<SpritePropertyHolder> holder;
};

namespace {

// Only the extension of the file's own name gives way; its folder stays.
std::string obstacle_file_of(const std::string& animation_file) {
  const PathParts parts = split_path(animation_file);
  return animation_file.substr(0, animation_file.size() - parts.extension.size()) + "-obstacle";
}

}  // namespace

// The owner's impl_ is still empty while this runs, so no step here may call the owner's own
// methods.
SpriteDescriptor::Impl::Impl(SpriteDescriptor& owner, const std::string& manager_id, const std::string& node_path,
                             const SpriteSubstitutions& substitutions_)
    : substitutions(substitutions_), holder(std::make_shared<SpritePropertyHolder>(owner, node_path, manager_id)) {
  // The game screen and the building views decide when sprites may be moved.
  holder->clear_editable();
  // Read before "mirrored", so the first render is made with the flag false and set_mirrored
  // passes the document's flag on to it afterwards.
  holder->value_text("animation_file", "",
                     make_property_value_updater<std::string>([this](std::string file) { set_animation_file(file); }));
  holder->get_point("position", {0, 0}, make_value_updater(&position));
  holder->get_point("absolute_base_position", {unset_coordinate, unset_coordinate},
                    make_value_updater(&absolute_base_position));
  holder->get_bool("static", false, make_value_updater(&is_static));
  holder->get_bool("mirrored", false, make_property_value_updater<bool>([this](bool flag) { set_mirrored(flag); }));
  // Looked up first, since reading a missing property would add it to the document.
  if (has_own_property("runtime_name")) {
    holder->value_text("runtime_name", "", make_value_updater(&runtime_name));
  }
}

// Takes the placeholders in key order, so text put in for an earlier key is still searched for
// later ones: with "%a%" giving "x%b%" and "%b%" giving "y", "%a%" ends as "xy". An empty key is
// skipped, as it names no text to replace.
std::string SpriteDescriptor::Impl::substituted(std::string file) const {
  // One left-to-right pass per placeholder: searching the text again from its
  // start after each replacement never ends when a replacement brings the
  // placeholder back (itself, or joined with the text around it).
  for (const auto& [key, value] : substitutions) {
    if (!key.empty()) {
      replace_all(file, key, value);
    }
  }
  return file;
}

void SpriteDescriptor::Impl::set_animation_file(std::string file) {
  file = substituted(std::move(file));
  // An empty name leaves the current render, bounds and obstacle file in place.
  if (file.empty()) {
    return;
  }
  render = animation_loader().load_render(data_path(file));
  // A render made for an edited file keeps the sprite's mirror flag.
  render->set_mirrored(mirrored);
  // A render without animation is still kept, so a file that fails to load costs a log line and
  // not the sprite.
  if (!render->has_animation()) {
    info_channel << "Sprite " << file << " not loaded." << std::endl;
  }
  // Taken after the mirror flag is set, so it is the box of the render as mirrored at this moment;
  // a later change of the flag does not renew it.
  bounds = render->truncated_out_box();
  // Uses the substituted name without data_path, which is applied for the load alone.
  obstacle_file = obstacle_file_of(file);
}

void SpriteDescriptor::Impl::set_mirrored(bool flag) {
  mirrored = flag;
  if (render) {
    render->set_mirrored(flag);
  }
}

SpriteDescriptor::SpriteDescriptor(const std::string& manager_id, const std::string& node_path,
                                   const SpriteSubstitutions& substitutions)
    : impl_(std::make_unique<Impl>(*this, manager_id, node_path, substitutions)) {}

SpriteDescriptor::~SpriteDescriptor() = default;

math::Point2<int> SpriteDescriptor::position() const {
  return {impl_->position.x + impl_->offset.x, impl_->position.y + impl_->offset.y};
}

// The list's offset counts just in the fallback: position (100, 50) with offset (10, 0) gives
// (110, 50), but an absolute base of (7, 8) is returned as it is. One coordinate other than the
// marker is enough to count as set.
math::Point2<int> SpriteDescriptor::base_position() const {
  const math::Point2<int> unset(unset_coordinate, unset_coordinate);
  return impl_->absolute_base_position == unset ? position() : impl_->absolute_base_position;
}

const math::Rectangle2<int>& SpriteDescriptor::bounds() const { return impl_->bounds; }

math::Rectangle2<int> SpriteDescriptor::animation_box() const {
  return impl_->render ? impl_->render->truncated_out_box() : math::Rectangle2<int>();
}

std::shared_ptr<AnimationRender> SpriteDescriptor::animation() const { return impl_->render; }
const std::string& SpriteDescriptor::obstacle_file() const { return impl_->obstacle_file; }
const std::string& SpriteDescriptor::runtime_name() const { return impl_->runtime_name; }
bool SpriteDescriptor::mirrored() const { return impl_->mirrored; }
bool SpriteDescriptor::is_static() const { return impl_->is_static; }
bool SpriteDescriptor::is_removed() const { return impl_->removed; }
void SpriteDescriptor::mark_removed() { impl_->removed = true; }
// Swaps the render alone; bounds() and obstacle_file() still describe the animation file last set.
void SpriteDescriptor::set_animation(std::shared_ptr<AnimationRender> render) { impl_->render = std::move(render); }
void SpriteDescriptor::release_animation() { impl_->render.reset(); }
void SpriteDescriptor::set_offset(const math::Point2<int>& offset) { impl_->offset = offset; }
void SpriteDescriptor::set_editable(bool editable) { impl_->holder->set_editable(editable); }

}  // namespace corva::tidewell::core
