#pragma once

namespace corva::kite {

class RectanglePropertyHolderBase;

// Hears the visual editor's key and selection events for one holder (text
// elements use it to edit their texts in place). The editor keeps the two
// modifier flags up to date; the events do nothing here.
class KiteVisualHoldersEventListener {
 public:
  virtual ~KiteVisualHoldersEventListener() = default;
  virtual void key_down(RectanglePropertyHolderBase* /*holder*/, int /*key_code*/) {}
  virtual void key_char(RectanglePropertyHolderBase* /*holder*/, wchar_t /*character*/) {}
  virtual void on_select(RectanglePropertyHolderBase* /*holder*/) {}
  virtual void on_deselect(RectanglePropertyHolderBase* /*holder*/) {}

  bool ctrl_down = false;
  bool shift_down = false;
};

}  // namespace corva::kite
