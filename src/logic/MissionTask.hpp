#pragma once

namespace corva::tidewell::logic {

// One task of the task-list missions: a customer kind or an item kind, the
// number wanted and the number reached. The level data makes tasks with
// `count` 0.
struct MissionTask {
  int kind = 0;
  unsigned target = 0;
  unsigned count = 0;
};

}  // namespace corva::tidewell::logic
