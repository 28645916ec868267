#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace corva::tidewell::core {

// What went wrong with the player's saved files, kept until the interface has
// told the player. A save that fails never ends the game: the progress stays
// in memory, the failure is logged where it happened, and the next save tries
// again; the player is told once, not at every save.
class SaveTrouble {
 public:
  enum class Kind {
    // A file could not be written: the player's progress is not on the disk.
    save_failed,
    // The saved players could not be read; the damaged file was kept under
    // a name of its own.
    players_kept_aside,
    // The saved players file was damaged, but some players could be read
    // (read_players) and are loaded; the damaged file was kept under a name
    // of its own.
    players_partly_kept_aside,
    // The saved players could not be read and the file could not be moved:
    // it stays where it was and nothing is saved over it.
    players_left_in_place,
    // The user has no folder of their own (no home): nothing can be saved.
    nowhere_to_save,
    // The last run ended with the end of its last level not saved.
    last_level_unsaved,
  };
  struct Notice {
    Kind kind;
    // The folder a failed save would have written to; the name of the kept
    // or left file.
    std::string where;
    // How many players could be read from a damaged file.
    std::size_t read_players = 0;
  };

  // A save of the file at the path failed.
  void save_failed(const std::string& path);
  // The saved players in the file could not be read whole: kept_as is the
  // name the damaged file now has, empty when it could not be moved; read is
  // how many players could be read from it all the same.
  void players_unreadable(const std::string& path, const std::string& kept_as, std::size_t read = 0);
  void nowhere_to_save();
  void last_level_unsaved();
  // A save went through: a later failure is a new one, told anew.
  void save_succeeded();

  // The notice the player has not seen yet, and from now on it counts as
  // seen. An unreadable players file is told first, then what the start
  // found (nowhere to save, the last level unsaved), then a failed save; a
  // failed save is told once until a save goes through again.
  std::optional<Notice> take_notice();

 private:
  std::optional<Notice> unreadable_players_;
  std::optional<Notice> found_at_start_;
  std::optional<Notice> failed_save_;
  bool failed_save_told_ = false;
};

}  // namespace corva::tidewell::core
