#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace corva::tidewell::core {

class Profile;

// Every player profile of the installation and the one file that stores them
// all. The list reads the file when it is made and writes it when it goes;
// callers save at their own save points as well.
//
// A save never rewrites the file in place: the whole list is written to a new
// file beside it, flushed, and renamed over the old one, so a failed save
// leaves the previous file as it was. A file that fails to load is kept aside
// as "<path>.bad" before anything can be saved over it.
class Profiles {
 public:
  // Stores the path and loads the file.
  explicit Profiles(const std::string& path);
  // Saves; a failure of that save is logged, never thrown.
  ~Profiles();

  Profiles(const Profiles&) = delete;
  Profiles& operator=(const Profiles&) = delete;

  // Replaces the list with the file's content when the file exists. A damaged
  // file keeps the profiles read completely before the damage.
  void load();
  // Writes the whole list. A folder of the path that cannot be created writes
  // nothing and raises nothing (it is logged as an error); a file that cannot
  // be written raises corva::io::Failure and leaves the old file in place.
  void save();

  const std::string& path() const;

  bool empty() const;
  std::size_t size() const;
  // Empty when the index is not below the size.
  std::shared_ptr<Profile> profile_at(std::size_t index) const;
  // The first profile of that exact name (case-sensitive); size() when none.
  std::size_t index_of(const std::string& name) const;
  bool contains(const std::string& name) const;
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
