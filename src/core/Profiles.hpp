#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace corva::tidewell::core {

class LevelEndMarks;
class Profile;
class SaveTrouble;

// Every player profile of the installation and the one file that stores them
// all. The list reads the file when it is made and writes it when it goes;
// callers save at their own save points as well.
//
// A save never rewrites the file in place: the whole list is written to a new
// file beside it, flushed, and renamed over the old one, so a failed save
// leaves the previous file as it was. A file that fails to load is kept
// aside under a name of its own ("<path>.bad", "<path>.bad-2", ...) before
// anything can be saved over it. A save that fails never ends the game: it is
// logged, noted for the player (trouble()) and tried again at the next save.
// An empty path is a user without a folder of their own: nothing is read or
// saved, and the player is to be told so.
class Profiles {
 public:
  // Stores the path, loads the file and reads what the last run's level
  // marks tell (level_marks()).
  explicit Profiles(const std::string& path);
  // Saves; a failure of that save is logged.
  ~Profiles();

  Profiles(const Profiles&) = delete;
  Profiles& operator=(const Profiles&) = delete;

  // Replaces the list with the file's content when the file exists. A damaged
  // file keeps the profiles read completely before the damage.
  void load();
  // The players read held what the game does not know, which is dropped
  // now: unless it already was, the file they were read from is kept aside
  // as a damaged one, and the player is to be told as for one.
  void keep_loaded_file_aside();
  // Writes the whole list; false when it could not (a folder that cannot be
  // made, a file that cannot be written, an unreadable file that must stay):
  // the reason is logged, the failure noted in trouble(), the old file left
  // as it was. Never raises.
  bool save();

  const std::string& path() const;
  // What the player is still to be told about the saved files; the other
  // save files of the player note their failures here too.
  SaveTrouble& trouble() const;
  // Whether the file holds the end of the level played; every save that
  // goes through settles it.
  LevelEndMarks& level_marks() const;

  bool empty() const;
  std::size_t size() const;
  // Empty when the index is not below the size.
  std::shared_ptr<Profile> profile_at(std::size_t index) const;
  // The first profile of that exact name (case-sensitive); size() when none.
  std::size_t index_of(const std::string& name) const;
  bool contains(const std::string& name) const;
  // Whether a profile's shown name (shown_player_name) is the name's: such
  // two players could not be told apart wherever names are shown.
  bool contains_shown(const std::string& name) const;
  // Empty when there is none.
  std::shared_ptr<Profile> find(const std::string& name) const;
  // Appends the profile unless one of the same name is in the list.
  void add(const std::shared_ptr<Profile>& profile);
  // Moves the last profile into the removed one's slot; an index not below
  // the size changes nothing.
  void remove_at(std::size_t index);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::core
