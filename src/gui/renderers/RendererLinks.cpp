/*
 * Keeps two ordered lists of shared links. Updating advances both lists, while drawing takes one
 * list and skips links that have a parent.
 */
#include "gui/renderers/RendererLinks.hpp"

#include <algorithm>

#include "gui/renderers/RendererLink.hpp"

namespace corva::tidewell::gui {

namespace {

void draw_unparented(const std::vector<std::shared_ptr<RendererLink>>& links, Kite::Graphics& g) {
  for (const auto& link : links)
    if (link->parent() == nullptr) link->on_draw(g);
}

}  // namespace

void RendererLinks::add(const std::shared_ptr<RendererLink>& link, int list) {
  // The list number is checked before it is used as an index, and null links are refused because
  // the loops dereference without checking.
  if (link && (list == under || list == over)) lists_[list].push_back(link);
}

void RendererLinks::remove(const std::shared_ptr<RendererLink>& link) {
  for (auto& list : lists_) std::erase(list, link);
}

void RendererLinks::update(float dt) {
  for (const auto& list : lists_)
    for (const auto& link : list) link->on_update(dt);
}

void RendererLinks::draw_under(Kite::Graphics& g) { draw_unparented(lists_[under], g); }

void RendererLinks::draw_over(Kite::Graphics& g) { draw_unparented(lists_[over], g); }

}  // namespace corva::tidewell::gui
