#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "core/SpriteDescriptor.hpp"

namespace corva::tidewell::core {

class SpritesDescriptor_Impl;

// A numbered list of sprites under one property node: "n_sprites" of the
// node says how many, the sprites are the nodes list path + "/sprite." +
// 00001, 00002, ... An edit of "n_sprites" rebuilds the list at once.
class SpritesDescriptor {
 public:
  // The most sprites one list holds; a larger count is refused.
  static constexpr int max_sprites = 1024;

  SpritesDescriptor(const std::string& manager_id, const std::string& list_path,
                    const SpriteSubstitutions& substitutions);
  ~SpritesDescriptor();
  SpritesDescriptor(const SpritesDescriptor&) = delete;
  SpritesDescriptor& operator=(const SpritesDescriptor&) = delete;

  // Builds the sprites when the node has "n_sprites" and binds the count;
  // without it the list stays empty. Answers true.
  bool load();

  // The count last applied (a negative count holds no sprites).
  int n_sprites() const;
  // Raises std::runtime_error for an index past the sprites.
  std::shared_ptr<SpriteDescriptor> sprite_descriptor(std::size_t index) const;
  // The first sprite with exactly that runtime name; empty when none has it.
  std::shared_ptr<SpriteDescriptor> sprite_by_runtime_name(const std::string& name) const;
  // Run after every application of "n_sprites", changed or not.
  void set_on_change(std::function<void()> callback);
  // Drops the renders of the sprites that have a runtime name.
  void release_runtime_animations();
  void set_offset(const math::Point2<int>& offset);
  // For every sprite of the list as it is now.
  void set_editable(bool editable);

 private:
  std::unique_ptr<SpritesDescriptor_Impl> impl_;
};

}  // namespace corva::tidewell::core
