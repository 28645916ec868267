#include "gui/controllers/MiniGamePlacement.hpp"

#include <algorithm>

namespace corva::tidewell::gui {

namespace {

using Rect = math::Rectangle2<int>;

Rect grown(const Rect& rect, int by) { return {rect.left - by, rect.top - by, rect.right + by, rect.bottom + by}; }

// The coordinates where a side of the panel meets the screen's margin or an
// area's: a nearest clear place, if there is one, has its left (or top) edge
// at the preferred one or at one of these.
std::vector<int> edges_along(int preferred, int size, int screen_low, int screen_high,
                             const std::vector<int>& lows, const std::vector<int>& highs) {
  std::vector<int> edges{preferred, screen_low + MiniGamePlacement::margin,
                         screen_high - MiniGamePlacement::margin - size};
  for (const int low : lows) edges.push_back(low - MiniGamePlacement::margin - size);
  for (const int high : highs) edges.push_back(high + MiniGamePlacement::margin);
  const int first = screen_low + MiniGamePlacement::margin;
  const int last = std::max(first, screen_high - MiniGamePlacement::margin - size);
  for (int& edge : edges) edge = std::clamp(edge, first, last);
  return edges;
}

}  // namespace

MiniGamePlacement::MiniGamePlacement(const math::Rectangle2<int>& screen) : screen_(screen) {}

void MiniGamePlacement::keep_clear(const math::Rectangle2<int>& area) {
  if (area.right > area.left && area.bottom > area.top) clear_.push_back(area);
}

long long MiniGamePlacement::covered_area(const math::Rectangle2<int>& rect) const {
  long long covered = 0;
  for (const Rect& area : clear_) covered += static_cast<long long>(math::overlap_area(rect, grown(area, margin)));
  return covered;
}

bool MiniGamePlacement::on_screen(const math::Rectangle2<int>& rect) const {
  return math::lies_within(rect, grown(screen_, -margin));
}

MiniGamePlacement::Place MiniGamePlacement::place(const math::Rectangle2<int>& extent,
                                                  const math::Point2<int>& preferred) const {
  const math::Dimensions2<int> size = extent.dimensions();
  std::vector<int> lefts, rights, tops, bottoms;
  for (const Rect& area : clear_) {
    lefts.push_back(area.left);
    rights.push_back(area.right);
    tops.push_back(area.top);
    bottoms.push_back(area.bottom);
  }
  const math::Point2<int> wanted{preferred.x + extent.left, preferred.y + extent.top};
  const std::vector<int> xs = edges_along(wanted.x, size.width, screen_.left, screen_.right, lefts, rights);
  const std::vector<int> ys = edges_along(wanted.y, size.height, screen_.top, screen_.bottom, tops, bottoms);
  // The first place tried is the preferred one (moved onto the screen): it
  // wins a tie.
  Place best;
  bool first = true;
  for (const int y : ys) {
    for (const int x : xs) {
      const long long dx = x - wanted.x, dy = y - wanted.y;
      const Place tried{{x - extent.left, y - extent.top}, covered_area(Rect({x, y}, size)), dx * dx + dy * dy};
      if (first || tried < best) best = tried;
      first = false;
    }
  }
  return best;
}

}  // namespace corva::tidewell::gui
