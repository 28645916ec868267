#pragma once

#include <memory>
#include <optional>

#include "DescriptionNode.hpp"
#include "animation/A3dFormat.hpp"

namespace corva::kite::a3d {
class Animation;
}

namespace a3dtool {

// An animation with the framing of its files: the ".a3d" format, and the
// ".snd" format when it has a sound script.
struct DescribedAnimation {
  std::unique_ptr<corva::kite::a3d::Animation> animation;
  corva::kite::a3d::A3dFormat format;
  std::optional<corva::kite::a3d::SoundScriptFormat> sound_script;
};

// The node "animation { ... }" that holds everything of the animation that its
// files store, and their formats. Shared parts are described at each place.
DescriptionNode describe_animation(const corva::kite::a3d::Animation& animation,
                                   const corva::kite::a3d::A3dFormat& format,
                                   const std::optional<corva::kite::a3d::SoundScriptFormat>& sound_script);
// The animation a node "animation" describes; std::runtime_error "line N: ..."
// for anything it cannot hold. Whatever the node leaves out keeps the value a
// new part has.
DescribedAnimation build_animation(const DescriptionNode& node);

}  // namespace a3dtool
