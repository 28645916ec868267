#pragma once

#include <functional>
#include <memory>

namespace corva::tidewell::logic {
class Subject;
}

namespace corva::tidewell::gui {

// One scripted action of one character that the simulation knows nothing
// of: a timed hold, a ride. It reports its end once, through the finish
// callback, with its subject. Game thread only.
class SubjectSpecialActionControllerBase {
 public:
  using FinishCallback = std::function<void(const std::weak_ptr<logic::Subject>&)>;

  SubjectSpecialActionControllerBase();
  virtual ~SubjectSpecialActionControllerBase();
  SubjectSpecialActionControllerBase(const SubjectSpecialActionControllerBase&) = delete;
  SubjectSpecialActionControllerBase& operator=(const SubjectSpecialActionControllerBase&) = delete;

  virtual void start();
  // Ends the action early, where the action can be ended.
  virtual void stop();
  virtual void update(float dt);

  void set_finish_callback(FinishCallback callback);

 protected:
  // Calls the finish callback, when one is set.
  void report_finish(const std::weak_ptr<logic::Subject>& subject) const;

 private:
  FinishCallback finish_callback_;
};

}  // namespace corva::tidewell::gui
