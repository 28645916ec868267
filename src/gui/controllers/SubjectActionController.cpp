#include "gui/controllers/SubjectActionController.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "corva/LogChannel.hpp"
#include "gui/characters/SubjectAnimationControllerBase.hpp"
#include "gui/controllers/FreezeSubjectSpecialActionController.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "logic/Subject.hpp"

namespace corva::tidewell::gui {

namespace {

// "No action": at the end the action is derived from the character again.
constexpr int reset_action = -1;

struct SpecialActionData {
  std::weak_ptr<logic::Subject> subject;
  std::shared_ptr<SubjectSpecialActionControllerBase> controller;
  bool interruptible = true;
  // Tells this start apart from a later one of the same subject, so that
  // cleaning up after an ended action never erases its successor.
  std::uint64_t start_number = 0;
};

std::shared_ptr<SubjectAnimationControllerBase> animation_controller_of(const std::weak_ptr<logic::Subject>& subject) {
  const auto alive = subject.lock();
  return alive ? subject_animation_controller(*alive) : nullptr;
}

}  // namespace

struct SubjectActionController::Impl {
  logic::Game* game;
  // Keyed by the subjects' serials: the order of updates does not depend on
  // where the subjects lie in memory, and a gone subject keeps its place.
  std::map<std::uint64_t, SpecialActionData> actions{};
  std::vector<std::uint64_t> finished_starts{};
  std::uint64_t last_start_number = 0;

  const SpecialActionData* find(const logic::Subject& subject) const {
    const auto found = actions.find(subject.serial());
    return found == actions.end() ? nullptr : &found->second;
  }

  // Forgets the ended actions, and those of characters that are gone (their
  // callbacks would act on nothing).
  void clean() {
    std::erase_if(actions, [this](const auto& entry) {
      return entry.second.subject.expired() ||
             std::ranges::find(finished_starts, entry.second.start_number) != finished_starts.end();
    });
    finished_starts.clear();
  }

  // Ends the subject's running action when it may be ended. False when a
  // non-interruptible action keeps running. Repeats for an action that a
  // finish callback started in its place.
  bool make_room(const logic::Subject& subject) {
    clean();
    while (const SpecialActionData* running = find(subject)) {
      if (!running->interruptible) return false;
      const auto controller = running->controller;
      controller->stop();
      clean();
      // A controller that cannot be stopped early keeps its entry; it is
      // replaced without its finish.
      if (const SpecialActionData* left = find(subject); left && left->controller == controller) break;
    }
    return true;
  }

  void finish(std::uint64_t start_number, const std::weak_ptr<logic::Subject>& subject, int restore,
              const Callback& callback) {
    corva::info_channel << "Unfreeze " << restore << std::endl;
    finished_starts.push_back(start_number);
    if (const auto animation = animation_controller_of(subject)) {
      if (restore == reset_action) {
        animation->reset_action();
      } else {
        animation->set_action(restore);
      }
    }
    if (callback) callback();
  }

  void start_timed_action(const std::shared_ptr<logic::Subject>& subject, int action, int restore, float duration,
                          bool interruptible, Callback callback) {
    if (!subject || !make_room(*subject)) return;
    const std::uint64_t start_number = ++last_start_number;
    auto controller = std::make_shared<FreezeSubjectSpecialActionController>(subject, duration);
    controller->set_finish_callback(
        [this, start_number, restore, callback = std::move(callback)](const std::weak_ptr<logic::Subject>& held) {
          finish(start_number, held, restore, callback);
        });
    controller->start();
    actions[subject->serial()] = SpecialActionData{subject, std::move(controller), interruptible, start_number};
    if (const auto animation = subject_animation_controller(*subject)) animation->set_action(action);
    corva::info_channel << "Freeze " << action << std::endl;
  }
};

SubjectActionController::SubjectActionController(logic::Game* game) : impl_(std::make_unique<Impl>(Impl{game})) {}

SubjectActionController::~SubjectActionController() = default;

void SubjectActionController::update(float dt) {
  // Finishes may start, stop or remove actions: walk a copy, and skip an
  // entry that was removed or replaced meanwhile.
  impl_->clean();
  const std::map<std::uint64_t, SpecialActionData> snapshot = impl_->actions;
  for (const auto& [serial, entry] : snapshot) {
    const auto current = impl_->actions.find(serial);
    const bool still_running = current != impl_->actions.end() && current->second.start_number == entry.start_number;
    if (still_running) entry.controller->update(dt);
  }
  impl_->clean();
}

bool SubjectActionController::has_action(const std::shared_ptr<logic::Subject>& subject) const {
  return subject && impl_->find(*subject);
}

bool SubjectActionController::is_interruptible(const std::shared_ptr<logic::Subject>& subject) const {
  const SpecialActionData* running = subject ? impl_->find(*subject) : nullptr;
  return running && running->interruptible;
}

void SubjectActionController::remove_action(const std::shared_ptr<logic::Subject>& subject) {
  if (!subject) return;
  impl_->make_room(*subject);
  impl_->actions.erase(subject->serial());
}

void SubjectActionController::start_action(const std::shared_ptr<logic::Subject>& subject, int action,
                                           bool interruptible, Callback callback) {
  const auto animation = subject ? subject_animation_controller(*subject) : nullptr;
  // Without an animation there is nothing to play: the hold ends at once.
  const float one_play = animation ? animation->play_time(action, animation->direction()) : 0.0f;
  impl_->start_timed_action(subject, action, reset_action, one_play, interruptible, std::move(callback));
}

void SubjectActionController::start_action_for(const std::shared_ptr<logic::Subject>& subject, int action,
                                               float duration, bool interruptible, Callback callback) {
  impl_->start_timed_action(subject, action, reset_action, duration, interruptible, std::move(callback));
}

}  // namespace corva::tidewell::gui
