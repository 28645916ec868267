#pragma once

#include <string>

#include "corva/kite/ResourceGroupLoader.hpp"
#include "engine/ResourceManager.hpp"

namespace corva::kite {

// The resource manager the running program uses: the engine's, with two
// additions. Every single image, font or sound load prefers the language
// variant of the record's path when a file exists for it, and keeps that path
// from then on. A group can also be loaded one record per call with counters,
// so that the loading screen spreads the work over frames and shows progress.
class ResourceManager : public Kite::ResourceManager, public ResourceGroupLoader {
 public:
  explicit ResourceManager(Kite::KiteAppBase* app);
  ~ResourceManager() override;

  bool LoadImageResource(ImageRes* record) override;
  bool LoadFontResource(FontRes* record) override;
  bool LoadSoundResource(SoundRes* record) override;

  // Starts a group for load_next and returns the number of its records.
  int begin_load(const std::string& group) override;
  // Loads the next record of the group: true while records come, false once
  // the group is done (it then counts as loaded). With resources on demand
  // nothing is loaded and the counters meet at once. A group begun in between
  // by another load (LoadGroup) does not take its place. A failed record raises
  // "Can't load resources" with the manager's error text, at this and every
  // later call until the next begin_load.
  bool load_next() override;
  int loaded_count() const override { return loaded_; }
  int total_count() const override { return total_; }
  std::string error_text() const override { return GetErrorText(); }

 private:
  void return_to_own_group();

  std::string group_;  // begun by begin_load
  int total_ = 0;
  int loaded_ = 0;
};

}  // namespace corva::kite
