#pragma once

#include <functional>
#include <memory>
#include <string>

#include "corva/kite/screens/BasicStatic.hpp"
#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"
#include "corva/math/Vector2.hpp"
#include "gui/renderers/BasicRenderer.hpp"

namespace corva::tidewell::logic {
class Obj;
}

namespace corva::tidewell::gui {

class RendererLink;
class SubjectAnimationControllerBase;
class SubjectItemsTooltip;

// One moving character of the level: its shadow, the links under it, its
// sprite as its animation controller draws it, the links over it, and for the
// seller and the cleaners the balloon of the items it carries. It is also a
// control that lets the mouse through: attached to its parent, the control
// tree draws it and the manager draws only its shadow. It finishes when the
// character is gone or has left its game.
class SubjectRenderer : public BasicRenderer, public kite::BasicStatic {
 public:
  using ItemsTooltipFactory = std::function<std::unique_ptr<SubjectItemsTooltip>(const std::shared_ptr<logic::Obj>&)>;

  SubjectRenderer(kite::Control& parent, const std::shared_ptr<logic::Obj>& subject,
                  const std::weak_ptr<SubjectAnimationControllerBase>& controller);
  ~SubjectRenderer() override;

  // list: 0 under the character, 1 over it; others are ignored.
  void add_link(const std::shared_ptr<RendererLink>& link, int list);
  // Every occurrence, from both lists.
  void remove_link(const std::shared_ptr<RendererLink>& link);

  // The shadow shows while both are set; showing centres it at once.
  void set_shadow_enabled(bool enabled);
  void set_shadow_shown(bool shown);
  // A skin path of the common skin.
  void set_shadow_image(const std::string& path);

  // Where the balloon goes when it is wanted at a box (its parent's
  // coordinates): a place clear of what it must not cover. It is told how
  // far off its wanted place the balloon lay the frame before, so that a
  // balloon moved aside can keep its side while the character walks.
  using ItemsTooltipPlaceFinder =
      std::function<math::Point2<int>(const math::Rectangle2<int>& wanted, const math::Vector2<int>& kept)>;

  void set_items_tooltip_offset(const math::Point2<int>& offset);
  void set_items_tooltip_place_finder(ItemsTooltipPlaceFinder finder);
  // Replaces the balloon by a new one, hidden, child of the parent control.
  void create_items_tooltip(const ItemsTooltipFactory& make);
  // With a balloon: shows or hides it at once and keeps the choice.
  void set_items_tooltip_enabled(bool enabled);
  void disable_items_tooltip();

  // From then on the control tree draws the character.
  void attach_to_parent();

  // Empty once the character is gone.
  std::shared_ptr<logic::Obj> subject() const;

  bool is_finished() const override;
  void draw(Kite::Graphics& g) override;
  // The shadow.
  void draw_under(Kite::Graphics& g) override;
  void update(float dt) override;
  bool visible_when_paused() const override { return true; }
  // INT_MIN in both coordinates once the controller is gone.
  math::Point2<int> sort_point() const override;
  math::Rectangle2<int> bounds() const override;

  void on_draw(Kite::Graphics& g) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
