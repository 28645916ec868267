#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/Control.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/Widget.hpp"

namespace corva::kite {

// The engine widget of a control: it lives in the widget tree and hands the
// engine's update, draw and mouse calls to its control's hooks.
class Control_Impl_ : public Kite::Widget {
 public:
  Control_Impl_(Control& owner, std::string name, std::string property_manager_id);
  ~Control_Impl_() override;

  void Update() override;
  void Draw(Kite::Graphics* g) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseMove(int x, int y) override;
  using Widget::MouseDown;
  using Widget::MouseUp;
  void MouseDown(int x, int y, int button, int clickCount) override;
  void MouseUp(int x, int y, int button, int clickCount) override;

  Control* owner;
  std::string name;
  Control* parent_control = nullptr;
  std::unique_ptr<Kite::MemoryImage> hit_image;
  std::shared_ptr<a3d::AnimationRender> hit_animation;
  Control::CatchFunction catch_function;
  Control::ProcessFunction process_function;
  std::shared_ptr<Tooltip> tooltip;
  std::string property_manager_id;
  std::unique_ptr<ControlPropertyHolder> property_holder;
  bool multi_instances = false;
};

}  // namespace corva::kite
