#include "gui/controllers/TutorialRequests.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/Session.hpp"
#include "core/TutorialAction.hpp"
#include "core/TutorialManager.hpp"
#include "logic/Obj.hpp"

namespace corva::tidewell::gui {

namespace {

enum class Way { plain, object, point };

struct Request {
  std::string action_id;
  Way way = Way::plain;
  std::weak_ptr<logic::Obj> object;
  math::Point2<int> point;
  TutorialRequests::Reason reason;
  // Asked at this moment: its reason was just given.
  bool fresh = true;
};

}  // namespace

struct TutorialRequests::Impl {
  core::Session& session;
  Presence presence;
  std::vector<Request> waiting;
  // The hint these asks opened at this moment: one asked at the same moment
  // that comes before it in the document takes its place.
  std::optional<Request> opened_now;
  // The last hint these asks opened, while it may still show.
  std::optional<Request> opened;

  core::TutorialManager& manager() const { return session.tutorial_manager(); }

  std::string open_id() const {
    const std::shared_ptr<core::TutorialAction> open = manager().active_action();
    return open ? open->id() : std::string();
  }

  std::size_t place_of(const std::string& action_id) const {
    const std::vector<std::string>& ids = manager().action_ids();
    return static_cast<std::size_t>(std::find(ids.begin(), ids.end(), action_id) - ids.begin());
  }

  bool holds(const Request& request) const {
    if (request.fresh) return true;
    if (request.way == Way::object) {
      const std::shared_ptr<logic::Obj> object = request.object.lock();
      if (!object || !(presence ? presence(*object) : object->in_game())) return false;
    }
    return !request.reason || request.reason();
  }

  bool show(const Request& request) {
    if (!shown(request)) return false;
    opened = request;
    return true;
  }

  bool shown(const Request& request) const {
    switch (request.way) {
      case Way::object: {
        const std::shared_ptr<logic::Obj> object = request.object.lock();
        return object && session.show_tutorial_action_for(request.action_id, object);
      }
      case Way::point:
        return session.show_tutorial_action_at(request.action_id, request.point);
      case Way::plain:
        break;
    }
    return session.show_tutorial_action(request.action_id);
  }

  // Whether the hint open now is the one asked: the same hint about another
  // object is not.
  bool is_open(const Request& request) const {
    if (open_id() != request.action_id) return false;
    if (request.way != Way::object || !opened || opened->action_id != request.action_id) return true;
    return !opened->object.owner_before(request.object) && !request.object.owner_before(opened->object);
  }

  void wait(Request request) {
    std::erase_if(waiting, [&request](const Request& r) { return r.action_id == request.action_id; });
    waiting.push_back(std::move(request));
  }

  // The first in the document's order of those whose reason holds; the
  // others before it are forgotten.
  std::optional<Request> first_holding() {
    std::stable_sort(waiting.begin(), waiting.end(), [this](const Request& a, const Request& b) {
      return place_of(a.action_id) < place_of(b.action_id);
    });
    while (!waiting.empty() && !holds(waiting.front())) waiting.erase(waiting.begin());
    if (waiting.empty()) return std::nullopt;
    return waiting.front();
  }

  // The hint opened at this moment gives way to one of the same moment
  // that comes first in the document, and waits again.
  bool gives_way(const Request& request) {
    if (!opened_now || open_id() != opened_now->action_id) return false;
    if (place_of(request.action_id) >= place_of(opened_now->action_id)) return false;
    manager().withdraw_action(opened_now->action_id);
    wait(*opened_now);
    opened_now.reset();
    return true;
  }

  // While none shows, the first that holds. A hint the manager refuses
  // while none is open (done, switched off) is forgotten.
  void ask_waiting() {
    while (open_id().empty()) {
      const std::optional<Request> first = first_holding();
      if (!first) return;
      waiting.erase(waiting.begin());
      if (show(*first)) opened_now = first;
    }
  }

  // The manager hears every ask at once; a hint it refuses because another
  // shows waits, unless that one opened at this moment and comes later in
  // the document. A hint asked again while it shows is already seen to;
  // asked about another object, it waits for that one to go.
  void ask(const Request& request) {
    if (is_open(request)) return;
    if (open_id() == request.action_id) return wait(request);
    if (show(request)) {
      opened_now = request;
      return;
    }
    if (open_id().empty()) return;
    if (!gives_way(request)) return wait(request);
    if (show(request)) {
      opened_now = request;
    } else {
      ask_waiting();
    }
  }
};

TutorialRequests::TutorialRequests(core::Session& session)
    : impl_(std::make_unique<Impl>(Impl{session, {}, {}, {}, {}})) {}

TutorialRequests::~TutorialRequests() = default;

void TutorialRequests::ask(const std::string& action_id, Reason reason) {
  impl_->ask({action_id, Way::plain, {}, {}, std::move(reason)});
}

void TutorialRequests::ask_for(const std::string& action_id, const std::shared_ptr<logic::Obj>& object,
                               Reason reason) {
  impl_->ask({action_id, Way::object, object, {}, std::move(reason)});
}

void TutorialRequests::ask_at(const std::string& action_id, const math::Point2<int>& point, Reason reason) {
  impl_->ask({action_id, Way::point, {}, point, std::move(reason)});
}

void TutorialRequests::set_presence(Presence presence) { impl_->presence = std::move(presence); }

// A new moment: the reasons of the hints that wait are asked from now on.
void TutorialRequests::update() {
  impl_->opened_now.reset();
  for (Request& request : impl_->waiting) request.fresh = false;
  impl_->ask_waiting();
}

bool TutorialRequests::waits(const std::string& action_id) const {
  return std::any_of(impl_->waiting.begin(), impl_->waiting.end(),
                     [&action_id](const Request& r) { return r.action_id == action_id; });
}

}  // namespace corva::tidewell::gui
