#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/Control.hpp"

namespace corva::tidewell::gui {

// The text inside a tutorial balloon: the action's label in the font,
// colour and place of the balloon's content, wrapped to the width the action
// gives; the control encloses the text and its offset.
class TutorialViewerTooltipControl : public kite::Control {
 public:
  TutorialViewerTooltipControl(const std::string& content_path, const std::string& action_path);
  ~TutorialViewerTooltipControl() override;

  void on_draw(Kite::Graphics& g) override;

  const std::wstring& text() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
