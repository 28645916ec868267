#include "core/AnimationLoader.hpp"

#include "core/AnimationRender.hpp"

namespace corva::tidewell::core {

namespace {

// What a render of a file that did not load gives: nothing to draw.
class RenderWithoutAnimation : public AnimationRender {
 public:
  bool has_animation() const override { return false; }
  void set_mirrored(bool) override {}
  math::Rectangle2<float> out_box() const override { return {}; }
};

class LoaderWithoutAnimations : public AnimationLoader {
 public:
  std::shared_ptr<AnimationRender> load_render(const std::string&) override {
    return std::make_shared<RenderWithoutAnimation>();
  }
};

// The function-local static is built on first use, so a call during start-up already finds a
// loader.
std::shared_ptr<AnimationLoader>& installed_loader() {
  static std::shared_ptr<AnimationLoader> loader = std::make_shared<LoaderWithoutAnimations>();
  return loader;
}

}  // namespace

// The reference lasts only while something still holds that loader, so fetch it again after
// set_animation_loader.
AnimationLoader& animation_loader() { return *installed_loader(); }

void set_animation_loader(std::shared_ptr<AnimationLoader> loader) {
  installed_loader() = loader ? std::move(loader) : std::make_shared<LoaderWithoutAnimations>();
}

}  // namespace corva::tidewell::core
