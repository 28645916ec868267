#pragma once

#include <memory>
#include <vector>

namespace Kite {
class Graphics;
}

namespace corva::tidewell::gui {

class RendererLink;

// The links a host renderer draws under its own picture (list 0) and over it
// (list 1), each list in the order of addition. A link placed into a control
// tree is drawn by the toolkit, not by the host, but still advanced by it.
class RendererLinks {
 public:
  static constexpr int under = 0;
  static constexpr int over = 1;

  // Any list other than under or over is ignored.
  void add(const std::shared_ptr<RendererLink>& link, int list);
  // Every occurrence, from both lists.
  void remove(const std::shared_ptr<RendererLink>& link);
  void update(float dt);
  void draw_under(Kite::Graphics& g);
  void draw_over(Kite::Graphics& g);

 private:
  std::vector<std::shared_ptr<RendererLink>> lists_[2];
};

}  // namespace corva::tidewell::gui
