#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "corva/kite/screens/BasicButton.hpp"

namespace corva::kite {
class ImagePushButton;
}

namespace corva::tidewell::core {
class Session;
}
namespace corva::tidewell::logic {
class Building;
}

namespace corva::tidewell::gui {

// The campaign screen's panel of the buildings that the next level of the
// current beach requires: each building's animation fitted into a slot over
// a background, a description and a buy button. It shows something only
// after the current level was passed and the next one requires buildings.
// Main thread only.
class LevelRequirementsControl : public kite::BasicButton {
 public:
  // Reads "root/level-requirements"; the buy button starts hidden.
  LevelRequirementsControl(kite::Control& parent, core::Session& session);
  ~LevelRequirementsControl() override;

  void set_on_buy(std::function<void()> handler);
  // Reads the next level's requirements anew; shows the buy button only
  // when there are some.
  void refresh();
  bool has_requirements() const;

  void on_update(float dt) override;
  void on_draw(Kite::Graphics& g) override;

  // For the campaign screen's layout and tests.
  kite::ImagePushButton& buy_button() const;
  // The required buildings of the last refresh, in the level's order.
  const std::vector<std::shared_ptr<logic::Building>>& buildings() const;
  std::size_t slot_count() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
