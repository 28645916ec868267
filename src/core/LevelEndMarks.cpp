/*
 * Tracks through two marker files whether the end of the last level reached the players file.
 * take_unsaved_end_of_last_run has to come before the first level_started, because it deletes both
 * marks after reading them. From then on level_started makes both, level_ended removes the first
 * and file_saved the second, while level_left removes both.
 */
#include "core/LevelEndMarks.hpp"

#include "corva/Exception.hpp"
#include "corva/File.hpp"
#include "corva/LogChannel.hpp"
#include "platform/replace_file.hpp"

namespace corva::tidewell::core {

static corva::LogChannel channel("Core.LevelEndMarks", corva::log_channel_info, 0);
static corva::LogChannel warning_channel("Core.LevelEndMarks", corva::log_channel_warning, 0);

namespace {

void make_mark(const std::string& path) {
  // A mark that cannot be made is only logged, and the level starts all the same.
  if (!platform::replace_file(path, {}))
    warning_channel << "Cannot make " << path << " (" << corva::SystemException().what() << ")" << std::endl;
}

void remove_mark(const std::string& path) {
  if (corva::file_exists(path.c_str())) corva::delete_file(path.c_str());
}

}  // namespace

LevelEndMarks::LevelEndMarks(const std::string& saved_file) {
  // With both paths empty level_started returns early, so in_play_ stays false and the later calls
  // do nothing.
  if (saved_file.empty()) return;
  playing_ = saved_file + ".playing";
  unsaved_ = saved_file + ".unsaved";
}

bool LevelEndMarks::take_unsaved_end_of_last_run() {
  if (unsaved_.empty()) return false;
  const bool unsaved = corva::file_exists(unsaved_.c_str()) && !corva::file_exists(playing_.c_str());
  if (unsaved) channel << "The last run ended before the end of its last level was saved" << std::endl;
  remove_mark(playing_);
  remove_mark(unsaved_);
  return unsaved;
}

// The level in play is marked first: without it, a mark of an unsaved end
// left by a run killed here would tell of an end that never came.
void LevelEndMarks::level_started() {
  if (playing_.empty()) return;
  in_play_ = true;
  make_mark(playing_);
  make_mark(unsaved_);
}

void LevelEndMarks::level_ended() {
  if (!in_play_) return;
  // Clearing this lets the next file_saved remove the remaining mark.
  in_play_ = false;
  remove_mark(playing_);
}

void LevelEndMarks::level_left() {
  // Checked before level_ended clears the flag: leaving after a won level must not remove the mark
  // of an end still to be saved.
  if (!in_play_) return;
  level_ended();
  remove_mark(unsaved_);
}

void LevelEndMarks::file_saved() {
  if (!in_play_ && !unsaved_.empty()) remove_mark(unsaved_);
}

}  // namespace corva::tidewell::core
