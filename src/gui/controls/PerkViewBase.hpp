#pragma once

#include <functional>
#include <vector>

#include "core/PerkSettings.hpp"
#include "corva/kite/screens/Control.hpp"

namespace corva::tidewell::core {
class Session;
}
namespace corva::kite {
class StaticString;
}

namespace corva::tidewell::gui {

// A perk's view on the perks screen. Views never change the player's data:
// they call the screen's handlers and only read the experience and the
// perk's value to decide what may be clicked.
class PerkViewBase : public kite::Control {
 public:
  PerkViewBase(core::Session& session, const core::PerkSettings& perk_settings);
  ~PerkViewBase() override;

  // Once per frame, with the elapsed seconds.
  virtual void update(float dt) = 0;

  const core::PerkSettings& perk_settings() const { return perk_settings_; }

  // Told of a press on a purchase button that is closed while the perk is
  // not full: the experience does not pay for it. A full perk's closed
  // buttons say nothing.
  void set_on_refused(std::function<void()> handler);
  // The buttons that buy the perk (or, a switch, refund it).
  virtual std::vector<kite::Control*> purchase_buttons() const = 0;
  virtual const kite::StaticString& price_label() const = 0;
  // Whether the perk takes no more purchases.
  virtual bool is_full() const = 0;

  kite::EventCatch do_catch_event(kite::events::Event& event) override;
  kite::EventProcessed do_process_event(kite::events::Event& event) override;

 protected:
  core::Session& session() const { return session_; }

 private:
  core::Session& session_;
  core::PerkSettings perk_settings_;
  std::function<void()> on_refused_;
};

}  // namespace corva::tidewell::gui
