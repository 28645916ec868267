#pragma once

#include <string>

namespace corva::tidewell::core {

// Whether the players file holds the end of the last level played, known
// also to the run after one that could not write anything more: two empty
// files beside the players file, made when a level starts (while the disk
// still takes files) and removed as the level goes, which a full disk still
// allows.
//   <file>.playing  a level is in play;
//   <file>.unsaved  the end of the level played is not in the file yet.
// A run that ended on a level won but not saved leaves the second alone; a
// run killed in the middle of a level leaves both, and nothing was lost that
// a level's end had won. Without a file (an empty path) there are no marks.
class LevelEndMarks {
 public:
  explicit LevelEndMarks(const std::string& saved_file);

  // Read once, at the start: whether the last run ended with the end of a
  // level unsaved. The last run's marks go.
  bool take_unsaved_end_of_last_run();

  void level_started();
  // The level ended; its end is about to be saved.
  void level_ended();
  // The level ended with nothing to save (left, failed, restarted); nothing
  // once level_ended ran.
  void level_left();
  // The file now holds everything: the mark of an unsaved end goes (a level
  // in play keeps its marks).
  void file_saved();

 private:
  std::string playing_;
  std::string unsaved_;
  bool in_play_ = false;
};

}  // namespace corva::tidewell::core
