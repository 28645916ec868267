/*
 * Pairs each control with an engine widget, Control_Impl_, that it owns. Engine calls come in
 * through the widget and are passed to the owner's hooks; calls from the program go the other way,
 * changing the widget and then running a hook. Position, size, visibility and the disabled state
 * live in the widget. The control tree is kept twice, as engine parents and as parent_control, and
 * add_child and remove_from_parent change both together.
 */
#include "corva/kite/screens/Control.hpp"

#include "animation/AnimationRender.hpp"
#include "corva/ProfileScope.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/screens/ControlPropertyHolder.hpp"
#include "corva/kite/screens/Control_Impl_.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/Graphics.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/WidgetManager.hpp"

namespace corva::kite {

namespace {

constexpr const char* lang_manager_id = "lang_property_manager_id";
constexpr const char* common_manager_id = "common_property_manager_id";

// An alpha other than 0.
bool opaque(std::uint32_t argb) { return argb > 0x00FFFFFFu; }

}  // namespace

Control_Impl_::Control_Impl_(Control& owner, std::string name, std::string property_manager_id)
    : owner(&owner), name(std::move(name)), property_manager_id(std::move(property_manager_id)) {}

Control_Impl_::~Control_Impl_() = default;

void Control_Impl_::Update() {
  ProfileScope scope("Control_Impl_::Update()");
  Widget::Update();
  if (owner->is_enabled()) {
    // Milliseconds become seconds, 16 giving 0.016; without an application object the step is 0. A
    // disabled control gets no on_update, though its widget still updates.
    const int frame_ms = Kite::gAppBase != nullptr ? Kite::gAppBase->frameTime : 0;
    owner->on_update(static_cast<float>(frame_ms / 1000.0));
  }
}

void Control_Impl_::Draw(Kite::Graphics* g) {
  ProfileScope scope("Control_Impl_::Draw()");
  owner->on_draw(*g);
}

void Control_Impl_::MouseEnter() {
  Widget::MouseEnter();
  owner->on_mouse_enter();
}

void Control_Impl_::MouseLeave() {
  Widget::MouseLeave();
  owner->on_mouse_leave();
}

void Control_Impl_::MouseMove(int x, int y) {
  Widget::MouseMove(x, y);
  owner->on_mouse_move(x, y);
}

void Control_Impl_::MouseDown(int x, int y, int button, int clickCount) {
  Widget::MouseDown(x, y, button, clickCount);
  // A double click arrives as two presses: count 1 calls on_mouse_down, and count 2 calls
  // on_double_click instead of it. Higher counts call no hook.
  if (button == 0 && clickCount == 1) owner->on_mouse_down(x, y);
  if (button == 0 && clickCount == 2) owner->on_double_click(x, y);
  if (button == 1 && clickCount == 1) owner->on_right_mouse_down(x, y);
  if (button == 1 && clickCount == 2) owner->on_right_double_click(x, y);
}

void Control_Impl_::MouseUp(int x, int y, int button, int clickCount) {
  Widget::MouseUp(x, y, button, clickCount);
  if (button == 0 && clickCount == 1) owner->on_mouse_up(x, y);
  if (button == 1 && clickCount == 1) owner->on_right_mouse_up(x, y);
}

Control::Control() : impl_(new Control_Impl_(*this, "", lang_manager_id)) {}

Control::Control(const std::string& name, const std::string& property_manager_id)
    : impl_(new Control_Impl_(*this, name, property_manager_id)) {
  // Runs inside the constructor, so the hooks called while the layout is set are Control's own,
  // not those of a derived class.
  load_layout();
}

Control::Control(Control& parent, const std::string& name, const std::string& property_manager_id)
    : Control(name, property_manager_id) {
  parent.add_child(*this);
}

Control::~Control() {
  // By now the derived part is gone, so on_detached runs Control's own version.
  remove_from_parent();
  // A widget still hanging in the tree (a root put straight into the widget
  // manager) would be left there freed.
  if (impl_->parent != nullptr) impl_->parent->RemoveWidget(impl_);
  // Child controls are detached, not deleted, so whoever holds them must free them. Each pass
  // takes out the front child, which is what ends the loop.
  while (!impl_->children.empty()) {
    Control* child = control_of_widget(impl_->children.front());
    if (child == nullptr) {
      // A plain engine widget left behind by a derived control: take it out
      // so that the loop ends.
      impl_->RemoveWidget(impl_->children.front());
    } else {
      child->remove_from_parent();
    }
  }
  delete impl_;
}

// A point counts when it lies in the rectangle, on a visible pixel of the hit image or else of the
// hit animation if one is set, and passes the parent's hit_test too. The right and bottom edges
// are outside: a width of 10 at x 100 covers 100 to 109.
bool Control::hit_test(const Point& point) {
  const Point origin = absolute_position();
  const Dimensions size = dimensions();
  const auto inside = [&](int width, int height) {
    return point.x >= origin.x && point.y >= origin.y && point.x < origin.x + width && point.y < origin.y + height;
  };
  if (!inside(size.width, size.height)) return false;
  if (impl_->hit_image) {
    Kite::MemoryImage& mask = *impl_->hit_image;
    if (!inside(mask.GetWidth(), mask.GetHeight())) return false;
    const std::uint32_t* bits = mask.GetBits();
    // Rows lie one after another. At origin (100, 50) with a mask 16 wide, the point (103, 52)
    // reads index 2 * 16 + 3 = 35. The mask is not scaled, and the bounds test above keeps the
    // index within it.
    if (!opaque(bits[(point.y - origin.y) * mask.GetWidth() + (point.x - origin.x)])) return false;
  } else if (impl_->hit_animation) {
    a3d::AnimationRender& render = *impl_->hit_animation;
    math::Rectangle2<float> box;
    if (render.has_animation()) box = render.animation()->dimensions(render.time());
    const int width = static_cast<int>(box.right - box.left + 0.5f);
    const int height = static_cast<int>(box.bottom - box.top + 0.5f);
    if (!inside(width, height)) return false;
    if (!opaque(render.get_pixel({point.x - origin.x, point.y - origin.y}))) return false;
  }
  // So a part that sticks out of its parent cannot be hit.
  return impl_->parent_control == nullptr || impl_->parent_control->hit_test(point);
}

std::shared_ptr<Tooltip> Control::tooltip() { return impl_->tooltip; }
void Control::set_tooltip(std::shared_ptr<Tooltip> tooltip) { impl_->tooltip = std::move(tooltip); }
EventCatch Control::do_catch_event(events::Event&) { return false; }
EventProcessed Control::do_process_event(events::Event&) { return false; }

void Control::add_child(Control& child) {
  // Leaving the old parent comes first, so the widget does not hang under two parents.
  child.remove_from_parent();
  impl_->AddWidget(child.impl_);
  child.impl_->parent_control = this;
  on_child_added();
  child.on_attached();
}

void Control::remove_from_parent() {
  // A root widget added straight to the widget manager has no parent_control and is left alone
  // here; the destructor handles it.
  if (impl_->parent_control == nullptr) return;
  impl_->parent_control->impl_->RemoveWidget(impl_);
  impl_->parent_control = nullptr;
  on_detached();
}

Control* Control::parent() const { return impl_->parent_control; }

Control::Point Control::position() const { return {impl_->x, impl_->y}; }

Control::Point Control::absolute_position() const {
  const Kite::Point p = impl_->GetAbsPos();
  return {p.x, p.y};
}

void Control::set_position(const Point& position) {
  if (position == this->position()) return;
  // on_moving gets the wish and may change it. The second test skips the move and on_moved when it
  // ends at the old position.
  Point proposed = position;
  on_moving(proposed);
  if (proposed == this->position()) return;
  impl_->Move(proposed.x, proposed.y);
  on_moved();
}

Control::Dimensions Control::dimensions() const { return {impl_->width, impl_->height}; }

void Control::set_dimensions(const Dimensions& dimensions) {
  // Negative sizes become 0, so (-5, 20) asks for (0, 20); on_resizing may then change the
  // proposal.
  Dimensions proposed(std::max(dimensions.width, 0), std::max(dimensions.height, 0));
  if (proposed == this->dimensions()) return;
  on_resizing(proposed);
  if (proposed == this->dimensions()) return;
  impl_->Resize(impl_->x, impl_->y, proposed.width, proposed.height);
  on_resized();
}

void Control::center_in_parent() {
  if (impl_->parent_control == nullptr) return;
  const Dimensions outer = impl_->parent_control->dimensions();
  const Dimensions inner = dimensions();
  // Centred once, for the present sizes. An outer width of 100 gives x 30 for a child 40 wide and
  // -20 for one 140 wide.
  set_position({(outer.width - inner.width) / 2, (outer.height - inner.height) / 2});
}

void Control::align(const std::string& skin_path) {
  ToolkitSkin& skin = toolkit_skin();
  std::string alignment;
  if (!skin.try_value(skin_path, "align", alignment) || !skin.attribute_exist(skin_path, "position")) return;
  Point position = skin.position(skin_path);
  // The alignment shifts x only: with x 200 and a width of 80, center gives 160, right 120, and
  // another word 200. The size must be set before aligning.
  if (alignment == "center") position.x -= dimensions().width / 2;
  if (alignment == "right") position.x -= dimensions().width;
  set_position(position);
}

void Control::align() { align(impl_->name); }

void Control::set_visible(bool visible) {
  if (visible == impl_->visible) return;
  impl_->SetVisible(visible);
  on_visibility_changed();
}

bool Control::is_visible() const { return impl_->visible; }

void Control::set_enabled(bool enabled) {
  if (enabled == is_enabled()) return;
  impl_->SetDisabled(!enabled);
  on_enabled_changed();
}

bool Control::is_enabled() const { return !impl_->disabled; }
// Only the flag: the widget manager shows the hand while the mouse is over the
// widget and takes it back when the mouse leaves. Setting the cursor here
// would show the hand wherever the mouse is, and nothing would take it back.
void Control::set_hand_cursor(bool hand) { impl_->showsHandCursor = hand; }

void Control::request_redraw() { impl_->MarkDirty(); }

const std::string& Control::name() const { return impl_->name; }
Kite::Widget& Control::widget() const { return *impl_; }
ControlPropertyHolder* Control::property_holder() const { return impl_->property_holder.get(); }
bool Control::is_multi_instances() const { return impl_->multi_instances; }

EventCatch Control::catch_event(events::Event& event) {
  // A set function replaces the virtual method altogether; do_catch_event is not asked when the
  // function declines.
  return impl_->catch_function ? impl_->catch_function(event, *this) : do_catch_event(event);
}

EventProcessed Control::process_event(events::Event& event) {
  return impl_->process_function ? impl_->process_function(event, *this) : do_process_event(event);
}

void Control::set_catch_function(CatchFunction function) { impl_->catch_function = std::move(function); }
void Control::set_process_function(ProcessFunction function) { impl_->process_function = std::move(function); }

void Control::set_hit_image(Kite::Image* image) {
  if (image == nullptr) {
    impl_->hit_image.reset();
    return;
  }
  auto mask = std::make_unique<Kite::MemoryImage>();
  // The copy gives hit_test pixels to read and no longer depends on the caller's image.
  mask->Create(image->GetWidth(), image->GetHeight());
  Kite::Graphics g(mask.get());
  g.DrawImage(image, 0, 0);
  impl_->hit_image = std::move(mask);
}

void Control::set_hit_animation(std::shared_ptr<a3d::AnimationRender> animation) {
  // Shared, so hit_test follows the animation's current time; a hit image, when set, is used
  // instead.
  impl_->hit_animation = std::move(animation);
}

void Control::draw_into(Kite::Graphics& g, int x, int y) {
  // The engine's draw pass needs the widget manager; a control outside the
  // tree has nothing to draw with.
  if (!is_visible() || impl_->manager == nullptr) return;
  const Kite::FlagsModifier saved_flags = impl_->flagsModifier;
  // Forces the draw flag for this one call, so a control whose modifier removes drawing is still
  // drawn; the saved modifier is put back at the end.
  impl_->flagsModifier.add |= Kite::WidgetFlagDraw;
  impl_->flagsModifier.remove &= ~Kite::WidgetFlagDraw;
  g.PushState();
  // Assigned, not added: x and y replace the translation in force, and PopState brings it back.
  g.mTransX = static_cast<float>(x);
  g.mTransY = static_cast<float>(y);
  Kite::ModalFlags flags;
  impl_->manager->InitModalFlags(flags);
  impl_->DrawAll(flags, &g);
  g.PopState();
  impl_->flagsModifier = saved_flags;
}

Control* Control::control_of_widget(Kite::Widget* widget) {
  auto* impl = dynamic_cast<Control_Impl_*>(widget);
  // Null for a plain engine widget, which the destructor relies on.
  return impl != nullptr ? impl->owner : nullptr;
}

void Control::load_layout() {
  const std::string& name = impl_->name;
  if (name.empty()) return;
  const std::string& id = impl_->property_manager_id;
  // For the language id, the multi_instances flag is read under the common id.
  const std::string multi_id = id == lang_manager_id ? std::string(common_manager_id) : id;
  impl_->multi_instances = KitePropertyHolder(name, multi_id).get_bool("multi_instances", false);
  // A control with many instances reads its place and size once and gets no property holder here,
  // while others get a holder bound to the control. Code that calls property_holder must expect
  // null.
  if (impl_->multi_instances) {
    if (id == lang_manager_id) {
      set_position(toolkit_skin().position(name));
      set_dimensions(toolkit_skin().dimensions(name));
    } else {
      KitePropertyHolder holder(name, id);
      set_position(holder.get_point("position", {}));
      set_dimensions(holder.get_dimensions("dimensions", {}));
    }
    return;
  }
  impl_->property_holder = std::make_unique<ControlPropertyHolder>(*this, name, id);
}

}  // namespace corva::kite
