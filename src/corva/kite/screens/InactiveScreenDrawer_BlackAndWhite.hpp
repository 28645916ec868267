#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/InactiveScreenDrawer.hpp"

namespace corva::kite {

// Once a modal screen lies above its screen, takes a picture of the screen,
// turns it grey and fades it in over the screen; drops it when uncovered.
class InactiveScreenDrawer_BlackAndWhite : public InactiveScreenDrawer {
 public:
  InactiveScreenDrawer_BlackAndWhite(BasicScreen& screen, const std::string& skin_path);
  ~InactiveScreenDrawer_BlackAndWhite() override;

  void on_update(float dt) override;
  void on_draw(Kite::Graphics& g) override;

  float alpha() const { return alpha_; }
  bool has_picture() const { return grey_image_ != nullptr; }

 private:
  bool is_covered() const;

  std::shared_ptr<Kite::MemoryImage> grey_image_;
  float alpha_ = 0.0f;
  float alpha_inc_time_;
};

}  // namespace corva::kite
