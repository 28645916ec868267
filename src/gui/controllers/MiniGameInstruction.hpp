#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/Control.hpp"

namespace corva::tidewell::gui {

// One line over a mini-game's panel that says what to do, on a framed label
// sized to its text. Its look is the skins' "root/minigames/instruction":
// the frame picture ("path", cut into nine pieces) in the common skin, the
// font, colour and the text's "offset" inside the frame in the language
// skin. It takes no input.
class MiniGameInstruction : public kite::Control {
 public:
  static constexpr const char* skin_path = "root/minigames/instruction";

  explicit MiniGameInstruction(const std::wstring& text);
  ~MiniGameInstruction() override;

  const std::wstring& text() const;

  void on_draw(Kite::Graphics& g) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
