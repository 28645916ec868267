/*
 * Fills a decor record from its property node and keeps it bound, so later edits of the node reach
 * the record through updaters. The values live in a shared Impl that the updaters hold weakly,
 * while the property holder points back at the descriptor and has to be released before the
 * descriptor dies or takes another's values. The render is made on first use and can be dropped
 * and remade.
 */
#include "core/DecorDescriptor.hpp"

#include "core/AnimationLoader.hpp"
#include "core/AnimationRender.hpp"
#include "core/DecorPropertyHolder.hpp"
#include "core/data_paths.hpp"
#include "core/game_data_documents.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"

namespace corva::tidewell::core {

class DecorDescriptor::Impl {
 public:
  static void read(const std::shared_ptr<Impl>& impl, DecorDescriptor& owner, const std::string& node_path);

  void set_mirrored(bool flag);
  void create_animation();
  void ensure_animation() {
    if (!render) {
      create_animation();
    }
  }

  std::shared_ptr<DecorPropertyHolder> holder;
  std::shared_ptr<AnimationRender> render;
  math::Rectangle2<int> bounds;
  std::string id;
  std::string group;
  std::string animation_file;
  std::string obstacle_file;
  bool mirrored = false;
  math::Point2<int> position;
  // Not read from the node; it starts true and changes through set_visible or assignment.
  bool visible = true;
};

namespace {

using Impl = DecorDescriptor::Impl;
using Updater = properties::PropertyHolder::Updater;

// Hands each converted value to the record while it exists. A copy made with
// operator= shares the holder, and with it these updaters, and may outlive
// the record that read the node: its edits then go nowhere.
template <class Arg, class Apply>
Updater while_alive(const std::weak_ptr<Impl>& record, Apply apply) {
  return properties::make_property_value_updater<Arg>([record, apply](Arg value) {
    if (const auto live = record.lock()) {
      apply(*live, value);
    }
  });
}

template <class Arg, class T>
Updater bound_to(const std::weak_ptr<Impl>& record, T Impl::*member) {
  return while_alive<Arg>(record, [member](Impl& live, Arg value) { live.*member = value; });
}

}  // namespace

void DecorDescriptor::Impl::read(const std::shared_ptr<Impl>& impl, DecorDescriptor& owner,
                                 const std::string& node_path) {
  impl->holder = std::make_shared<DecorPropertyHolder>(owner, node_path, std::string(decors_document_id));
  // Weak, because the record owns the holder and the holder keeps the updaters: a shared pointer
  // here would form a cycle that never frees either.
  const std::weak_ptr<Impl> record = impl;
  DecorPropertyHolder& holder = *impl->holder;
  // A new animation file shows when the render is next made.
  holder.value_text("animation_file", "", bound_to<const std::string&>(record, &Impl::animation_file));
  holder.value_text("id", "", bound_to<const std::string&>(record, &Impl::id));
  holder.value_text("group", "", bound_to<const std::string&>(record, &Impl::group));
  holder.value_text("obstacle_file", "", bound_to<const std::string&>(record, &Impl::obstacle_file));
  // Goes through set_mirrored rather than a plain member binding, so an edit also flips a render
  // that already exists; on the first read there is none and just the flag is stored.
  holder.get_bool("mirrored", false, while_alive<bool>(record, [](Impl& live, bool flag) { live.set_mirrored(flag); }));
  holder.get_point("position", {0, 0}, bound_to<const math::Point2<int>&>(record, &Impl::position));
}

void DecorDescriptor::Impl::set_mirrored(bool flag) {
  mirrored = flag;
  if (render) {
    render->set_mirrored(flag);
  }
}

// Mirrors the render before measuring it, so bounds is the box of the decor as mirrored at that
// moment. Later flips through set_mirrored leave bounds as it was.
void DecorDescriptor::Impl::create_animation() {
  render = animation_loader().load_render(data_path(animation_file));
  render->set_mirrored(mirrored);
  bounds = render->truncated_out_box();
}

DecorDescriptor::DecorDescriptor() : impl_(std::make_shared<Impl>()) {}

DecorDescriptor::DecorDescriptor(const std::string& node_path) : impl_(std::make_shared<Impl>()) {
  if (!node_path.empty()) {
    Impl::read(impl_, *this, node_path);
  }
}

DecorDescriptor::~DecorDescriptor() { release_holder(); }

DecorDescriptor& DecorDescriptor::operator=(const DecorDescriptor& other) {
  // Self-assignment would detach the holder from this very record, and nothing would attach it
  // again.
  if (this != &other) {
    // Has to precede the copy, which replaces the holder pointer: afterwards the call would reach
    // the other record's holder, and the old one, if a copy keeps it alive, would still point
    // here.
    release_holder();
    *impl_ = *other.impl_;
  }
  return *this;
}

// The holder may live on in copies; it must not reach this record then.
void DecorDescriptor::release_holder() {
  if (impl_->holder) impl_->holder->release_decor(*this);
}

const std::string& DecorDescriptor::id() const { return impl_->id; }
const std::string& DecorDescriptor::group() const { return impl_->group; }
const std::string& DecorDescriptor::obstacle_file() const { return impl_->obstacle_file; }
bool DecorDescriptor::mirrored() const { return impl_->mirrored; }
const math::Point2<int>& DecorDescriptor::position_ref() const { return impl_->position; }
bool DecorDescriptor::visible() const { return impl_->visible; }
void DecorDescriptor::set_visible(bool visible) { impl_->visible = visible; }

std::shared_ptr<AnimationRender> DecorDescriptor::animation() {
  impl_->ensure_animation();
  return impl_->render;
}

math::Rectangle2<int> DecorDescriptor::animation_box() {
  impl_->ensure_animation();
  return impl_->render->truncated_out_box();
}

const math::Rectangle2<int>& DecorDescriptor::bounds() {
  impl_->ensure_animation();
  return impl_->bounds;
}

// Drops this record's share alone; a copy made by assignment keeps the render it took.
void DecorDescriptor::release_animation() { impl_->render.reset(); }

}  // namespace corva::tidewell::core
