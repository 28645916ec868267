#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "corva/kite/screens/Control.hpp"
#include "corva/math/Rectangle2.hpp"
#include "gui/renderers/SubjectItemsTooltip.hpp"

namespace corva::tidewell::logic {
class Obj;
}

namespace corva::tidewell::gui {

// The small balloon over the seller or a cleaner with pictures of the items
// it carries (flagged items aside), each drawn at one height on the slot
// points the skin gives for that many items. It has one look for a single
// item and one for any other count. The subject renderer owns, places and
// shows it; the balloon only builds and draws its contents.
class SubjectItemsTooltipControl : public kite::Control, public SubjectItemsTooltip {
 public:
  // The skin path is kept for callers that name their balloon; the looks
  // always come from the one balloon skin.
  SubjectItemsTooltipControl(const std::shared_ptr<logic::Obj>& subject, const std::string& skin_path);
  ~SubjectItemsTooltipControl() override;

  void set_on_items_changed(std::function<void()> callback);
  // Rebuilds the pictures when the carried items changed since the last look.
  void update(float dt) override;
  // The anchor offset of the current look.
  math::Point2<int> link() const override;

  kite::Control& control() override { return *this; }
  void set_change_callback(std::function<void()> callback) override { set_on_items_changed(std::move(callback)); }

  // Where the item pictures lie, unscaled, in item order.
  std::vector<math::Rectangle2<int>> picture_boxes() const;

  void on_draw(Kite::Graphics& g) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
