#pragma once

#include <memory>
#include <string>

#include "engine/DSoundManager.hpp"
#include "engine/KiteAppBase.hpp"
#include "media/media_test_support.hpp"

namespace layer_media_test {

// An application whose sound manager plays through the offline driver, in a
// fresh current folder, with its converted-sound cache in "cache" there.
// The sound loader's tables live for the whole process: on leaving, the world
// releases every play handle and load that a test may have left behind, so
// that the next test in the same process starts from empty tables.
class SoundWorld {
 public:
  SoundWorld();
  ~SoundWorld();

  media_test::MediaWorld& media() { return media_; }
  Kite::DSoundManager& sounds() { return *sounds_; }
  Kite::KiteAppBase& app() { return app_; }
  // A short wave file of the given number of frames below the current folder.
  void write_wave(const std::string& name, int frames) const;

 private:
  media_test::MediaWorld media_;
  Kite::KiteAppBase app_;
  Kite::DSoundManager* sounds_;
};

}  // namespace layer_media_test
