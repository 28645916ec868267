#pragma once

#include <cstddef>
#include <vector>

#include "corva/RefPtr.hpp"

namespace corva::g {

class Controller;
class ControlledObj;

// The list of shared controllers of one controllable object, in the order in
// which they are updated. An entry may hold no controller (a null reference
// of a file); updates skip it.
class ControlledObjMixin {
 public:
  using Controllers = std::vector<RefPtr<Controller>>;

  ControlledObjMixin() = default;
  ControlledObjMixin(const ControlledObjMixin&) = default;
  ControlledObjMixin& operator=(const ControlledObjMixin&) = default;
  virtual ~ControlledObjMixin();

  // Erases the first entry that holds the controller; nothing when absent.
  virtual void remove_controller(const Controller* controller);

  // Sets the controller's owner and puts it at the front of the list;
  // answers its position (0).
  std::size_t add_controller(RefPtr<Controller> controller, ControlledObj* owner);
  // Updates every controller at time as owner's, in list order; a controller
  // marked for removal is erased instead.
  void update(float time, ControlledObj* owner);

  const Controllers& controllers() const { return controllers_; }

 protected:
  Controllers controllers_;
};

}  // namespace corva::g
