/*
 * Opens tutorial actions per screen, closes them on matching events and records completions in the
 * current player's progress. Loading fills the table of actions; activation checks the player's
 * progress and the top screen, then either leaves the action open or closes it at once with a
 * remembered event. Events raised by the game, the countdown in update and the view's self-close
 * callback all end in Impl::close_event, which completes, closes or remembers. The screen system
 * has to be set first: until then nothing opens and events are dropped, not remembered.
 */
#include "core/TutorialManager.hpp"

#include <map>
#include <ostream>

#include "core/TutorialAction.hpp"
#include "core/TutorialCloseEventOfItem.hpp"
#include "core/TutorialPlayer.hpp"
#include "core/TutorialViewBase.hpp"
#include "core/tutorial_close_event_factories.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/screens/ScreenSystem.hpp"
#include "corva/kite/xml/Document.hpp"
#include "logic/game_config_keys.hpp"

namespace corva::tidewell::core {

static corva::LogChannel channel("Core.TutorialManager", corva::log_channel_info, 0);

namespace {

const char* const actions_path = "root/tutorial/actions";

// Events that only ever close the action open when they happen; remembered,
// they would close a later action that has nothing to do with them.
bool is_ever_pending(TutorialCloseEventId kind) {
  return kind != close_event_screen_changed && kind != close_event_lifetime && kind != close_event_self_closed;
}

TutorialCloseEvent default_event(TutorialCloseEventId kind) { return {make_tutorial_close_event_data(kind), kind}; }

// The action of the document's element `action_id`, or empty for an action
// that closes on a screen change (no data of that kind exists). An unknown
// close-event name raises.
std::shared_ptr<TutorialAction> read_action(const std::string& action_id) {
  const std::string path = std::string(actions_path) + "/" + action_id;
  const bool need_highlight =
      kite::KitePropertyHolder(path, kite::common_property_manager_id).get_bool("need_highlight_buildings_items", false);

  kite::KitePropertyHolder close_event_holder(path + "/close-event", kite::common_property_manager_id);
  const TutorialCloseEventId kind = tutorial_close_event_type_of(close_event_holder.value_text("id", ""));
  const std::shared_ptr<TutorialCloseEventData> data = make_tutorial_close_event_data(kind);
  // Impl::load skips an empty result, so such an action enters neither the table nor the id list
  // and cannot be activated.
  if (!data) return nullptr;
  data->load(close_event_holder);

  // An empty condition means no prerequisite; action_for_player then skips that test.
  const std::string open_condition = kite::KitePropertyHolder(path + "/open-condition", kite::common_property_manager_id)
                                         .value_text("action_complete", "");
  return std::make_shared<TutorialAction>(action_id, need_highlight, open_condition, TutorialCloseEvent{data, kind});
}

}  // namespace

struct TutorialManager::Impl {
  struct OpenAction {
    std::shared_ptr<TutorialAction> action;
    // Seconds left. Zero or less means no countdown, so an action with lifetime 0 stays open until
    // some event closes it.
    float remaining_lifetime;
  };

  // Called at every use and not cached, so a change of profile takes effect at once. The result
  // may be empty.
  PlayerReader tutorial_player;
  screens::ScreenSystem* screen_system = nullptr;
  std::map<std::string, std::shared_ptr<TutorialAction>> actions;
  // The map above sorts by id, so the order of the document is kept separately here.
  std::vector<std::string> document_order;
  // Keyed by the screen the action opened on.
  std::map<const screens::Screen*, OpenAction> open_actions;
  std::shared_ptr<TutorialViewBase> view;
  // Events that closed nothing when raised, at most one per kind. They leave when an activation
  // uses them up or on reset.
  std::map<TutorialCloseEventId, TutorialCloseEvent> pending_events;

  // Dereferences the screen system unchecked, so callers must first know that it is set.
  const screens::Screen* current_screen() const { return screen_system->top_screen(); }

  // The pointer leads into open_actions and dangles once close_current erases that entry. Actions
  // open on other screens are not seen from here.
  OpenAction* current_open_action() {
    if (screen_system == nullptr) return nullptr;
    const auto found = open_actions.find(current_screen());
    return found == open_actions.end() ? nullptr : &found->second;
  }

  void open_on_current_screen(const std::shared_ptr<TutorialAction>& action, float lifetime) {
    open_actions[current_screen()] = OpenAction{action, lifetime};
  }

  // Hides it when shown; the action may open again unless it was completed.
  void close_current(const std::string& action_id) {
    // An action opened through activate_action alone was never handed to the view, hence the test
    // before hiding.
    if (view && view->is_shown(action_id)) view->hide(action_id);
    open_actions.erase(current_screen());
  }

  // With the profile setting off nothing is recorded, yet the action still closes; it can then be
  // activated again.
  void complete(const std::string& action_id) {
    if (!logic::config_keys::tutorial_profile_enabled.value()) return;
    if (const std::shared_ptr<TutorialPlayer> player = tutorial_player()) player->complete_action(action_id);
  }

  void keep_pending(const TutorialCloseEvent& event) {
    // emplace keeps the first event of a kind: after orders of item kinds 3 and 5 with nothing
    // open, the event for 3 stays and the one for 5 is dropped.
    if (is_ever_pending(event.kind)) pending_events.emplace(event.kind, event);
  }

  // Acts on the action of whichever screen is on top at the moment of the call.
  void close_event(const TutorialCloseEvent& event) {
    if (screen_system == nullptr) return;
    const OpenAction* open = current_open_action();
    if (open == nullptr) {
      keep_pending(event);
      return;
    }
    const std::string action_id = open->action->id();
    // Tested ahead of is_closed_by so that a change of screen closes the action without passing
    // through complete.
    if (event.kind == close_event_screen_changed) {
      close_current(action_id);
    } else if (open->action->is_closed_by(event)) {
      complete(action_id);
      close_current(action_id);
    } else {
      keep_pending(event);
    }
  }

  // The first remembered event, in kind order, that closes the action.
  const TutorialCloseEvent* pending_event_closing(const TutorialAction& action) const {
    for (const auto& [kind, event] : pending_events) {
      if (action.is_closed_by(event)) return &event;
    }
    return nullptr;
  }

  // The loaded action, when this player has not done it and has done the
  // one its open condition names.
  std::shared_ptr<TutorialAction> action_for_player(const std::string& action_id) const {
    const std::shared_ptr<TutorialPlayer> player = tutorial_player();
    if (!player || player->is_action_complete(action_id)) return nullptr;
    // An id that was not loaded gives an empty result and raises nothing.
    const auto found = actions.find(action_id);
    if (found == actions.end()) return nullptr;
    const std::string& condition = found->second->open_condition();
    if (!condition.empty() && !player->is_action_complete(condition)) return nullptr;
    return found->second;
  }

  // The same, when it may open on the current screen now.
  std::shared_ptr<TutorialAction> openable_action(const std::string& action_id) {
    // The null test is needed on its own: current_open_action also answers null without a screen
    // system, and opening would then dereference it.
    if (screen_system == nullptr || current_open_action() != nullptr) return nullptr;
    return action_for_player(action_id);
  }

  bool activate_action(const std::string& action_id) {
    if (!logic::config_keys::tutorial_enabled.value()) return false;
    channel << "Attempt to add tutorial action: " << action_id << std::endl;
    const std::shared_ptr<TutorialAction> action = openable_action(action_id);
    if (!action) return false;
    // For example, an order for item kind 3 was raised early and is still remembered. Activating
    // an action that waits for kind 3 completes and closes it, removes the event and returns
    // false, so the show methods do not display it.
    if (const TutorialCloseEvent* pending = pending_event_closing(*action)) {
      // What the action waits for already happened: it opens only to close.
      const TutorialCloseEvent event = *pending;
      // The entry is needed because close_event looks for the action among the open ones; lifetime
      // 0 starts no countdown.
      open_on_current_screen(action, 0);
      close_event(event);
      // Used up, so the same event cannot close a second action. The copy above keeps the kind
      // readable while the map entry goes.
      pending_events.erase(event.kind);
      return false;
    }
    open_on_current_screen(action, action->lifetime());
    channel << "Tutorial action: " << action_id << " activated" << std::endl;
    return true;
  }

  bool waits(const TutorialAction& action) const { return view && view->is_waiting(action.id()); }

  // Only the action on the top screen counts down; those on other screens keep their remaining
  // time. With 5 seconds left and steps of 2, the values run 3, 1, -1, and the third step raises
  // the lifetime event. The test for a positive value keeps it from being raised again for the
  // same opening.
  void update(float seconds) {
    if (OpenAction* open = current_open_action();
        open != nullptr && open->remaining_lifetime > 0 && !waits(*open->action)) {
      open->remaining_lifetime -= seconds;
      // This may erase the entry that open points to, so open must not be used afterwards.
      if (open->remaining_lifetime <= 0) close_event(default_event(close_event_lifetime));
    }
    if (view) view->update(seconds);
  }

  void uninstall_view() {
    if (view) view->set_self_close_callback(nullptr);
  }

  void load() {
    const kite::KitePropertyManager* manager = kite::property_manager_by_id(kite::common_property_manager_id);
    if (manager == nullptr) {
      channel << "No common properties: no tutorial actions" << std::endl;
      return;
    }
    // Opened to list the child elements in order; read_action takes their attributes through
    // property holders instead.
    const kite::xml::Document document(manager->file_name());
    const kite::xml::NodePtr node = document.find_node(actions_path);
    if (!node) return;
    for (const kite::xml::NodePtr& child : node->children) {
      if (const std::shared_ptr<TutorialAction> action = read_action(child->name)) {
        // A repeated name keeps the first action and is listed once, so a second load adds no
        // duplicates.
        if (actions.emplace(child->name, action).second) document_order.push_back(child->name);
      }
    }
  }
};

TutorialManager::TutorialManager(PlayerReader tutorial_player) : impl_(std::make_unique<Impl>()) {
  impl_->tutorial_player = std::move(tutorial_player);
  // Done before any load or raised event, since both make event data from a kind.
  register_tutorial_close_event_factories();
  reset();
}

// The view may outlive the manager; its callback must not.
TutorialManager::~TutorialManager() { impl_->uninstall_view(); }

void TutorialManager::load() { impl_->load(); }

void TutorialManager::set_screen_system(screens::ScreenSystem* screen_system) { impl_->screen_system = screen_system; }

void TutorialManager::set_view(const std::shared_ptr<TutorialViewBase>& view) {
  // Detaches the old view first, so it can no longer close this manager's actions. Setting the
  // same view again works too, as the callback is put back below.
  impl_->uninstall_view();
  impl_->view = view;
  if (view) {
    Impl* impl = impl_.get();
    view->set_self_close_callback([impl] { impl->close_event(default_event(close_event_self_closed)); });
  }
}

const std::shared_ptr<TutorialViewBase>& TutorialManager::view() const { return impl_->view; }

// Loaded actions stay, and so do completions, which live in the TutorialPlayer.
void TutorialManager::reset() {
  if (impl_->view) impl_->view->reset();
  impl_->pending_events.clear();
  impl_->open_actions.clear();
}

bool TutorialManager::activate_action(const std::string& action_id) { return impl_->activate_action(action_id); }

// Without a view nothing could be shown, so nothing opens.
bool TutorialManager::show_action(const std::string& action_id) {
  // The view is tested first because activation has effects: it can complete the action and use up
  // a remembered event.
  return impl_->view && activate_action(action_id) && impl_->view->show(action_id);
}

bool TutorialManager::show_action_for(const std::string& action_id, const std::shared_ptr<logic::Obj>& object) {
  return impl_->view && activate_action(action_id) && impl_->view->show_for(action_id, object);
}

bool TutorialManager::show_action_at(const std::string& action_id, const math::Point2<int>& screen_point) {
  return impl_->view && activate_action(action_id) && impl_->view->show_at(action_id, screen_point);
}

// Looks at neither the screen nor the remembered events, so activate_action may still return false
// after a true here.
bool TutorialManager::may_open(const std::string& action_id) const {
  return logic::config_keys::tutorial_enabled.value() && impl_->action_for_player(action_id) != nullptr;
}

std::shared_ptr<TutorialAction> TutorialManager::active_action() const {
  const Impl::OpenAction* open = impl_->current_open_action();
  return open == nullptr ? nullptr : open->action;
}

const std::vector<std::string>& TutorialManager::action_ids() const { return impl_->document_order; }

void TutorialManager::close_event(const TutorialCloseEvent& event) { impl_->close_event(event); }

void TutorialManager::update(float seconds) { impl_->update(seconds); }

// An action open on another screen is left alone, even when its id matches.
void TutorialManager::withdraw_action(const std::string& action_id) {
  const Impl::OpenAction* open = impl_->current_open_action();
  if (open != nullptr && open->action->id() == action_id) impl_->close_current(action_id);
}

void TutorialManager::raise_walking_customer_selected() {
  close_event(default_event(close_event_walking_customer_selected));
}

void TutorialManager::raise_upgrade_selected() { close_event(default_event(close_event_upgrade_selected)); }

void TutorialManager::raise_customer_order_selected(int item_kind) {
  // Built by hand because default_event takes only the event kind and could not carry the item
  // kind.
  close_event({std::make_shared<TutorialCloseEventCustomerOrderSelected>(item_kind), close_event_customer_order_selected});
}

void TutorialManager::raise_trash_selected() { close_event(default_event(close_event_trash_selected)); }

void TutorialManager::raise_recycle_bin_selected() { close_event(default_event(close_event_recycle_bin_selected)); }

void TutorialManager::raise_building_item_selected(int item_kind) {
  close_event({std::make_shared<TutorialCloseEventBuildingItemSelected>(item_kind), close_event_building_item_selected});
}

// Raised while nothing is open, this is remembered and completes a later action that waits for it,
// as soon as that action is activated.
void TutorialManager::raise_upgrades_screen_open() { close_event(default_event(close_event_upgrades_screen_open)); }

void TutorialManager::raise_campaign_play_button_selected() {
  close_event(default_event(close_event_campaign_play_button_selected));
}

void TutorialManager::raise_shark_dived() { close_event(default_event(close_event_shark_dived)); }

void TutorialManager::raise_left_mouse_button_pressed() {
  close_event(default_event(close_event_left_mouse_button_pressed));
}

void TutorialManager::raise_hint_selected() { close_event(default_event(close_event_hint_selected)); }

void TutorialManager::raise_decors_upgrade_tab_selected() {
  close_event(default_event(close_event_decors_upgrade_tab_selected));
}

void TutorialManager::raise_perks_button_selected() { close_event(default_event(close_event_perks_button_selected)); }

void TutorialManager::raise_perk_selected() { close_event(default_event(close_event_perk_selected)); }

}  // namespace corva::tidewell::core
