#pragma once

#include <memory>

#include "corva/math/Vector2.hpp"

namespace corva::kite {

class PositionsPath;

// Moves a point along a path at a constant speed, one straight segment
// between consecutive points at a time, forwards or backwards, once or round
// and round (looped). The path is not owned: it must outlive the mover and
// stay unchanged while the mover uses it.
class PathMover {
 public:
  explicit PathMover(const PositionsPath& path);
  ~PathMover();
  PathMover(const PathMover&) = delete;
  PathMover& operator=(const PathMover&) = delete;

  // At the first point, or the last when backwards. Raises the path's error
  // for an empty path.
  void start(bool backwards);
  void update(float seconds);
  math::Vector2<float> position() const;
  // Units per second.
  void set_speed(float speed);
  float speed() const;
  // True until start, and once the end is reached.
  bool is_finished() const;
  bool is_backwards() const;
  // After the last point the mover goes on to the first (to the last from the
  // first when backwards) and never finishes by itself.
  void set_looped(bool looped);
  // The share of the whole path's length covered since the start.
  float progress() const;
  void finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace corva::kite
