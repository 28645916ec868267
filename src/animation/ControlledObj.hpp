#pragma once

#include <cstddef>

#include "animation/ControlledObjMixin.hpp"
#include "corva/io/Object.hpp"

namespace corva::g {

// The serialisable base of every controllable part of an animation: the
// object, its material and maps, its morph, the cameras and the fog. Its
// record is its controller list: int32 count, then each controller as an
// object reference tagged with its class name.
class ControlledObj : public io::Object, public ControlledObjMixin {
 public:
  ControlledObj() = default;
  // The copy gets a clone of each controller (made by the factory of its
  // class), added at the front one by one: its list is in reverse order.
  ControlledObj(const ControlledObj& other);
  ControlledObj& operator=(const ControlledObj&) = delete;

  void save(io::OStream& stream) const override;
  // A controller list in the record's form.
  static void write_controllers(io::OStream& stream, const Controllers& controllers);
  // Appends the stream's controllers in stream order. A controller that the
  // stream read before (one controller in several lists) is shared.
  void load(io::IStream& stream) override;

  virtual std::size_t add_controller(RefPtr<Controller> controller);
  // Updates the controllers at time with this object as their owner.
  virtual void update(float time);
};

}  // namespace corva::g
