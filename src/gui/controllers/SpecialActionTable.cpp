#include "gui/controllers/SpecialActionTable.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "corva/Exception.hpp"
#include "gui/controllers/FreezeSubjectSpecialActionController.hpp"
#include "gui/controllers/SubjectSpecialActionControllerBase.hpp"
#include "logic/Subject.hpp"

namespace corva::tidewell::gui {

namespace {

struct SpecialActionData {
  std::weak_ptr<logic::Subject> subject;
  std::shared_ptr<SubjectSpecialActionControllerBase> controller;
  bool interruptible = true;
  // Tells this start apart from a later one of the same character, so that
  // cleaning up after an ended action never erases its successor.
  std::uint64_t start = 0;

  void update(float dt) const {
    if (!controller) corva::raise_runtime_error(CORVA_HERE, "Attempt to update invalid controller");
    controller->update(dt);
  }
};

}  // namespace

struct SpecialActionTable::Impl {
  // Keyed by the characters' serials: the order of updates does not depend on
  // where the characters lie in memory, and a gone character keeps its place.
  std::map<std::uint64_t, SpecialActionData> actions;
  std::vector<std::uint64_t> finished_starts;
  std::uint64_t last_start = 0;

  const SpecialActionData* find(const logic::Subject& subject) const {
    const auto found = actions.find(subject.serial());
    return found == actions.end() ? nullptr : &found->second;
  }

  // Forgets the ended actions, and those of characters that are gone (their
  // finishes would act on nothing).
  void clean() {
    std::erase_if(actions, [this](const auto& entry) {
      return entry.second.subject.expired() ||
             std::ranges::find(finished_starts, entry.second.start) != finished_starts.end();
    });
    finished_starts.clear();
  }

  // Stored before it starts, so that an action ending at once is still
  // forgotten at the next clean-up.
  void start(const std::shared_ptr<logic::Subject>& subject, Controller controller, bool interruptible,
             Finish on_end) {
    const std::uint64_t start = ++last_start;
    controller->set_finish_callback(
        [this, start, on_end = std::move(on_end)](const std::weak_ptr<logic::Subject>& ended) {
          finished_starts.push_back(start);
          if (on_end) on_end(ended);
        });
    actions[subject->serial()] = SpecialActionData{subject, controller, interruptible, start};
    controller->start();
  }

  // Stops the running controller; true when the entry is then gone or was
  // replaced by one that its finish started.
  bool stop_running(const SpecialActionData& running, const logic::Subject& subject) {
    const auto controller = running.controller;
    if (controller) controller->stop();
    clean();
    const SpecialActionData* left = find(subject);
    return !left || left->controller != controller;
  }
};

SpecialActionTable::SpecialActionTable() : impl_(std::make_unique<Impl>()) {}

SpecialActionTable::~SpecialActionTable() = default;

bool SpecialActionTable::start_hold(const std::shared_ptr<logic::Subject>& subject, float duration,
                                    bool interruptible, Finish on_end) {
  if (!make_room(*subject)) return false;
  impl_->start(subject, std::make_shared<FreezeSubjectSpecialActionController>(subject, duration), interruptible,
               std::move(on_end));
  return true;
}

void SpecialActionTable::start_replacing(const std::shared_ptr<logic::Subject>& subject, Controller controller,
                                         Finish on_end) {
  end_running(*subject);
  impl_->start(subject, std::move(controller), true, std::move(on_end));
}

bool SpecialActionTable::make_room(const logic::Subject& subject) {
  impl_->clean();
  // Repeats for an action that a finish started in place of the stopped one.
  while (const SpecialActionData* running = impl_->find(subject)) {
    if (!running->interruptible) return false;
    if (!impl_->stop_running(*running, subject)) break;
  }
  return true;
}

void SpecialActionTable::end_running(const logic::Subject& subject) {
  impl_->clean();
  if (const SpecialActionData* running = impl_->find(subject)) impl_->stop_running(*running, subject);
}

void SpecialActionTable::remove(const logic::Subject& subject) {
  make_room(subject);
  impl_->actions.erase(subject.serial());
}

void SpecialActionTable::update(float dt) {
  // Finishes may start, stop or remove actions: walk a copy, and skip an
  // entry that was removed or replaced meanwhile.
  impl_->clean();
  const std::map<std::uint64_t, SpecialActionData> snapshot = impl_->actions;
  for (const auto& [serial, entry] : snapshot) {
    const auto current = impl_->actions.find(serial);
    if (current != impl_->actions.end() && current->second.start == entry.start) entry.update(dt);
  }
  impl_->clean();
}

bool SpecialActionTable::has(const logic::Subject& subject) const { return impl_->find(subject) != nullptr; }

bool SpecialActionTable::is_interruptible(const logic::Subject& subject) const {
  const SpecialActionData* running = impl_->find(subject);
  return running && running->interruptible;
}

SpecialActionTable::Controller SpecialActionTable::controller_of(const logic::Subject& subject) const {
  const SpecialActionData* running = impl_->find(subject);
  return running ? running->controller : nullptr;
}

}  // namespace corva::tidewell::gui
