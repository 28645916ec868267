#pragma once

#include <memory>

#include "gui/screens/BasicScreen.hpp"

namespace corva::tidewell::gui {

// Where the player buys upgrades between levels: the current beach as it is
// built (its sprites, bought buildings and decors), a tab of building offers
// and a tab of decor offers in five slots, the money display, and the ways
// on (start the level, back, the perks screen through the money display).
// Hovering an offer shows it on the beach; clicking one buys it at once and
// greets it with particles and a growing, fading copy of its picture. The
// screen stays beneath the story, game, perks and question screens it
// pushes; the game screen pops it when the level ends. Main thread only.
class UpgradesScreen : public BasicScreen {
 public:
  class Impl;

  explicit UpgradesScreen(ScreenSystem& system);
  ~UpgradesScreen() override;

  static std::unique_ptr<UpgradesScreen> make(ScreenSystem& system);

  // Shows the tutorial's greeting.
  void on_activated() override;
  // Rebuilds the beach and the offers and refreshes the money display.
  void on_shown() override;
  void calculate() override;
  // A fresh push selects a tab afresh; there is no appear effect.
  void on_after_attach() override;
  // The menu button and Escape go back.
  void on_escape() override;

  Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
