#pragma once

#include <string>

#include "corva/kite/KitePropertyHolder.hpp"

namespace corva::kite {

// A holder that describes a rectangle on the screen, so that the visual
// editor can pick, move and align its object (and the property window resize
// it). Setting the position or dimensions stores the property, whose updaters
// move the object.
class RectanglePropertyHolderBase : public KitePropertyHolder {
 public:
  RectanglePropertyHolderBase(const std::string& name, const std::string& manager_id)
      : KitePropertyHolder(name, manager_id) {}
  RectanglePropertyHolderBase(const std::string& name, bool common) : KitePropertyHolder(name, common) {}

  // In the parent's coordinates.
  virtual math::Point2<int> position() const = 0;
  virtual math::Dimensions2<int> dimensions() const = 0;
  virtual void set_position(const math::Point2<int>& position) = 0;
  virtual void set_dimensions(const math::Dimensions2<int>& dimensions) = 0;
  // Where the editor draws the object's frame.
  virtual math::Point2<int> screen_position() const = 0;
  // Whether the editor may pick the object now.
  virtual bool is_selectable() const = 0;

 protected:
  // The editor calls the virtual operations above, so a concrete holder joins
  // it at the end of its constructor and leaves it first thing in its
  // destructor. Both do nothing without an installed editor.
  void join_editor();
  void leave_editor();

  // The stored property read as two integers; (0, 0) while the group or the
  // property is missing or its text holds fewer than two integers.
  math::Point2<int> stored_point(const std::string& name) const;
  math::Dimensions2<int> stored_dimensions(const std::string& name) const;
  // Sets the stored text so that the property's updaters run; nothing when
  // the group or the property is missing.
  void store(const std::string& name, const std::string& text);
  void store_point(const std::string& name, const math::Point2<int>& point);
  void store_dimensions(const std::string& name, const math::Dimensions2<int>& dimensions);
  // The stored text; empty while the property is missing.
  std::string stored_text(const std::string& name) const;

 private:
  properties::Property* stored(const std::string& name) const;
};

}  // namespace corva::kite
