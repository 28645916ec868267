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

bool leads_clear(const Box& wanted, const Move& move, const std::vector<Box>& keepouts, const Box& room, int reach) {
  const Box box = moved(wanted, move);
  return move.cost() <= reach && in_room(box, move, room) && !overlaps_any(box, keepouts);
}

// Whether the move goes on the way the kept one went, along the same axis.
bool goes_on(const Move& move, const Move& kept) {
  const auto same_way = [](int step, int kept_step) {
    return kept_step != 0 && step != 0 && (step > 0) == (kept_step > 0);
  };
  return same_way(move.dx, kept.dx) || same_way(move.dy, kept.dy);
}

// A figure's picture changes with its steps by a few pixels either way: a
// balloon stays where it lies while a figure reaches no more than this into
// it, and a new place keeps this far off the figures, so that neither the
// steps nor a frame's walk move a balloon back and forth.
constexpr int figure_slack = 8;

Box grown(const Box& box, int by) { return {box.left - by, box.top - by, box.right + by, box.bottom + by}; }

std::vector<Box> with_figures(std::vector<Box> boxes, const std::vector<Box>& figures, int grown_by) {
  for (const Box& figure : figures) boxes.push_back(grown(figure, grown_by));
  return boxes;
}

// What a box keeps clear of at one step of the search, where it stays and
// where it goes; how far off its wanted place it may go for it, and how far
// off it may stay where it was moved before.
struct Tier {
  Tier(const std::vector<Box>& fixed, const std::vector<Box>& figures, int reach, int keep_reach)
      : staying(with_figures(fixed, figures, -figure_slack)), going(with_figures(fixed, figures, figure_slack)),
        reach(reach), keep_reach(keep_reach) {}
  std::vector<Box> staying;
  std::vector<Box> going;
  int reach;
  int keep_reach;
};

// The wanted place, else the kept move, else the nearest, leaving out the
// moves that go on the way the kept one went unless `going_on`. Back to the
// wanted place from elsewhere is a move like any other.
std::optional<Move> first_clear(const Box& wanted, const Tier& tier, const Box& room, const Move& kept, bool going_on) {
  const bool at_home = kept.dx == 0 && kept.dy == 0;
  if (leads_clear(wanted, {}, at_home ? tier.staying : tier.going, room, tier.reach)) return Move{};
  if (!at_home && leads_clear(wanted, kept, tier.staying, room, tier.keep_reach)) return kept;
  std::optional<Move> best;
  for (const Move& move : edge_moves(wanted, tier.going, room)) {
    if ((best && move.cost() >= best->cost()) || (!going_on && goes_on(move, kept))) continue;
    if (leads_clear(wanted, move, tier.going, room, tier.reach)) best = move;
  }
  return best;
}

}  // namespace

std::vector<Box> joined(std::vector<Box> boxes, const std::vector<Box>& more) {
  boxes.insert(boxes.end(), more.begin(), more.end());
  return boxes;
}

bool overlaps_any(const Box& box, const std::vector<Box>& boxes) {
  return std::any_of(boxes.begin(), boxes.end(), [&box](const Box& other) { return math::overlaps(box, other); });
}

// Where the kept place is taken, another side of the wanted place clear of
// the people comes before going on the way it went, however much nearer
// that is: a figure walking into a balloon does not push it along ahead of
// it frame after frame, it passes once behind it.
math::Point2<int> clear_place(const Box& wanted, const Keepouts& keepouts, const Box& room,
                              const math::Vector2<int>& kept) {
  const math::Dimensions2<int> size = wanted.dimensions();
  const int reach = std::max(size.width, size.height);
  const Tier near_tiers[] = {{joined(keepouts.must, keepouts.rather), keepouts.figures, reach, 2 * reach},
                             {keepouts.must, keepouts.figures, 2 * reach, 2 * reach}};
  const int anywhere = std::numeric_limits<int>::max();
  const Tier last_tier{keepouts.must, {}, anywhere, anywhere};
  const Move last{kept.x, kept.y};
  const bool was_moved = last.dx != 0 || last.dy != 0;
  std::optional<Move> move;
  for (const bool going_on : {false, true}) {
    if (going_on && !was_moved) break;
    for (const Tier& tier : near_tiers)
      if (!move) move = first_clear(wanted, tier, room, last, going_on);
  }
  for (const bool going_on : {false, true})
    if (!move) move = first_clear(wanted, last_tier, room, last, going_on);
  const Move taken = move.value_or(Move{});
  return {wanted.left + taken.dx, wanted.top + taken.dy};
}

}  // namespace corva::tidewell::gui
