#pragma once

// Installs itself as the toolkit's host while it lives: remembers the sounds
// asked for, plays none, and answers the rest as the host it replaced.

#include <algorithm>
#include <string>
#include <vector>

#include "corva/kite/screens/ToolkitHost.hpp"

namespace gui_test {

class CueRecorder : public corva::kite::ToolkitHost {
 public:
  CueRecorder() : inner_(corva::kite::toolkit_host()) { corva::kite::set_toolkit_host(this); }
  ~CueRecorder() override { corva::kite::set_toolkit_host(nullptr); }

  corva::kite::ToolkitSkin& skin() override { return inner_.skin(); }
  corva::kite::ToolkitSkin& properties_skin() override { return inner_.properties_skin(); }
  corva::math::Dimensions2<int> screen_size() override { return inner_.screen_size(); }
  int play_sound(const std::string& name, bool, bool) override {
    played.push_back(name);
    return 1;
  }

  // How often the sound file was asked for.
  int count(const std::string& file) const { return static_cast<int>(std::count(played.begin(), played.end(), file)); }

  std::vector<std::string> played;

 private:
  corva::kite::ToolkitHost& inner_;
};

}  // namespace gui_test
