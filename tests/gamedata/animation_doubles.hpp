#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "core/AnimationLoader.hpp"
#include "core/AnimationRender.hpp"

namespace gamedata_test {

// A render whose box and mirror flag the test sees and sets.
class FakeRender : public corva::tidewell::core::AnimationRender {
 public:
  explicit FakeRender(bool loaded = true) : loaded_(loaded) {}

  bool has_animation() const override { return loaded_; }
  void set_mirrored(bool mirrored) override { mirrored_ = mirrored; }
  corva::math::Rectangle2<float> out_box() const override { return box; }

  bool mirrored() const { return mirrored_; }

  corva::math::Rectangle2<float> box;

 private:
  bool loaded_;
  bool mirrored_ = false;
};

class MockAnimationLoader : public corva::tidewell::core::AnimationLoader {
 public:
  MOCK_METHOD(std::shared_ptr<corva::tidewell::core::AnimationRender>, load_render, (const std::string& path),
              (override));
};

// Installs a mock loader for the test's life; by default every path loads a
// fresh FakeRender with the box `default_box`.
class ScopedAnimationLoader {
 public:
  ScopedAnimationLoader() : loader(std::make_shared<testing::NiceMock<MockAnimationLoader>>()) {
    ON_CALL(*loader, load_render(testing::_)).WillByDefault([this](const std::string&) {
      auto render = std::make_shared<FakeRender>();
      render->box = default_box;
      return render;
    });
    corva::tidewell::core::set_animation_loader(loader);
  }
  ~ScopedAnimationLoader() { corva::tidewell::core::set_animation_loader(nullptr); }
  ScopedAnimationLoader(const ScopedAnimationLoader&) = delete;
  ScopedAnimationLoader& operator=(const ScopedAnimationLoader&) = delete;

  corva::math::Rectangle2<float> default_box{1.9f, -2.7f, 10.5f, 20.99f};
  std::shared_ptr<testing::NiceMock<MockAnimationLoader>> loader;
};

// The fake behind a render the game data holds.
inline FakeRender& fake(const std::shared_ptr<corva::tidewell::core::AnimationRender>& render) {
  return dynamic_cast<FakeRender&>(*render);
}

}  // namespace gamedata_test
