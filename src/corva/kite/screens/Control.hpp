#pragma once

#include <functional>
#include <memory>
#include <string>

#include "corva/VitalityInformer.hpp"
#include "corva/kite/screens/Input.hpp"
#include "corva/math/Dimensions2.hpp"
#include "corva/math/Point2.hpp"

namespace Kite {
class Graphics;
class Image;
class Widget;
}  // namespace Kite

namespace corva::kite {

namespace a3d {
class AnimationRender;
}
namespace events {
class Event;
}

class ControlPropertyHolder;
class Control_Impl_;
class Tooltip;

// The handle through which every control, screen root and level desktop is
// built. It owns one engine widget, which lives in the engine's widget tree
// and forwards the engine's update, draw and mouse calls to the hooks below.
// The control adds a name that is also its skin path, a layout bound to the
// property editor, a parent, the toolkit's event catching and processing, and
// an optional pixel-exact hit shape. Main thread only.
class Control : public VitalityInformer {
 public:
  using Point = math::Point2<int>;
  using Dimensions = math::Dimensions2<int>;
  using CatchFunction = std::function<EventCatch(events::Event&, Control&)>;
  using ProcessFunction = std::function<EventProcessed(events::Event&, Control&)>;

  Control();
  // Reads the layout of that name (see load_layout).
  explicit Control(const std::string& name, const std::string& property_manager_id = "lang_property_manager_id");
  // The same, then becomes a child of parent.
  Control(Control& parent, const std::string& name,
          const std::string& property_manager_id = "lang_property_manager_id");
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control();

  // In widget-manager coordinates; a point outside any ancestor never hits.
  virtual bool hit_test(const Point& point);
  // The tooltip installed by set_tooltip, none at first.
  virtual std::shared_ptr<Tooltip> tooltip();
  virtual bool is_layout_editable() { return false; }
  virtual EventCatch do_catch_event(events::Event& event);
  virtual EventProcessed do_process_event(events::Event& event);
  virtual void on_update(float dt) { (void)dt; }
  virtual void on_draw(Kite::Graphics& g) { (void)g; }
  virtual void on_child_added() {}
  virtual void on_attached() {}
  virtual void on_detached() {}
  virtual void on_moving(Point& position) { (void)position; }
  virtual void on_moved() {}
  virtual void on_resizing(Dimensions& dimensions) { (void)dimensions; }
  virtual void on_resized() {}
  virtual void on_visibility_changed() {}
  virtual void on_enabled_changed() {}
  virtual void on_mouse_move(int x, int y) { (void)x, (void)y; }
  virtual void on_mouse_enter() {}
  virtual void on_mouse_leave() {}
  virtual void on_mouse_down(int x, int y) { (void)x, (void)y; }
  virtual void on_mouse_up(int x, int y) { (void)x, (void)y; }
  virtual void on_double_click(int x, int y) { (void)x, (void)y; }
  virtual void on_right_mouse_down(int x, int y) { (void)x, (void)y; }
  virtual void on_right_mouse_up(int x, int y) { (void)x, (void)y; }
  virtual void on_right_double_click(int x, int y) { (void)x, (void)y; }

  // Tree.
  void add_child(Control& child);
  void remove_from_parent();
  Control* parent() const;

  // Geometry, relative to the parent widget.
  Point position() const;
  Point absolute_position() const;
  void set_position(const Point& position);
  Dimensions dimensions() const;
  void set_dimensions(const Dimensions& dimensions);
  void center_in_parent();
  // Places the control at the skin position of the path, moved left by half
  // or all of its width when the path's "align" says "center" or "right".
  void align(const std::string& skin_path);
  void align();

  // State.
  void set_visible(bool visible);
  void hide() { set_visible(false); }
  bool is_visible() const;
  void set_enabled(bool enabled);
  void disable() { set_enabled(false); }
  bool is_enabled() const;
  // Whether the widget manager shows the hand while the mouse is over the control.
  void set_hand_cursor(bool hand);
  void clear_hand_cursor() { set_hand_cursor(false); }
  void request_redraw();
  // Replaces the installed tooltip; empty removes it.
  void set_tooltip(std::shared_ptr<Tooltip> tooltip);

  const std::string& name() const;
  Kite::Widget& widget() const;
  ControlPropertyHolder* property_holder() const;
  bool is_multi_instances() const;

  // Events, through the installed functions when there are any.
  EventCatch catch_event(events::Event& event);
  EventProcessed process_event(events::Event& event);
  void set_catch_function(CatchFunction function);
  void set_process_function(ProcessFunction function);

  // Hit shapes: the opaque pixels of a copy of the image, or of the
  // animation at its current time. Null clears.
  void set_hit_image(Kite::Image* image);
  void set_hit_animation(std::shared_ptr<a3d::AnimationRender> animation);

  // Draws the control's widget tree into any context with its origin at (x, y).
  void draw_into(Kite::Graphics& g, int x, int y);

  // The control that owns the widget, or null for a plain engine widget.
  static Control* control_of_widget(Kite::Widget* widget);

 private:
  void load_layout();

  Control_Impl_* impl_;
};

}  // namespace corva::kite
