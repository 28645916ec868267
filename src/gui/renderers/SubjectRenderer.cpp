/*
 * Draws and updates a moving character together with its shadow, links and item balloon. Until
 * attach_to_parent runs, draw paints the character; afterwards draw does nothing and on_draw does
 * the same work for the control tree, so it is not painted twice. The shadow has its own pass in
 * draw_under. update advances sprite and links first, then moves balloon and shadow to the
 * subject's position. Subject and controller are held weakly, and either may be gone at any call.
 */
#include "gui/renderers/SubjectRenderer.hpp"

#include <climits>

#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/ImageSpot.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/SubjectAnimationControllerBase.hpp"
#include "gui/renderers/RendererLinks.hpp"
#include "gui/renderers/SubjectItemsTooltip.hpp"
#include "logic/ItemHolder.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Obj.hpp"

namespace corva::tidewell::gui {

namespace {

constexpr const char* default_shadow_path = "root/subjects/shadow";

// The spot shows the image at its own size; no skin or no image: nothing.
void set_spot_image(kite::ImageSpot& spot, const std::string& path) {
  kite::Skin* skin = kite::properties_skin();
  const auto image = skin ? skin->node_image(path) : nullptr;
  spot.set_image(image);
  // The size must change with the image, because centre_shadow computes from it.
  spot.set_dimensions(image ? math::Dimensions2<int>{image->GetWidth(), image->GetHeight()}
                            : math::Dimensions2<int>{});
}

}  // namespace

struct SubjectRenderer::Impl {
  // A plain reference: the parent must still exist whenever a balloon is created or the renderer
  // is attached.
  kite::Control& parent;
  bool attached = false;
  std::weak_ptr<logic::Obj> subject;
  std::weak_ptr<SubjectAnimationControllerBase> controller;
  math::Point2<int> tooltip_offset;
  ItemsTooltipPlaceFinder tooltip_place_finder;
  // How far the place finder last moved the shown balloon off its wanted
  // place.
  math::Vector2<int> tooltip_kept;
  // Changes only while there is a balloon, but outlives its replacement: after
  // disable_items_tooltip a new balloon stays hidden until set_items_tooltip_enabled(true).
  bool tooltip_enabled = true;
  kite::ImageSpot shadow;
  bool shadow_enabled = false;
  bool shadow_shown = false;
  RendererLinks links;
  std::unique_ptr<SubjectItemsTooltip> tooltip;

  Impl(kite::Control& parent, const std::shared_ptr<logic::Obj>& subject,
       const std::weak_ptr<SubjectAnimationControllerBase>& controller)
      : parent(parent), subject(subject), controller(controller) {
    set_spot_image(shadow, default_shadow_path);
  }

  bool shadow_visible() const { return shadow_enabled && shadow_shown; }

  void centre_shadow(const math::Point2<int>& p) {
    const auto size = shadow.dimensions();
    // The spot is placed by its top-left corner: a shadow of 41 by 20 centred at (100, 80) goes to
    // (80, 70).
    shadow.set_position({p.x - size.width / 2, p.y - size.height / 2});
  }

  static math::Point2<int> position_of(const logic::Obj& subject) {
    return math::round_to_point2({subject.position().x, subject.position().y});
  }

  // Shown while the character carries something not yet handed over.
  void apply_tooltip_rule() {
    if (!tooltip) return;
    const auto locked = subject.lock();
    const auto* holder = dynamic_cast<const logic::ItemHolder*>(locked.get());
    const int items = holder ? static_cast<int>(holder->items().size()) : 0;
    const int flagged = holder ? holder->items().count_retained() : 0;
    // With 3 items of which 1 is retained the balloon shows; with all 3 retained, or no items, it
    // hides. A subject that is gone or is no ItemHolder counts as carrying 0.
    tooltip->control().set_visible(items > 0 && flagged < items && tooltip_enabled);
  }

  void draw_subject(Kite::Graphics& g) {
    links.draw_under(g);
    // A controller that is gone leaves out the sprite, but the links on both sides are still
    // drawn.
    if (const auto sprite = controller.lock()) sprite->draw(g);
    links.draw_over(g);
  }
};

SubjectRenderer::SubjectRenderer(kite::Control& parent, const std::shared_ptr<logic::Obj>& subject,
                                 const std::weak_ptr<SubjectAnimationControllerBase>& controller)
    : BasicRenderer(scene_layer), impl_(std::make_unique<Impl>(parent, subject, controller)) {
  set_input_transparent(true);
}

SubjectRenderer::~SubjectRenderer() = default;

void SubjectRenderer::add_link(const std::shared_ptr<RendererLink>& link, int list) { impl_->links.add(link, list); }

void SubjectRenderer::remove_link(const std::shared_ptr<RendererLink>& link) { impl_->links.remove(link); }

void SubjectRenderer::set_shadow_enabled(bool enabled) { impl_->shadow_enabled = enabled; }

void SubjectRenderer::set_shadow_shown(bool shown) {
  impl_->shadow_shown = shown;
  const auto subject = impl_->subject.lock();
  // update moves the shadow only while it is visible, so one that was hidden may lie at an old
  // place and has to be centred before it is drawn again.
  if (shown && subject) impl_->centre_shadow(Impl::position_of(*subject));
}

// The position is left alone; the next update with a visible shadow centres the new size.
void SubjectRenderer::set_shadow_image(const std::string& path) { set_spot_image(impl_->shadow, path); }

void SubjectRenderer::set_items_tooltip_offset(const math::Point2<int>& offset) { impl_->tooltip_offset = offset; }

void SubjectRenderer::set_items_tooltip_place_finder(ItemsTooltipPlaceFinder finder) {
  impl_->tooltip_place_finder = std::move(finder);
}

void SubjectRenderer::create_items_tooltip(const ItemsTooltipFactory& make) {
  impl_->tooltip = make(impl_->subject.lock());
  // The factory may decline by returning null. Any former balloon is gone by then, and the enable
  // and disable calls return at once.
  if (!impl_->tooltip) return;
  impl_->parent.add_child(impl_->tooltip->control());
  // The raw pointer holds because Impl stays at one heap address and owns the tooltip. The tooltip
  // must not hand the callback to anything that outlives it.
  impl_->tooltip->set_change_callback([impl = impl_.get()] { impl->apply_tooltip_rule(); });
  impl_->tooltip->control().hide();
}

void SubjectRenderer::set_items_tooltip_enabled(bool enabled) {
  if (!impl_->tooltip) return;
  // Visibility is set directly, without looking at the items; the stored flag takes part in
  // apply_tooltip_rule at the next change of the list.
  impl_->tooltip->control().set_visible(enabled);
  impl_->tooltip_enabled = enabled;
}

void SubjectRenderer::disable_items_tooltip() {
  if (!impl_->tooltip) return;
  impl_->tooltip->control().hide();
  impl_->tooltip_enabled = false;
}

void SubjectRenderer::attach_to_parent() {
  impl_->parent.add_child(*this);
  impl_->attached = true;
}

std::shared_ptr<logic::Obj> SubjectRenderer::subject() const { return impl_->subject.lock(); }

bool SubjectRenderer::is_finished() const {
  const auto subject = impl_->subject.lock();
  return !subject || !subject->in_game();
}

void SubjectRenderer::draw(Kite::Graphics& g) {
  if (!impl_->attached) impl_->draw_subject(g);
}

void SubjectRenderer::on_draw(Kite::Graphics& g) { impl_->draw_subject(g); }

void SubjectRenderer::draw_under(Kite::Graphics& g) {
  if (impl_->shadow_visible()) impl_->shadow.draw(&g);
}

void SubjectRenderer::update(float dt) {
  if (const auto sprite = impl_->controller.lock()) sprite->update(dt);
  impl_->links.update(dt);
  const auto subject = impl_->subject.lock();
  // Sprite and links have been advanced by now even if the subject is gone; only the balloon and
  // the shadow need its position.
  if (!subject) return;
  const math::Point2<int> p = Impl::position_of(*subject);
  if (impl_->tooltip) {
    impl_->tooltip->update(dt);
    const math::Point2<int> link = impl_->tooltip->link();
    kite::Control& balloon = impl_->tooltip->control();
    const math::Point2<int> wanted{p.x + impl_->tooltip_offset.x + link.x, p.y + impl_->tooltip_offset.y + link.y};
    // tooltip_kept still holds the shift of the frame before, so the finder must run before it is
    // overwritten below. If (200, 90) is wanted and the finder answers (230, 90), the shift (30,
    // 0) is kept for the next frame.
    const math::Point2<int> placed =
        impl_->tooltip_place_finder ? impl_->tooltip_place_finder({wanted, balloon.dimensions()}, impl_->tooltip_kept)
                                    : wanted;
    // A hidden balloon keeps no side: it comes up at its nearest clear place.
    impl_->tooltip_kept = balloon.is_visible() ? math::Vector2<int>{placed.x - wanted.x, placed.y - wanted.y}
                                               : math::Vector2<int>{};
    balloon.set_position(placed);
  }
  if (impl_->shadow_visible()) impl_->centre_shadow(p);
}

math::Point2<int> SubjectRenderer::sort_point() const {
  const auto sprite = impl_->controller.lock();
  // Sorting goes by the controller's position, whereas balloon and shadow follow the subject's.
  return sprite ? math::round_to_point2({sprite->position().x, sprite->position().y})
                : math::Point2<int>{INT_MIN, INT_MIN};
}

math::Rectangle2<int> SubjectRenderer::bounds() const {
  const auto sprite = impl_->controller.lock();
  return sprite ? sprite->current_rect() : math::Rectangle2<int>{};
}

}  // namespace corva::tidewell::gui
