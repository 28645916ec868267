#include "gui/common/clear_place.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

namespace corva::tidewell::gui {

namespace {

using Box = math::Rectangle2<int>;

struct Move {
  int dx = 0;
  int dy = 0;
  int cost() const { return std::abs(dx) + 2 * std::abs(dy); }
};

Box moved(const Box& box, const Move& move) {
  return {box.left + move.dx, box.top + move.dy, box.right + move.dx, box.bottom + move.dy};
}

// The moves that put an edge of the box against an edge of a keepout or of
// the room: among them lies the nearest clear place along each way.
std::vector<Move> edge_moves(const Box& wanted, const std::vector<Box>& keepouts, const Box& room) {
  std::vector<Move> moves{{}};
  const auto add_against = [&](const Box& edge) {
    moves.push_back({edge.left - wanted.right, 0});
    moves.push_back({edge.right - wanted.left, 0});
    moves.push_back({0, edge.top - wanted.bottom});
    moves.push_back({0, edge.bottom - wanted.top});
  };
  for (const Box& keepout : keepouts) add_against(keepout);
  moves.push_back({room.left - wanted.left, 0});
  moves.push_back({room.right - wanted.right, 0});
  moves.push_back({0, room.top - wanted.top});
  moves.push_back({0, room.bottom - wanted.bottom});
  return moves;
}

// A box left where it is wanted may lie outside the room as it was given;
// a moved one stays inside it along the way it moved.
bool in_room(const Box& box, const Move& move, const Box& room) {
  if (move.dx != 0 && (box.left < room.left || box.right > room.right)) return false;
  if (move.dy != 0 && (box.top < room.top || box.bottom > room.bottom)) return false;
  return true;
}

std::optional<Move> nearest_clear(const Box& wanted, const std::vector<Box>& keepouts, const Box& room,
                                  int reach) {
  std::optional<Move> best;
  for (const Move& move : edge_moves(wanted, keepouts, room)) {
    if (move.cost() > reach || (best && move.cost() >= best->cost())) continue;
    const Box box = moved(wanted, move);
    if (in_room(box, move, room) && !overlaps_any(box, keepouts)) best = move;
  }
  return best;
}

}  // namespace

bool overlaps_any(const Box& box, const std::vector<Box>& boxes) {
  return std::any_of(boxes.begin(), boxes.end(), [&box](const Box& other) { return math::overlaps(box, other); });
}

math::Point2<int> clear_place(const Box& wanted, const Keepouts& keepouts, const Box& room) {
  std::vector<Box> all = keepouts.must;
  all.insert(all.end(), keepouts.rather.begin(), keepouts.rather.end());
  const math::Dimensions2<int> size = wanted.dimensions();
  std::optional<Move> move = nearest_clear(wanted, all, room, std::max(size.width, size.height));
  if (!move) move = nearest_clear(wanted, keepouts.must, room, std::numeric_limits<int>::max());
  const Move taken = move.value_or(Move{});
  return {wanted.left + taken.dx, wanted.top + taken.dy};
}

}  // namespace corva::tidewell::gui
