// Walking characters: over the obstacle grid to queued targets, and along
// the fixed path of a positions map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "corva/kite/PositionsPath.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/ObstaclesMap.hpp"
#include "gui/characters/PositionsMap.hpp"
#include "gui/characters/SubjectTrajectoryPathController.hpp"
#include "gui/characters/SubjectTrajectoryWaveController.hpp"
#include "logic/Subject.hpp"
#include "session/sample_session.hpp"
#include "support/TempFolder.hpp"

namespace {

using corva::kite::PositionsPath;
using corva::math::Point2;
using corva::tidewell::gui::ObstaclesMap;
using corva::tidewell::gui::PositionsMap;
using corva::tidewell::gui::SubjectAnimationDirectionId;
using corva::tidewell::gui::SubjectTrajectoryPathController;
using corva::tidewell::gui::SubjectTrajectoryWaveController;
using corva::tidewell::logic::Subject;
using Cell = ObstaclesMap::Cell;

// Cell (c, r) covers the pixels from c * 10 to c * 10 + 9 across and likewise down, so pixel (25,
// 15) lies in cell (2, 1). The targets and distances written out in the tests count on this size.
constexpr int cell_size = 10;

// One character per cell of cell_size pixels: '#' blocked, anything else
// free. The picture fills the screen, so screen and picture pixels agree.
std::unique_ptr<ObstaclesMap> grid_of(const std::vector<std::string>& rows) {
  // The first row sets the width, so rows must not be empty and no later row may be shorter: the
  // loop below reads rows[y][x] up to this column count.
  const int columns = static_cast<int>(rows[0].size());
  const int lines = static_cast<int>(rows.size());
  auto image = std::make_shared<Kite::MemoryImage>();
  image->Create(columns * cell_size, lines * cell_size);
  std::fill_n(image->GetBits(), columns * cell_size * lines * cell_size, 0xFF000000u);
  for (int y = 0; y < lines; ++y) {
    for (int x = 0; x < columns; ++x) {
      // A single pixel in the cell's top-left corner marks the whole cell. On a grid 6 columns
      // wide, cell (2, 1) is marked at index 10 * 60 + 20 = 620.
      if (rows[y][x] == '#') image->GetBits()[y * cell_size * columns * cell_size + x * cell_size] = 0xFFFF0000u;
    }
  }
  auto map = std::make_unique<ObstaclesMap>(columns * cell_size, lines * cell_size);
  map->create(image, cell_size, cell_size);
  return map;
}

// Cell (5, 0) gives (55, 5). Dividing by 2.0f keeps the half cell exact even for an odd cell_size.
Point2<float> centre_of(int column, int row) {
  return {column * cell_size + cell_size / 2.0f, row * cell_size + cell_size / 2.0f};
}

std::shared_ptr<Subject> subject_at(const Point2<float>& position) {
  auto subject = std::make_shared<Subject>();
  subject->set_position(position);
  return subject;
}

// A grid, a subject and a wave controller tied together for one test. Members are initialised in
// the order they are declared, and the walker is built from the other two, so grid and subject
// must stay above it; they are then also destroyed after it. Callbacks from count_arrival hold
// this, so a Walk has to stay in place while one is queued.
struct Walk {
  Walk(const std::vector<std::string>& rows, const Point2<float>& start, float speed)
      : grid(grid_of(rows)), subject(subject_at(start)), walker(subject, grid.get()) {
    walker.set_speed(speed);
  }
  SubjectTrajectoryWaveController::ArrivalCallback count_arrival() {
    return [this] { ++arrivals; };
  }

  std::unique_ptr<ObstaclesMap> grid;
  std::shared_ptr<Subject> subject;
  SubjectTrajectoryWaveController walker;
  int arrivals = 0;
};

const std::vector<std::string> open_row = {"........"};

// ---- Wave controller -------------------------------------------------------

// A walker inside its first cell pays nothing for it; each centre passed
// costs its distance from where the walker stands, and the rest of the budget
// is spent towards the following centre.
TEST(WaveTrajectory, AStepPassesTheCentresWithinItsBudget) {
  struct Case {
    float dt;
    Point2<float> position;
    int cells_left;
  };
  // At speed 100 the first step has a budget of 50: from x = 5 the centre at 15 costs 10 and the
  // one at 25 costs 20, the 20 left cannot pay 30 for the centre at 35, and carries the walker
  // from 5 to 25. The second has a budget of 5, too little for the centre at 15, and ends at 10.
  for (const Case& c : {Case{0.5f, {25.0f, 5.0f}, 3}, Case{0.05f, {10.0f, 5.0f}, 5}}) {
    Walk walk(open_row, centre_of(0, 0), 100.0f);
    walk.walker.move_to({55, 5}, walk.count_arrival());
    walk.walker.update(c.dt);
    EXPECT_EQ(walk.walker.position(), c.position) << c.dt;
    EXPECT_EQ(walk.subject->position(), c.position) << c.dt;
    EXPECT_TRUE(walk.walker.is_moving());
    EXPECT_EQ(walk.walker.direction(), corva::tidewell::gui::direction_right);
    EXPECT_EQ(walk.arrivals, 0);
  }
}

TEST(WaveTrajectory, AWalkerExactlyABudgetAwayReachesTheCentreAndArrivesNextStep) {
  Walk walk(open_row, centre_of(0, 0), 100.0f);
  walk.walker.move_to({15, 5}, walk.count_arrival());
  // Speed 100 for 0.1 s is exactly the 10 pixels between the centres. The budget is used up on the
  // last centre, so the position is final while the callback is still due.
  walk.walker.update(0.1f);
  EXPECT_EQ(walk.walker.position(), centre_of(1, 0));
  EXPECT_EQ(walk.arrivals, 0);
  // Even a tiny step is enough to call the arrival, since no distance is left to pay for.
  walk.walker.update(0.001f);
  EXPECT_EQ(walk.arrivals, 1);
  EXPECT_FALSE(walk.walker.is_moving());
  EXPECT_TRUE(walk.walker.targets_empty());
}

TEST(WaveTrajectory, TargetsOffTheGridOrBlockedGoToTheNearestFreeCell) {
  struct Case {
    Point2<int> target;
    Point2<int> cell_corner;
  };
  // The block covers columns 2 and 3 of rows 1 and 2. Target (-5, 25) is brought in to column 0 of
  // row 2, giving corner (0, 20); (25, 15) falls in blocked cell (2, 1) and moves to its left
  // neighbour, giving (10, 10).
  const std::vector<std::string> rows = {"......", "..##..", "..##..", "......"};
  // Right of and below the grid, left of and above it (which once gave
  // negative cells), inside a block.
  for (const Case& c : {Case{{500, 500}, {50, 30}}, Case{{-35, -70}, {0, 0}}, Case{{-5, 25}, {0, 20}},
                        Case{{25, 15}, {10, 10}}}) {
    Walk walk(rows, centre_of(5, 0), 0.0f);
    // The target is settled inside move_to, so the queue can be read without an update. It holds
    // the corner of the chosen cell, not the pixel asked for nor the cell's centre.
    walk.walker.move_to(c.target, {});
    ASSERT_EQ(walk.walker.targets_count(), 1) << c.target.x << "," << c.target.y;
    EXPECT_EQ(walk.walker.target(0), c.cell_corner) << c.target.x << "," << c.target.y;
  }
}

// A target that is not walked to is still answered, at the next update, so
// that rides end and cleaners go home.
TEST(WaveTrajectory, ADroppedTargetIsAnsweredAtTheNextUpdate) {
  // The four cells at the top left are closed in by the wall, also diagonally, so cell (4, 0)
  // cannot be reached from cell (0, 0).
  const std::vector<std::string> walled = {"..#...", "..#...", "###..."};
  struct Case {
    const char* what;
    Point2<int> target;
    bool skip_same_cell;
  };
  for (const Case& c : {Case{"unreachable", {45, 5}, false}, Case{"own cell, skipped", {3, 8}, true}}) {
    Walk walk(walled, centre_of(0, 0), 100.0f);
    walk.walker.move_to(c.target, c.skip_same_cell, walk.count_arrival());
    // The callback must not run from inside move_to, where the caller may not be ready for it. The
    // queue is already empty here, so the pending answer is not counted as a target.
    EXPECT_EQ(walk.arrivals, 0) << c.what;
    EXPECT_TRUE(walk.walker.targets_empty()) << c.what;
    EXPECT_FALSE(walk.walker.is_moving()) << c.what;
    walk.walker.update(0.1f);
    EXPECT_EQ(walk.arrivals, 1) << c.what;
    EXPECT_EQ(walk.walker.position(), centre_of(0, 0)) << c.what;
    // A second update shows that the answer is given once and then forgotten.
    walk.walker.update(0.1f);
    EXPECT_EQ(walk.arrivals, 1) << c.what;
  }
}

TEST(WaveTrajectory, AWalkerOffTheGridDoesNotTreadInPlace) {
  // x = -50 is in no cell, so no way can start there although the target itself is free. The
  // request is answered like an unreachable one and the walker is not pulled onto the grid.
  Walk walk(open_row, {-50.0f, 5.0f}, 100.0f);
  walk.walker.move_to({45, 5}, walk.count_arrival());
  EXPECT_FALSE(walk.walker.is_moving());
  walk.walker.update(0.1f);
  EXPECT_EQ(walk.arrivals, 1);
  EXPECT_EQ(walk.walker.position(), (Point2<float>{-50.0f, 5.0f}));
}

TEST(WaveTrajectory, ATargetInTheOwnCellIsWalkedToItsCentreWhenNotSkipped) {
  Walk walk(open_row, {12.0f, 3.0f}, 100.0f);
  walk.walker.move_to({18, 8}, walk.count_arrival());
  EXPECT_EQ(walk.walker.targets_count(), 1);
  // From (12, 3) to the centre (15, 5) is about 3.6 pixels, well within the budget of 10, so the
  // arrival comes in the same update.
  walk.walker.update(0.1f);
  EXPECT_EQ(walk.arrivals, 1);
  EXPECT_EQ(walk.walker.position(), centre_of(1, 0));
}

TEST(WaveTrajectory, StopDropsEveryTargetUncalledAndStandsWhereTheWalkerIs) {
  Walk walk({"#.......", "........"}, centre_of(0, 1), 100.0f);
  walk.walker.move_to({75, 15}, walk.count_arrival());
  walk.walker.move_to({5, 5}, walk.count_arrival());  // blocked: a free neighbour is chosen
  walk.walker.move_to({500, -5}, true, walk.count_arrival());
  walk.walker.update(0.15f);
  // Taken before stop(), so that a stop which moved the walker to a cell's centre would show.
  const Point2<float> stopped_at = walk.walker.position();
  walk.walker.stop();
  // Each update has a budget of 100 pixels, more than the row's 80, so a target left in the queue
  // would be walked to and counted.
  for (int i = 0; i < 5; ++i) walk.walker.update(1.0f);
  EXPECT_EQ(walk.arrivals, 0);
  EXPECT_EQ(walk.walker.position(), stopped_at);
  EXPECT_TRUE(walk.walker.is_stopped());
}

TEST(WaveTrajectory, QueuedTargetsAreWalkedInTurnAndPausingHolds) {
  Walk walk(open_row, centre_of(0, 0), 100.0f);
  std::vector<int> arrived;
  walk.walker.move_to({35, 5}, [&] { arrived.push_back(1); });
  walk.walker.update(0.1f);
  // Queued while the first walk is under way, at x = 15: it must neither replace that target nor
  // turn the walker round early.
  walk.walker.move_to({5, 5}, [&] { arrived.push_back(2); });
  EXPECT_EQ(walk.walker.position(), centre_of(1, 0));
  walk.walker.pause();
  walk.walker.update(1.0f);
  EXPECT_EQ(walk.walker.position(), centre_of(1, 0));
  walk.walker.resume();
  // Ten steps give 100 pixels: 20 on to x = 35 and 30 back to x = 5, with the rest to spare for
  // updates that end on a centre and call the arrival only at the next one.
  for (int i = 0; i < 10; ++i) walk.walker.update(0.1f);
  EXPECT_EQ(arrived, (std::vector<int>{1, 2}));
  EXPECT_EQ(walk.walker.position(), centre_of(0, 0));
  EXPECT_EQ(walk.walker.direction(), corva::tidewell::gui::direction_left);
}

TEST(WaveTrajectory, AnArrivalCallbackMayStartTheNextWalkAtOnce) {
  Walk walk(open_row, centre_of(0, 0), 100.0f);
  // The callback calls move_to while update is still running. The finished target must be gone and
  // the new one kept, hence the count of exactly 1 below; clearing the queue after the callback
  // would lose the second walk.
  walk.walker.move_to({15, 5}, [&] { walk.walker.move_to({55, 5}, walk.count_arrival()); });
  walk.walker.update(0.15f);
  EXPECT_TRUE(walk.walker.is_moving());
  EXPECT_EQ(walk.walker.targets_count(), 1);
  for (int i = 0; i < 10; ++i) walk.walker.update(0.1f);
  EXPECT_EQ(walk.arrivals, 1);
}

TEST(WaveTrajectory, AskingForATargetBeyondTheQueueRaises) {
  Walk walk(open_row, centre_of(0, 0), 100.0f);
  walk.walker.move_to({35, 5}, {});
  // With one target queued, -1 and 1 are the nearest indices outside either end.
  for (const int index : {-1, 1}) {
    EXPECT_EQ(session_test::failure_of([&] { walk.walker.target(index); }), "Attempt to take non-existent target");
  }
}

TEST(WaveTrajectory, NoSpeedOrNegativeSpeedMovesNothing) {
  for (const float speed : {0.0f, -100.0f}) {
    Walk walk(open_row, centre_of(0, 0), 100.0f);
    walk.walker.move_to({35, 5}, walk.count_arrival());
    walk.walker.update(0.15f);
    // Taken in mid-walk, so that a negative speed carrying the walker back would show as well as
    // one carrying it on.
    const Point2<float> halted = walk.walker.position();
    walk.walker.set_speed(speed);
    for (int i = 0; i < 5; ++i) walk.walker.update(1.0f);
    EXPECT_EQ(walk.arrivals, 0) << speed;
    EXPECT_TRUE(walk.walker.is_moving()) << speed;
    EXPECT_EQ(walk.walker.position(), halted) << speed;
  }
}

// ---- Golden walk trace -----------------------------------------------------

std::string golden_trace_path() {
  return (std::filesystem::path(CORAL_SOURCE_DIR) / "tests/gui/characters/golden/wave_walk_trace.txt").string();
}

// A walker round a maze to three targets (one of them blocked), one line per
// update: time, position, direction, moving flag and targets left.
TEST(WalkTrace, AWalkRoundTheMazeMatchesTheGoldenTrace) {
  // At speed 45 a step of 0.1 s is 4.5 pixels, which does not divide a cell of 10, so steps end at
  // varying distances from the centres. The last target, (35, 75), lies in the blocked bottom row.
  Walk walk({"..........", ".####.###.", ".#......#.", ".#.####.#.", "...#....#.", "####.#####", "..........",
             ".#########"},
            centre_of(0, 0), 45.0f);
  std::ostringstream trace;
  // The callbacks write into the same stream during update, so an arrival line stands before the
  // line of the step that caused it.
  walk.walker.move_to({25, 45}, [&] { trace << "arrived 1\n"; });
  walk.walker.move_to({95, 65}, [&] { trace << "arrived 2\n"; });
  walk.walker.move_to({35, 75}, [&] { trace << "arrived 3\n"; });
  // The step limit ends the loop even if a target is never reached; the trace then differs from
  // the golden one instead of the test hanging.
  for (int step = 1; step <= 160 && !walk.walker.targets_empty(); ++step) {
    walk.walker.update(0.1f);
    const Point2<float> at = walk.subject->position();
    trace << step << ' ' << at.x << ' ' << at.y << ' ' << walk.walker.direction() << ' ' << walk.walker.is_moving()
          << ' ' << walk.walker.targets_count() << '\n';
  }
  const char* update = std::getenv("CORAL_UPDATE_GOLDEN");
  // Only the value 1 rewrites the file. The run is then skipped, not passed, because it has
  // compared nothing.
  if (update != nullptr && std::string(update) == "1") {
    std::filesystem::create_directories(std::filesystem::path(golden_trace_path()).parent_path());
    test_support::write_file(golden_trace_path(), trace.str());
    GTEST_SKIP() << "golden trace rewritten: " << golden_trace_path();
  }
  EXPECT_EQ(trace.str(), test_support::read_file(golden_trace_path()))
      << "the walk differs from " << golden_trace_path() << "; rerun with CORAL_UPDATE_GOLDEN=1 after an intended change";
}

// ---- Path controller -------------------------------------------------------

struct PathWalk {
  // A straight path from (0, 0) to (100, 0) in the picture's frame, its
  // offset taken off to give level positions.
  PathWalk(const Point2<int>& offset, const Point2<float>& start) : subject(subject_at(start)) {
    PositionsPath path;
    // With offset (100, 20) the points are (100, 20), (150, 20) and (200, 20), which become 0, 50
    // and 100 on level row 0.
    for (int x = 0; x <= 100; x += 50) path.push_back({x + offset.x, offset.y});
    map.set_path(path);
    map.set_offset(offset);
    walker = std::make_unique<SubjectTrajectoryPathController>(subject, &map);
    walker->set_speed(100.0f);
  }

  // The walker gets this map's address, so the map is declared first and outlives it.
  PositionsMap map;
  std::shared_ptr<Subject> subject;
  std::unique_ptr<SubjectTrajectoryPathController> walker;
  int arrivals = 0;
};

// The nearer end is found in the level's frame, the map's offset taken off.
TEST(PathTrajectory, TheWalkStartsAtTheNearerEnd) {
  struct Case {
    Point2<float> start;
    Point2<int> offset;
    float first_x;
  };
  // A budget of 5 puts the walker 5 pixels in from the chosen end, wherever it stood; at 50,
  // halfway, the first end wins. The offsets are picked to tell the frames apart: with (100, 20)
  // left on, 90 would be nearer to 100 than to 200, and the walk would begin at the wrong end.
  for (const Case& c : {Case{{10.0f, 0.0f}, {0, 0}, 5.0f}, Case{{90.0f, 0.0f}, {0, 0}, 95.0f},
                        Case{{50.0f, 0.0f}, {0, 0}, 5.0f}, Case{{90.0f, 0.0f}, {100, 20}, 95.0f},
                        Case{{10.0f, 0.0f}, {-300, 0}, 5.0f}}) {
    PathWalk walk(c.offset, c.start);
    walk.walker->move_to({0, 0}, {});
    walk.walker->update(0.05f);
    EXPECT_EQ(walk.subject->position(), (Point2<float>{c.first_x, 0.0f}))
        << c.start.x << " offset " << c.offset.x << "," << c.offset.y;
  }
}

TEST(PathTrajectory, EachStartIsAnsweredAtTheEndAndTheWalkerKeepsMovingUntilStopped) {
  PathWalk walk({0, 0}, {0.0f, 0.0f});
  walk.walker->move_to({200, 200}, [&] { ++walk.arrivals; });
  walk.walker->move_to({200, 200}, true, [&] { ++walk.arrivals; });
  EXPECT_EQ(walk.walker->direction(), corva::tidewell::gui::direction_down_right);
  EXPECT_TRUE(walk.walker->targets_empty());
  EXPECT_EQ(walk.walker->targets_count(), 0);
  walk.walker->update(0.5f);
  EXPECT_EQ(walk.arrivals, 0);
  // Budgets of 50 and 60 overrun the path's 100 pixels. The walker is held at the last point and
  // just one of the two answers is given; the other waits for the next update.
  walk.walker->update(0.6f);
  EXPECT_EQ(walk.arrivals, 1);
  EXPECT_EQ(walk.subject->position(), (Point2<float>{100.0f, 0.0f}));
  walk.walker->update(0.1f);
  EXPECT_EQ(walk.arrivals, 2);
  EXPECT_TRUE(walk.walker->is_moving());
  walk.walker->stop();
  EXPECT_TRUE(walk.walker->is_stopped());
}

TEST(PathTrajectory, StopDropsTheAnswersUncalled) {
  PathWalk walk({0, 0}, {0.0f, 0.0f});
  walk.walker->move_to({0, 0}, [&] { ++walk.arrivals; });
  walk.walker->update(0.2f);
  walk.walker->stop();
  // After 20 of the 100 pixels, a budget of 500 would run well past the end, so an answer still
  // held would be called here.
  walk.walker->update(5.0f);
  EXPECT_EQ(walk.arrivals, 0);
}

TEST(PathTrajectory, AnEmptyPathIsAnsweredAtTheNextUpdateWithoutMovingTheWalker) {
  // A map that was never given a path has no end to put the walker on. PathWalk cannot be used
  // here, as it sets a path.
  PositionsMap empty;
  const auto subject = subject_at({7.0f, 8.0f});
  SubjectTrajectoryPathController walker(subject, &empty);
  int arrivals = 0;
  walker.move_to({0, 0}, [&] { ++arrivals; });
  walker.update(0.1f);
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(subject->position(), (Point2<float>{7.0f, 8.0f}));
}

TEST(PathTrajectory, AskingForATargetRaises) {
  PathWalk walk({0, 0}, {0.0f, 0.0f});
  // Index 0 fails even with nothing wrong in the call, as this controller reports no targets at
  // any time.
  EXPECT_EQ(session_test::failure_of([&] { walk.walker->target(0); }), "Attempt to take non-existent target");
}

}  // namespace
