#pragma once

#include <memory>

#include "logic/GameActionListener.hpp"

namespace corva::tidewell::logic {
class Subject;
}

namespace corva::tidewell::gui {

// The common base of the idle animation controllers: a game-action listener
// that now and then has its character play an idle action, and is finished
// once the character no longer exists. Game thread only.
class SubjectFakeAnimationController : public logic::GameActionListener {
 public:
  // subject: the character, held weakly; none means finished at once.
  explicit SubjectFakeAnimationController(std::weak_ptr<logic::Subject> subject = {});
  ~SubjectFakeAnimationController() override;

  // True once the character is gone (or was never set).
  bool is_finished() override;
  virtual void update(float dt) = 0;

 protected:
  std::shared_ptr<logic::Subject> subject() const { return subject_.lock(); }

 private:
  std::weak_ptr<logic::Subject> subject_;
};

}  // namespace corva::tidewell::gui
