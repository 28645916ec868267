#pragma once

#include <memory>
#include <string>

#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"

namespace corva::tidewell::core {

class AnimationRender;

// One decor of the catalogue, read from its node of the "decors" document and
// bound to it, so the property editor changes (and moves) a loaded decor in
// place. The decor draws through a render of its own, made on first use.
class DecorDescriptor {
 public:
  // A record with no node: every value at its default, bound to nothing.
  DecorDescriptor();
  // Reads the record at once; a missing property takes its default.
  explicit DecorDescriptor(const std::string& node_path);
  ~DecorDescriptor();
  DecorDescriptor(const DecorDescriptor&) = delete;
  // Copies every value; the node binding and the render are then shared.
  // Edits of the node keep reaching the record that read it, not the copy,
  // and the editor's holder of the node serves the record that read it
  // while that record lives and keeps it.
  DecorDescriptor& operator=(const DecorDescriptor& other);

  const std::string& id() const;
  const std::string& group() const;
  const std::string& obstacle_file() const;
  bool mirrored() const;
  // The position the decor is drawn at; an edit of "position" moves it.
  const math::Point2<int>& position_ref() const;
  bool visible() const;
  void set_visible(bool visible);

  // These three make the render first when there is none.
  std::shared_ptr<AnimationRender> animation();
  // The render's current box, each value truncated toward zero.
  math::Rectangle2<int> animation_box();
  // The render's box as it was when the render was made.
  const math::Rectangle2<int>& bounds();
  // Drops the render; the next call that needs one makes it anew.
  void release_animation();

  class Impl;

 private:
  void release_holder();

  // Shared so that the node's updaters can tell when the record is gone.
  std::shared_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::core
