/*
 * Holds pending notices about the saved files in three slots until take_notice hands them out, one
 * per call, emptying the slot it took from.
 */
#include "core/SaveTrouble.hpp"

#include "corva/paths.hpp"

namespace corva::tidewell::core {

void SaveTrouble::save_failed(const std::string& path) {
  // The first failure stands until it is taken; failed_save_told_ then mutes later ones until
  // save_succeeded clears it.
  if (failed_save_told_ || failed_save_) return;
  failed_save_ = Notice{Kind::save_failed, std::string(split_path(path).folder)};
}

void SaveTrouble::players_unreadable(const std::string& path, const std::string& kept_as, std::size_t read) {
  if (kept_as.empty())
    unreadable_players_ = Notice{Kind::players_left_in_place, path};
  else if (read == 0)
    unreadable_players_ = Notice{Kind::players_kept_aside, kept_as};
  else
    unreadable_players_ = Notice{Kind::players_partly_kept_aside, kept_as, read};
}

void SaveTrouble::nowhere_to_save() { found_at_start_ = Notice{Kind::nowhere_to_save, {}}; }

// Shares its slot with nowhere_to_save, so the later call of the two replaces the earlier notice.
void SaveTrouble::last_level_unsaved() { found_at_start_ = Notice{Kind::last_level_unsaved, {}}; }

void SaveTrouble::save_succeeded() { failed_save_told_ = false; }

std::optional<SaveTrouble::Notice> SaveTrouble::take_notice() {
  std::optional<Notice> notice;
  if (unreadable_players_) {
    notice.swap(unreadable_players_);
  } else if (found_at_start_) {
    notice.swap(found_at_start_);
  } else if (failed_save_) {
    notice.swap(failed_save_);
    failed_save_told_ = true;
  }
  return notice;
}

}  // namespace corva::tidewell::core
