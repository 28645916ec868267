#include "animation/SoundLayer.hpp"

#include <atomic>

namespace corva::kite::a3d {

namespace {

// Animations may go on the game's loader threads.
std::atomic<SoundLayer*> installed{nullptr};

}  // namespace

SoundLayer* sound_layer() { return installed.load(); }

void set_sound_layer(SoundLayer* layer) { installed.store(layer); }

}  // namespace corva::kite::a3d
