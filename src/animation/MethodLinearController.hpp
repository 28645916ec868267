#pragma once

#include "animation/ControlledObj.hpp"
#include "animation/LinearController.hpp"

namespace corva::g {

// A linear controller whose value goes to one setter of its owner, an Owner.
template <class Owner, class T, void (Owner::*Setter)(T)>
class MethodLinearController : public LinearController<T> {
 public:
  // The owner is always an Owner: lists read from files are checked with
  // problem_with when the animation loads.
  void apply(const T& value) override { (static_cast<Owner*>(this->owner())->*Setter)(value); }

  std::string problem_with(const ControlledObj& owner) const override {
    std::string problem = this->template owner_problem<Owner>(owner);
    return problem.empty() ? LinearController<T>::problem_with(owner) : problem;
  }
};

}  // namespace corva::g
