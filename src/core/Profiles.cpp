#include "core/Profiles.hpp"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "core/LevelEndMarks.hpp"
#include "core/Profile.hpp"
#include "core/SaveTrouble.hpp"
#include "core/player_name.hpp"
#include "core/save_types.hpp"
#include "corva/AbstractFactory.hpp"
#include "corva/Exception.hpp"
#include "corva/File.hpp"
#include "corva/LogChannel.hpp"
#include "corva/io/IArcStream.hpp"
#include "corva/io/OStringStream.hpp"
#include "corva/io/containers.hpp"
#include "corva/io/counted_references.hpp"
#include "corva/paths.hpp"
#include "platform/replace_file.hpp"

namespace corva::tidewell::core {

static corva::LogChannel channel("Core.Profiles", corva::log_channel_info, 0);
static corva::LogChannel error_channel("Core.Profiles", corva::log_channel_error, 0);

namespace {

// Every failure of the profiles file raises: end of data, damage and a
// skipped object (a class without factory).
constexpr int profiles_exception_mask = corva::io::Stream::badbit | corva::io::Stream::failbit |
                                        corva::io::Stream::skipbit;

// The file version word; it is not tested on reading.
constexpr std::int32_t file_version = 0;

}  // namespace

struct Profiles::Impl {
  std::vector<std::shared_ptr<Profile>> profiles;
  // How many entries the file said it holds (none when its count cannot be
  // right), how many it holds and how many of them were read.
  std::optional<std::size_t> stored;
  std::size_t entries_found = 0;
  std::size_t entries_read = 0;
  std::string path;
  // Set when a file that failed to load could not be kept aside: a save over
  // it would lose what it still holds.
  bool file_must_stay = false;
  // Whether the file loaded last was found damaged (and kept aside, or left).
  bool found_damaged = false;
  mutable SaveTrouble trouble;
  mutable LevelEndMarks level_marks;

  explicit Impl(const std::string& path) : path(path), level_marks(path) {}

  void keep_damaged_file_aside();
  void leave_unreadable_file();
  bool read_file();
  void read_profiles(corva::io::IStream& stream);
  void read_entry(corva::io::IStream& stream, corva::AbstractFactory* profile_factory);
  bool write_file();
};

Profiles::Profiles(const std::string& path) : impl_(std::make_unique<Impl>(path)) {
  load();
  if (impl_->level_marks.take_unsaved_end_of_last_run()) impl_->trouble.last_level_unsaved();
}

Profiles::~Profiles() { save(); }

const std::string& Profiles::path() const { return impl_->path; }

SaveTrouble& Profiles::trouble() const { return impl_->trouble; }

LevelEndMarks& Profiles::level_marks() const { return impl_->level_marks; }

// Whether the file was read whole: every entry its count tells of, and no
// byte after them. The players before a damage are kept, and those after it
// too where the damaged record's size tells where the next one begins; a
// damage in a record's header, tag or size, or a file cut short, ends the
// reading there.
bool Profiles::Impl::read_file() {
  stored.reset();
  entries_found = entries_read = 0;
  try {
    corva::io::IArcStream stream;
    stream.open(path, 0, profiles_exception_mask);
    std::int32_t version = 0;
    corva::io::read_int32(stream, version);
    read_profiles(stream);
  } catch (const std::exception& failure) {
    error_channel << "Cannot load profiles from " << path << ": " << failure.what() << std::endl;
    return false;
  }
  return stored && entries_found == *stored && entries_read == *stored;
}

namespace {

// The count at the head of the list (-2 and then the count, as any list may
// store it); none when it cannot be right: negative, or more entries than
// the bytes that follow could hold.
std::optional<std::size_t> read_profiles_count(corva::io::IStream& stream) {
  std::int32_t count = 0;
  corva::io::read_int32(stream, count);
  if (count == corva::io::extended_count) corva::io::read_int32(stream, count);
  constexpr std::size_t entry_size = corva::io::min_stored_size<std::shared_ptr<Profile>>::value;
  if (count < 0 || !stream.fits_remaining(static_cast<std::uint64_t>(count) * entry_size)) return std::nullopt;
  return static_cast<std::size_t>(count);
}

bool bytes_follow(corva::io::IStream& stream) {
  return stream.rdbuf()->sgetc() != std::char_traits<char>::eof();
}

}  // namespace

// The entries are read as far as the records go, past the count too: a
// count lowered by a damage must not cost the players after it, nor a count
// that cannot be right those it spoils.
void Profiles::Impl::read_profiles(corva::io::IStream& stream) {
  profiles.clear();
  stored = read_profiles_count(stream);
  if (!stored) error_channel << "The count of profiles in " << path << " is damaged" << std::endl;
  // Every entry is a profile, whatever the name in its tag.
  corva::AbstractFactory* const profile_factory = corva::find_factory(corva::type_name<Profile>());
  while ((stored && entries_found < *stored) || bytes_follow(stream)) read_entry(stream, profile_factory);
  if (stored && entries_found != *stored)
    error_channel << path << " holds " << entries_found << " profiles where its count says " << *stored << std::endl;
}

void Profiles::Impl::read_entry(corva::io::IStream& stream, corva::AbstractFactory* profile_factory) {
  const std::size_t number = ++entries_found;
  corva::io::IStream::RecordReading reading{profile_factory, true};
  std::shared_ptr<Profile> profile = corva::io::read_shared<Profile>(stream, &reading);
  if (reading.passed_over) {
    error_channel << "Profile " << number << " in " << path << " cannot be read" << std::endl;
    return;
  }
  // A null entry carries no player; the list never holds one.
  if (profile) profiles.push_back(std::move(profile));
  ++entries_read;
}

// Each damaged file gets a name of its own: a later damage never replaces
// an earlier one.
void Profiles::Impl::keep_damaged_file_aside() {
  found_damaged = true;
  const std::string kept = platform::keep_aside_numbered(path);
  trouble.players_unreadable(path, kept, profiles.size());
  if (!kept.empty()) {
    error_channel << "The damaged profiles file is kept as " << kept << std::endl;
    return;
  }
  file_must_stay = true;
  error_channel << "Cannot keep the damaged profiles file " << path << " aside; it will not be saved over"
                << std::endl;
}

// A file that cannot even be opened (its permission lost) is not damaged:
// it stays where it is, and nothing is saved over it.
void Profiles::Impl::leave_unreadable_file() {
  file_must_stay = true;
  trouble.players_unreadable(path, {});
  error_channel << "Cannot open the profiles file " << path << "; it will not be saved over" << std::endl;
}

void Profiles::load() {
  link_save_types();
  impl_->file_must_stay = impl_->found_damaged = false;
  if (impl_->path.empty()) {
    impl_->trouble.nowhere_to_save();
    error_channel << "The user has no folder of their own (no home folder): the profiles are not saved" << std::endl;
    return;
  }
  if (!corva::file_exists(impl_->path.c_str())) return;
  if (corva::File probe; !probe.open(impl_->path.c_str(), corva::file_mode::in)) return impl_->leave_unreadable_file();
  const bool whole = impl_->read_file();
  channel << "Loaded " << impl_->profiles.size() << " profiles from " << impl_->path << std::endl;
  if (!whole) impl_->keep_damaged_file_aside();
}

void Profiles::keep_loaded_file_aside() {
  if (impl_->found_damaged || !corva::file_exists(impl_->path.c_str())) return;
  impl_->keep_damaged_file_aside();
}

bool Profiles::save() {
  if (impl_->path.empty()) return false;
  if (impl_->file_must_stay) {
    error_channel << "The profiles are not saved over the unreadable " << impl_->path << std::endl;
    return false;
  }
  if (!impl_->write_file()) {
    impl_->trouble.save_failed(impl_->path);
    return false;
  }
  impl_->trouble.save_succeeded();
  impl_->level_marks.file_saved();
  return true;
}

bool Profiles::Impl::write_file() {
  if (!corva::create_path_directories(path)) {
    error_channel << "Cannot create the folder of " << path << " (" << corva::SystemException().what()
                  << "); the profiles are not saved" << std::endl;
    return false;
  }
  try {
    corva::io::OStringStream stream(profiles_exception_mask);
    stream << file_version << profiles;
    if (platform::replace_file(path, stream.str())) return true;
    error_channel << "Cannot save profiles to " << path << " (" << corva::SystemException().what() << ")"
                  << std::endl;
  } catch (const std::exception& failure) {
    error_channel << "Cannot save profiles to " << path << ": " << failure.what() << std::endl;
  }
  return false;
}

bool Profiles::empty() const { return impl_->profiles.empty(); }

std::size_t Profiles::size() const { return impl_->profiles.size(); }

std::shared_ptr<Profile> Profiles::profile_at(std::size_t index) const {
  return index < impl_->profiles.size() ? impl_->profiles[index] : nullptr;
}

std::size_t Profiles::index_of(const std::string& name) const {
  const auto& profiles = impl_->profiles;
  const auto found = std::find_if(profiles.begin(), profiles.end(),
                                  [&](const std::shared_ptr<Profile>& profile) { return profile->name() == name; });
  return static_cast<std::size_t>(found - profiles.begin());
}

bool Profiles::contains(const std::string& name) const { return index_of(name) < size(); }

bool Profiles::contains_shown(const std::string& name) const {
  const std::string shown = shown_player_name(name);
  return std::any_of(impl_->profiles.begin(), impl_->profiles.end(), [&](const std::shared_ptr<Profile>& profile) {
    return shown_player_name(profile->name()) == shown;
  });
}

std::shared_ptr<Profile> Profiles::find(const std::string& name) const { return profile_at(index_of(name)); }

void Profiles::add(const std::shared_ptr<Profile>& profile) {
  if (profile && !contains(profile->name())) impl_->profiles.push_back(profile);
}

void Profiles::remove_at(std::size_t index) {
  auto& profiles = impl_->profiles;
  if (index >= profiles.size()) return;
  profiles[index] = std::move(profiles.back());
  profiles.pop_back();
}

}  // namespace corva::tidewell::core
