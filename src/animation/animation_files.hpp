#pragma once

#include <string>

#include "animation/A3dFormat.hpp"

namespace corva::io {
class OStream;
}

// Writing the animation files: ".a3d" animations and ".snd" sound scripts, in
// any of the versions their readers take (Animation::read and read_sounds).
namespace corva::kite::a3d {

class Animation;

void write_animation(io::OStream& stream, const Animation& animation, const A3dFormat& format = {});
// The animation's timed sounds and its looped flag.
void write_sound_script(io::OStream& stream, const Animation& animation, const SoundScriptFormat& format = {});

// The whole file of each, framed as the format asks.
std::string animation_file(const Animation& animation, const A3dFormat& format = {});
std::string sound_script_file(const Animation& animation, const SoundScriptFormat& format = {});

// Where the sound script of an animation file lies: beside it, with its base
// name and the extension ".snd" ("data/fx/spark.a3d" gives "data/fx/spark.snd",
// "spark.a3d" gives "spark.snd").
std::string sound_script_path(const std::string& animation_path);
// The path of a file named name in the animation file's folder.
std::string path_beside(const std::string& animation_path, const std::string& name);

}  // namespace corva::kite::a3d
