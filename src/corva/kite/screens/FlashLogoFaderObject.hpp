#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/LogoFaderObject.hpp"

namespace corva::kite {

// A Flash movie logo played by the engine's Flash widget over the whole
// window, under a black cover that thins out as the fade factor rises.
class FlashLogoFaderObject : public LogoFaderObject {
 public:
  explicit FlashLogoFaderObject(const std::string& movie_path);
  ~FlashLogoFaderObject() override;

  void draw(Kite::Graphics& g, float factor) override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::kite
