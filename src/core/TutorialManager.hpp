#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/TutorialCloseEvent.hpp"
#include "corva/math/Point2.hpp"

namespace corva::screens {
class ScreenSystem;
}

namespace corva::tidewell::logic {
class Obj;
}

namespace corva::tidewell::core {

class TutorialAction;
class TutorialPlayer;
class TutorialViewBase;

// Decides when a tutorial hint may open, hands it to the tutorial view, and
// closes it when the player does what the hint waits for. At most one action
// is open per screen; an action that closed by its event is recorded as
// complete in the current player's TutorialPlayer, so it never opens again for
// that player. A change of screen closes the open action without completing it.
class TutorialManager {
 public:
  // Built by the session with itself. It reads, at every use, the
  // TutorialPlayer of the session's `current_profile` (`find_property`); no
  // profile or no player there means the tutorial cannot open anything. The
  // unit that builds the manager must see Profile and TutorialPlayer whole.
  template <class Session>
  explicit TutorialManager(Session* session);
  ~TutorialManager();
  TutorialManager(const TutorialManager&) = delete;
  TutorialManager& operator=(const TutorialManager&) = delete;

  // Reads the actions from "root/tutorial/actions" of the common properties.
  void load();
  // Not owned; the current screen is its top screen.
  void set_screen_system(screens::ScreenSystem* screen_system);
  // Replaces the view and installs its self-close callback, bound to this
  // manager.
  void set_view(const std::shared_ptr<TutorialViewBase>& view);
  // The view installed, empty when none.
  const std::shared_ptr<TutorialViewBase>& view() const;
  // Hides what the view shows and forgets every open action and pending event,
  // completing none.
  void reset();

  // Opens the action on the current screen when the tutorial is on, the
  // player has not completed it, its open condition is complete and nothing is
  // open on this screen. An event that already happened closes (and
  // completes) it at once, and the answer is false.
  bool activate_action(const std::string& action_id);
  // activate_action, then the view shows it; false when it did not open.
  bool show_action(const std::string& action_id);
  bool show_action_for(const std::string& action_id, const std::shared_ptr<logic::Obj>& object);
  bool show_action_at(const std::string& action_id, const math::Point2<int>& screen_point);
  // Whether the action may open for the current player once nothing else is
  // open: the tutorial is on, the player has not completed it and has
  // completed the action its open condition names.
  bool may_open(const std::string& action_id) const;
  // The action open on the current screen, empty when none.
  std::shared_ptr<TutorialAction> active_action() const;
  // The ids of the loaded actions, in the tutorial document's order.
  const std::vector<std::string>& action_ids() const;

  // Offers the event to the action open on the current screen; an event that
  // closes nothing waits for the action it would close (one per kind).
  void close_event(const TutorialCloseEvent& event);
  void raise_close_event(const TutorialCloseEvent& event) { close_event(event); }
  // Counts the open action's lifetime down, unless the view holds it back,
  // then advances the view.
  void update(float seconds);
  // Closes the action, when it is the one open on the current screen,
  // without completing it, so that it can open again later: what it points
  // at has gone, or what it asks for can no longer be done.
  void withdraw_action(const std::string& action_id);

  // The player's events, each with the default data of its kind.
  void raise_walking_customer_selected();
  void raise_upgrade_selected();
  void raise_customer_order_selected(int item_kind);
  void raise_trash_selected();
  void raise_recycle_bin_selected();
  void raise_building_item_selected(int item_kind);
  void raise_upgrades_screen_open();
  void raise_campaign_play_button_selected();
  void raise_shark_dived();
  void raise_left_mouse_button_pressed();
  void raise_hint_selected();
  void raise_decors_upgrade_tab_selected();
  void raise_perks_button_selected();
  void raise_perk_selected();

 private:
  using PlayerReader = std::function<std::shared_ptr<TutorialPlayer>()>;
  explicit TutorialManager(PlayerReader tutorial_player);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

template <class Session>
TutorialManager::TutorialManager(Session* session)
    : TutorialManager(PlayerReader([session]() -> std::shared_ptr<TutorialPlayer> {
        const auto profile = session->current_profile();
        if (!profile) return nullptr;
        return profile->template find_property<TutorialPlayer>();
      })) {}

}  // namespace corva::tidewell::core
