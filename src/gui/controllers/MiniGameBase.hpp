#pragma once

#include <functional>
#include <utility>

#include "corva/kite/screens/Input.hpp"
#include "corva/math/Dimensions2.hpp"
#include "corva/math/Point2.hpp"

namespace Kite {
class Graphics;
}

namespace corva::kite::events {
class Event;
}

namespace corva::tidewell::gui {

// A game of a few seconds drawn over the level next to a building. It ends
// with one float result, a factor of the selling price of the item taken
// there. The hosting control hands it input and the desktop updates it.
class MiniGameBase {
 public:
  using ResultCallback = std::function<void(float result)>;

  MiniGameBase() = default;
  MiniGameBase(const MiniGameBase&) = delete;
  MiniGameBase& operator=(const MiniGameBase&) = delete;
  virtual ~MiniGameBase() = default;

  virtual void update(float dt) = 0;
  // The context's origin is the game's top-left corner.
  virtual void draw(Kite::Graphics* g) = 0;
  virtual kite::EventCatch catch_event(kite::events::Event& event) = 0;
  virtual kite::EventProcessed process_event(kite::events::Event& event) = 0;
  virtual math::Dimensions2<int> size() const = 0;
  virtual bool is_finished() const = 0;

  // Set by the owner before the first update.
  void set_result_callback(ResultCallback callback) { result_callback_ = std::move(callback); }
  // The top-left corner in the coordinates of the hosting control's parent;
  // written by the hosting control only.
  const math::Point2<int>& position() const { return position_; }
  void set_position(const math::Point2<int>& position) { position_ = position; }

 protected:
  // Hands the result to the callback, once: a game can reach a second end in
  // the update that follows its first (a timeout after a press), and that
  // must not replace the result already stored. The kind sets its own
  // finished flag after this call.
  void report_result(float result);

 private:
  ResultCallback result_callback_;
  math::Point2<int> position_;
};

}  // namespace corva::tidewell::gui
