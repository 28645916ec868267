#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/skinned_widgets.hpp"
#include "engine/ScrollListener.hpp"
#include "engine/ScrollbarWidget.hpp"

namespace Kite {
class ListWidget;
}

namespace corva::kite {

// The engine's scroll bar dressed from the skin: a background picture, a
// thumb of a fixed length with its normal, hovered and dragged pictures, and
// two skinned arrow buttons. What has no picture the engine draws. It scrolls
// the list it is attached to, as a child at the list's right edge.
class ScrollBar : public Kite::ScrollbarWidget {
 public:
  explicit ScrollBar(const std::string& skin_path);
  ~ScrollBar() override;

  void Update() override;
  void Draw(Kite::Graphics* g) override;
  void MouseLeave() override;
  void MouseMove(int x, int y) override;
  using Kite::ScrollbarWidget::MouseUp;
  void MouseUp(int x, int y, int button, int clickCount) override;
  void DrawThumb(Kite::Graphics* g, int thumbX, int thumbY, int thumbWidth, int thumbHeight) override;
  int GetThumbSize() override;

  // Leaves the list it was attached to, if any.
  virtual void attach_to(Kite::ListWidget& list);

  // One line, when attached.
  void scroll_down();
  void scroll_up();
  // The thumb picture drawn; null while the engine draws the thumb.
  Kite::Image* thumb_image() const { return thumbs_.current(); }

 private:
  // Forwards the bar's position to the list it scrolls.
  class SBListener : public Kite::ScrollListener {
   public:
    void ScrollPositionChanged(int id, double position) override;
    Kite::ListWidget* target = nullptr;
  };

  void detach();
  void show_thumb(Kite::Image* image);
  // The thumb picture for a point in the bar's own coordinates.
  Kite::Image* thumb_under(int x, int y);

  Kite::ListWidget* list_ = nullptr;
  ThreeStateImages thumbs_;
  int thumb_length_ = -1;  // -1: the engine's own thumb size
  Kite::Image* background_ = nullptr;
  SBListener listener_;
};

}  // namespace corva::kite
