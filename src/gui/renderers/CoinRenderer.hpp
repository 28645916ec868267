#pragma once

#include <functional>
#include <memory>
#include <string>

#include "corva/kite/screens/BasicStatic.hpp"
#include "corva/math/Vector2.hpp"
#include "gui/renderers/BasicRenderer.hpp"

namespace corva::tidewell::gui {

class InterpolatorsManager;
class OwnRandomSequence;

// A coin flying on a random curve from where money was earned to a finish
// point, leaving at rest, speeding up and coming to rest there, shedding
// short-lived stars that are drawn beneath it. When it arrives it calls its
// arrival callback once and finishes. The skin node (for example
// "root/coin-renderer") gives "speed" and "acceleration", the coin strip
// ("/coin": "path", "n_rows", "play-time"), the stars ("/stars": "path",
// "num_rows", "stars_per_sec", "speed_abs", "accel", "play_time") and, for the
// first constructor, the finish ("/finish-position"). Every value is read by
// the constructor, which raises the skin's error for one missing.
//
// The curve, speed and stars are drawn at random from the sequence given, or
// from the thread's current sequence without one. The control draws the
// flight; as a renderer it draws nothing. Main thread only.
class CoinRenderer : public BasicRenderer, public kite::BasicStatic {
 public:
  using Callback = std::function<void()>;
  using Point = math::Vector2<float>;

  // A flight of the path to the skin's finish position.
  CoinRenderer(kite::Control& parent, const std::string& path, const Point& start,
               std::shared_ptr<OwnRandomSequence> sequence = nullptr);
  CoinRenderer(kite::Control& parent, const std::string& path, const Point& start, const Point& finish,
               std::shared_ptr<OwnRandomSequence> sequence = nullptr);
  ~CoinRenderer() override;

  void set_arrival_callback(Callback callback);

  // Where the coin is now, on its curve.
  const Point& position() const;
  const InterpolatorsManager& flight() const;
  // Stars shed and still shining.
  int stars_shining() const;
  // Stars still to be shed before the coin arrives.
  int stars_waiting() const;

  bool is_finished() const override;
  void draw(Kite::Graphics&) override {}
  void draw_under(Kite::Graphics&) override {}
  void update(float dt) override;
  bool visible_when_paused() const override { return true; }

  void on_draw(Kite::Graphics& g) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
