#pragma once

// Every sound cue a test's level asks for, heard through the toolkit's sound
// host while it is installed; the sounds still play.

#include <string>
#include <vector>

#include "corva/kite/screens/ToolkitHost.hpp"

namespace screens_test {

class CueJournal : public corva::kite::ToolkitHost {
 public:
  CueJournal() : inner_(corva::kite::toolkit_host()) { corva::kite::set_toolkit_host(this); }
  ~CueJournal() override { corva::kite::set_toolkit_host(nullptr); }

  corva::kite::ToolkitSkin& skin() override { return inner_.skin(); }
  corva::kite::ToolkitSkin& properties_skin() override { return inner_.properties_skin(); }
  corva::math::Dimensions2<int> screen_size() override { return inner_.screen_size(); }
  int play_sound(const std::string& name, bool looping, bool load) override {
    played_.push_back(name);
    return inner_.play_sound(name, looping, load);
  }

  // How often the cue of "Sounds/Game/" + cue was played.
  int count(const std::string& cue) const {
    const std::string file = "Sounds/Game/" + cue;
    int n = 0;
    for (const std::string& name : played_)
      n += name.size() >= file.size() && name.compare(name.size() - file.size(), file.size(), file) == 0;
    return n;
  }
  int total() const { return static_cast<int>(played_.size()); }

 private:
  corva::kite::ToolkitHost& inner_;
  std::vector<std::string> played_;
};

}  // namespace screens_test
